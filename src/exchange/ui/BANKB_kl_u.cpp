#include "exchange/ui/BANKB_kl_u.h"

#include <QAction>

TBANKB_kl::TBANKB_kl(QWidget *owner, Dataset *dataSet) : TS_KLIEN_bk(owner, dataSet)
{
    setObjectName(QStringLiteral("TBANKB_kl"));
    setWindowTitle(QStringLiteral("  Карточка нового клиента"));
    // The client is only proposed: like the register's other cards that create something,
    // the card offers "Отмена" beside "Создать".
    ButtonFlags = bfSave | bfCancel;
}

void TBANKB_kl::FormShow()
{
    TS_KLIEN_bk::FormShow();
    aSave->setText(QStringLiteral("Создать"));
    aSave->setToolTip(QStringLiteral("Создать"));
}
