#include "exchange/ui/NewClientCard.h"

#include <QAction>

NewClientCard::NewClientCard(QWidget *owner, Dataset *dataSet) : ClientCard(owner, dataSet)
{
    setObjectName(QStringLiteral("TBANKB_kl"));
    setWindowTitle(QStringLiteral("  Карточка нового клиента"));
    // The client is only proposed: like the register's other cards that create something,
    // the card offers "Отмена" beside "Создать".
    ButtonFlags = bfSave | bfCancel;
}

void NewClientCard::FormShow()
{
    ClientCard::FormShow();
    aSave->setText(QStringLiteral("Создать"));
    aSave->setToolTip(QStringLiteral("Создать"));
}
