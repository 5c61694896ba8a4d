#pragma once

// The card of an entry of the corr. sub-accounts book.

#include "refbooks/ui/RefBookCard.h"

class SubAccountCard : public RefBookCard
{
public:
    SubAccountCard(QWidget *owner, Dataset *dataSet) : RefBookCard(owner, dataSet, RefBook::Schet) {}
};
