#pragma once

// The card of an entry of the clients book.

#include "refbooks/ui/RefBookCard.h"

class TS_KLIEN_bk : public TRefBook_bk
{
public:
    TS_KLIEN_bk(QWidget *owner, Dataset *dataSet) : TRefBook_bk(owner, dataSet, RefBook::Klien) {}
};
