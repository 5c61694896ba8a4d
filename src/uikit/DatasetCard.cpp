/*
 * Constructs a card and points its Source at the caller's dataset.
 */
#include "uikit/DatasetCard.h"

#include "uikit/DatasetBinder.h"

DatasetCard::DatasetCard(QWidget *owner, Dataset *dataSet) : CardBase(owner), DataSet(dataSet)
{
    Source->setDataset(dataSet);
}
