#pragma once

// The list of the OKTMO / OKATO territory codes book (see TRefBook_fm). It is positioned on the
// OKTMO value when one is given, else on the OKATO value; Left and Right page between the
// column set with the name and the one that adds the OKATO code.

#include "refbooks/ui/RefBookList.h"

class TS_OKATO_fm : public TRefBook_fm
{
public:
    TS_OKATO_fm(QWidget *owner, Tvesk_dm &vdm, TDm &dm, const QVariant &oktmo, const QVariant &okato,
                const QVariant &stsFilter, int mode)
        : TRefBook_fm(owner, RefBook::Okato, vdm, dm,
                      QVariantMap{{QStringLiteral("OKTMO"), oktmo}, {QStringLiteral("OKATO"), okato}}, stsFilter, mode)
    {
    }
};
