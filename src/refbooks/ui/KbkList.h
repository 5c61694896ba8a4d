#pragma once

// The list of the budget classification codes book (see RefBookList).

#include "refbooks/ui/RefBookList.h"

class KbkList : public RefBookList
{
public:
    // current: the value of the caller's field, or NULL; stsFilter: STS_ (NULL: every row).
    KbkList(QWidget *owner, AppContext &app, const QVariant &current, const QVariant &stsFilter, int mode)
        : RefBookList(owner, RefBook::Kbk, app, PositionValues(RefBook::Kbk, current), stsFilter, mode)
    {
    }
};
