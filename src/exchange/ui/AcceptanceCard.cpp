/*
 * Builds and runs the small dialog that takes marked register rows into the book. The constructor
 * fixes the size, the buttons and the two labels; FormShow lets the base card show first and then
 * renames the save button. DoSave hands the work to AcceptMarked on the program's database, and
 * closes the card with mrOk whether or not rows were refused.
 */
#include "exchange/ui/AcceptanceCard.h"

#include "app/AppContext.h"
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

AcceptanceCard::AcceptanceCard(QWidget *owner, Dataset *dataSet, AppContext &app)
    : DatasetCard(owner, dataSet), m_app(app)
{
    setObjectName(QStringLiteral("TBANKB_exp"));
    setWindowTitle(QString());
    ButtonFlags = bfSave | bfCancel;
    resize(kWidth, kHeight);
    const int bodyWidth = kWidth - 2 * Margin;

    m_lCaption = new QLabel(QStringLiteral("Прием отмеченных документов"), pBlank);
    m_lCaption->setObjectName(QStringLiteral("lCaption"));
    m_lCaption->setAlignment(Qt::AlignCenter);
    m_lCaption->setFont(DataFont());
    m_lCaption->setGeometry(8, 20, bodyWidth - 16, 22);

    m_lMessage = new QLabel(pBlank);
    m_lMessage->setObjectName(QStringLiteral("lMessage"));
    m_lMessage->setAlignment(Qt::AlignCenter);
    m_lMessage->setStyleSheet(QStringLiteral("color: blue"));
    m_lMessage->setFont(CaptionFont());
    m_lMessage->setGeometry(8, 48, bodyWidth - 16, 20);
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
        // The inner block ends before the refusal message opens, so that dialog appears with the
        // normal cursor. Restore's destructor also puts the cursor back when AcceptMarked throws.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        r = AcceptMarked(m_app.appData().db());
    }
    if (r.refused > 0) {
        // Indexes 0 to 2 are read unchecked, so the list needs three lines.
        const QStringList lines = NotAllAcceptedLines();
        ShowClose(this, lines[0], lines[1], lines[2]);
    }
    done(mrOk);
}
