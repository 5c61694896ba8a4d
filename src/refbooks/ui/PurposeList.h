#pragma once

// The list of the payment purposes book (see RefBookList).

#include "refbooks/ui/RefBookList.h"

class PurposeList : public RefBookList
{
public:
    // current: the value of the caller's field, or NULL; stsFilter: STS_ (NULL: every row).
    PurposeList(QWidget *owner, AppContext &app, const QVariant &current, const QVariant &stsFilter, int mode)
        : RefBookList(owner, RefBook::Nazna, app, PositionValues(RefBook::Nazna, current), stsFilter, mode)
    {
    }
};
