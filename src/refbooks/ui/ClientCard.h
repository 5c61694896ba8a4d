#pragma once

// The card of an entry of the clients book.

#include "refbooks/ui/RefBookCard.h"

class ClientCard : public RefBookCard
{
public:
    ClientCard(QWidget *owner, Dataset *dataSet) : RefBookCard(owner, dataSet, RefBook::Klien) {}
};
