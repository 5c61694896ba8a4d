#pragma once

// The list of the clients book (see TRefBook_fm).

#include "refbooks/ui/RefBookList.h"

class TS_KLIEN_fm : public TRefBook_fm
{
public:
    // current: the value of the caller's field, or NULL; stsFilter: STS_ (NULL: every row).
    TS_KLIEN_fm(QWidget *owner, Tvesk_dm &vdm, TDm &dm, const QVariant &current, const QVariant &stsFilter, int mode)
        : TRefBook_fm(owner, RefBook::Klien, vdm, dm, PositionValues(RefBook::Klien, current), stsFilter, mode)
    {
    }
};
