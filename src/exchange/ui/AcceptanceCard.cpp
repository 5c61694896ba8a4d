#include "exchange/ui/AcceptanceCard.h"

#include "app/AppData.h"
#include "exchange/BankRegister.h"
#include "uikit/CloseDialog.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace
{

constexpr int kWidth = 360;
constexpr int kHeight = 130;

} // namespace

AcceptanceCard::AcceptanceCard(QWidget *owner, Dataset *dataSet, AppData &vdm) : DatasetCard(owner, dataSet), m_vdm(vdm)
{
    setObjectName(QStringLiteral("TBANKB_exp"));
    setWindowTitle(QString());
    ButtonFlags = bfSave | bfCancel;
    resize(kWidth, kHeight);
    const int bodyWidth = kWidth - 2 * Margin;

    lCaption = new QLabel(QStringLiteral("Прием отмеченных документов"), pBlank);
    lCaption->setObjectName(QStringLiteral("lCaption"));
    lCaption->setAlignment(Qt::AlignCenter);
    lCaption->setFont(DataFont());
    lCaption->setGeometry(8, 20, bodyWidth - 16, 22);

    lMessage = new QLabel(pBlank);
    lMessage->setObjectName(QStringLiteral("lMessage"));
    lMessage->setAlignment(Qt::AlignCenter);
    lMessage->setStyleSheet(QStringLiteral("color: blue"));
    lMessage->setFont(CaptionFont());
    lMessage->setGeometry(8, 48, bodyWidth - 16, 20);
}

void AcceptanceCard::FormShow()
{
    DatasetCard::FormShow();
    aSave->setText(QStringLiteral("Принять"));
    aSave->setToolTip(QStringLiteral("Принять"));
}

void AcceptanceCard::DoSave()
{
    AcceptResult r;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        r = AcceptMarked(m_vdm.db());
    }
    if (r.refused > 0) {
        const QStringList lines = NotAllAcceptedLines();
        ShowClose(this, lines[0], lines[1], lines[2]);
    }
    done(mrOk);
}
