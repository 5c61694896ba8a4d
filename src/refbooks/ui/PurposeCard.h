#pragma once

// The card of an entry of the payment purposes book.

#include "refbooks/ui/RefBookCard.h"

class PurposeCard : public RefBookCard
{
public:
    PurposeCard(QWidget *owner, Dataset *dataSet) : RefBookCard(owner, dataSet, RefBook::Nazna) {}
};
