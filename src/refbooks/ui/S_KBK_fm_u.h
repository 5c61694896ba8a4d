#pragma once

// The list of the budget classification codes book (see TRefBook_fm).

#include "refbooks/ui/RefBookList.h"

class TS_KBK_fm : public TRefBook_fm
{
public:
    // current: the value of the caller's field, or NULL; stsFilter: STS_ (NULL: every row).
    TS_KBK_fm(QWidget *owner, Tvesk_dm &vdm, TDm &dm, const QVariant &current, const QVariant &stsFilter, int mode)
        : TRefBook_fm(owner, RefBook::Kbk, vdm, dm, PositionValues(RefBook::Kbk, current), stsFilter, mode)
    {
    }
};
