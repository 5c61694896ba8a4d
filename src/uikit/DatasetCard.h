#pragma once

// The card bound to a dataset: it edits the current row of the dataset its caller hands it
// (the caller owns the dataset and refreshes its list afterwards).

#include "uikit/CardBase.h"

class Dataset;

class DatasetCard : public CardBase
{
    Q_OBJECT
public:
    // CreateQ: the card with its owner, bound to `dataSet`.
    DatasetCard(QWidget *owner, Dataset *dataSet);

    Dataset *DataSet = nullptr;
};

// Creates a card of class Card (a DatasetCard) on `dataset` and shows it as ExecCard does.
template <class Card> int ShowDataCard(QWidget *owner, Dataset *dataset, quint8 mode, QWidget *anchor, int position)
{
    return ExecCard(new Card(owner, dataset), position, mode, anchor);
}
