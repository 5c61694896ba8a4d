#pragma once

// The list of the clients book (see RefBookList).

#include "refbooks/ui/RefBookList.h"

class ClientList : public RefBookList
{
public:
    // current: the value of the caller's field, or NULL; stsFilter: STS_ (NULL: every row).
    ClientList(QWidget *owner, AppContext &app, const QVariant &current, const QVariant &stsFilter, int mode)
        : RefBookList(owner, RefBook::Klien, app, PositionValues(RefBook::Klien, current), stsFilter, mode)
    {
    }
};
