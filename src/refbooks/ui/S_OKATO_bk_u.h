#pragma once

// The card of an entry of the OKTMO / OKATO territory codes book.

#include "refbooks/ui/RefBookCard.h"

class TS_OKATO_bk : public TRefBook_bk
{
public:
    TS_OKATO_bk(QWidget *owner, Dataset *dataSet) : TRefBook_bk(owner, dataSet, RefBook::Okato) {}
};
