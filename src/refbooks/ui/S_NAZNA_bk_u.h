#pragma once

// The card of an entry of the payment purposes book.

#include "refbooks/ui/RefBookCard.h"

class TS_NAZNA_bk : public TRefBook_bk
{
public:
    TS_NAZNA_bk(QWidget *owner, Dataset *dataSet) : TRefBook_bk(owner, dataSet, RefBook::Nazna) {}
};
