#pragma once

// The list of the OKTMO / OKATO territory codes book (see RefBookList). It is positioned on the
// OKTMO value when one is given, else on the OKATO value; Left and Right page between the
// column set with the name and the one that adds the OKATO code.

#include "data/Columns.h"
#include "refbooks/ui/RefBookList.h"

class OktmoList : public RefBookList
{
public:
    OktmoList(QWidget *owner, AppContext &app, const QVariant &oktmo, const QVariant &okato, const QVariant &stsFilter,
              int mode)
        : RefBookList(owner, RefBook::Okato, app, QVariantMap{{col::Oktmo, oktmo}, {col::Okato, okato}}, stsFilter,
                      mode)
    {
    }
};
