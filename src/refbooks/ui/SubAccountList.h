#pragma once

// The list of the corr. sub-accounts book (see RefBookList).

#include "refbooks/ui/RefBookList.h"

class SubAccountList : public RefBookList
{
public:
    // current: the value of the caller's field, or NULL; stsFilter: STS_ (NULL: every row).
    SubAccountList(QWidget *owner, AppContext &app, const QVariant &current, const QVariant &stsFilter, int mode)
        : RefBookList(owner, RefBook::Schet, app, PositionValues(RefBook::Schet, current), stsFilter, mode)
    {
    }
};
