/*
 * Keeps the given dataset pointer and hands it to Source.
 */
#include "framework/ui/bkQ_u.h"

#include "framework/ui/DatasetBinder.h"

TbkQ::TbkQ(QWidget *owner, Dataset *dataSet) : TbkBase(owner), DataSet(dataSet)
{
    Source->setDataset(dataSet);
}
