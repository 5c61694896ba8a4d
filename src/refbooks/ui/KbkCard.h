#pragma once

// The card of an entry of the budget classification codes book.

#include "refbooks/ui/RefBookCard.h"

class KbkCard : public RefBookCard
{
public:
    KbkCard(QWidget *owner, Dataset *dataSet) : RefBookCard(owner, dataSet, RefBook::Kbk) {}
};
