#pragma once

// The card of an entry of the budget classification codes book.

#include "refbooks/ui/RefBookCard.h"

class TS_KBK_bk : public TRefBook_bk
{
public:
    TS_KBK_bk(QWidget *owner, Dataset *dataSet) : TRefBook_bk(owner, dataSet, RefBook::Kbk) {}
};
