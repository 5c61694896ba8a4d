#pragma once

// The card of an entry of the OKTMO / OKATO territory codes book.

#include "refbooks/ui/RefBookCard.h"

class OktmoCard : public RefBookCard
{
public:
    OktmoCard(QWidget *owner, Dataset *dataSet) : RefBookCard(owner, dataSet, RefBook::Okato) {}
};
