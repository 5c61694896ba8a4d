#pragma once

// The card of an entry of the corr. sub-accounts book.

#include "refbooks/ui/RefBookCard.h"

class TS_SCHET_bk : public TRefBook_bk
{
public:
    TS_SCHET_bk(QWidget *owner, Dataset *dataSet) : TRefBook_bk(owner, dataSet, RefBook::Schet) {}
};
