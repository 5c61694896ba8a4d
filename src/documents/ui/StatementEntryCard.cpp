/*
 * Builds a small entry card from field controls that the base class creates, places them by hand
 * and decides where the focus starts. Layout runs downwards with a single y coordinate, so each
 * row's position and the final height follow from the rows above. FormShow and DoNewRecord divide
 * the focus between them: the first serves existing entries and copies, the second serves a fresh
 * entry.
 */
#include "documents/ui/StatementEntryCard.h"

#include "app/AppContext.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "data/Dataset.h"
#include "documents/DocumentLock.h"

#include <QLabel>
#include <QToolButton>

namespace
{

constexpr int kWidth = 640;
constexpr int kLine = 21;

} // namespace

StatementEntryCard::StatementEntryCard(QWidget *owner, Dataset *dataSet, AppContext &app,
                                       std::unique_ptr<DocumentLock> lock)
    : DocumentCardBase(owner, dataSet, app, std::move(lock))
{
    setObjectName(QStringLiteral("TBANKS_bk"));
    ButtonFlags = bfSave;
    resize(kWidth, 240);

    // In tab order.
    createClientField(pBlank);
    createAccountField(pBlank);
    createBookDateField(pBlank);
    createNumberField(pBlank);
    createDateField(pBlank);
    createSumField(pBlank);
    createPurposeField(pBlank);

    int y = 14;
    m_eKLIEN->setGeometry(100, y, 180, kLine);
    setCaption(m_eKLIEN, QStringLiteral("Клиент"), 92);
    m_eSCHET->setGeometry(352, y, 100, kLine);
    setCaption(m_eSCHET, QStringLiteral("Корр.счет"), 76);
    // The width is subtracted from the same right edge as for the sum field below, so the two line
    // up whatever their widths.
    m_dDAT_R->setGeometry(kWidth - 2 * Margin - 10 - 118, y, 118, kLine);
    setCaption(m_dDAT_R, QStringLiteral("Дата"), 44);
    y += kLine + 10;
    m_eDOKU->setGeometry(100, y, 90, kLine);
    setCaption(m_eDOKU, QStringLiteral("Документ №"), 92);
    m_dDATA->setGeometry(226, y, 118, kLine);
    setCaption(m_dDATA, QStringLiteral("от"), 30);
    m_eSUMMA->setGeometry(kWidth - 2 * Margin - 10 - 130, y, 130, kLine);
    setCaption(m_eSUMMA, QStringLiteral("Сумма "), 60);
    y += kLine + 12;
    m_lNAZNA = new QLabel(QStringLiteral("Назначение платежа"), pBlank);
    m_lNAZNA->setObjectName(QStringLiteral("lNAZNA"));
    m_lNAZNA->setFont(CaptionFont());
    m_lNAZNA->setGeometry(10, y, 300, 18);
    y += 20;
    m_eNAZNA->setGeometry(10, y, kWidth - 2 * Margin - 20 - 28, 44);
    m_bNAZNA->setGeometry(m_eNAZNA->geometry().right() + 4, y, 24, 22);
    y += 44 + 12;
    // The final height replaces the 240 set at the start: y has reached 154 here, to which the
    // margin, the button bar and 2 pixels are added. A new row needs only its own step of y.
    resize(kWidth, y + Margin + BarHeight + 2);
}

void StatementEntryCard::FormShow()
{
    DocumentCardBase::FormShow();
    // A fresh entry (Insert with Mode 0) is left out because DoNewRecord places its focus. The
    // null test must stay first, as state() is read through the pointer.
    if (!DataSet || DataSet->state() != Dataset::State::Insert || Mode != 0)
        m_eKLIEN->setFocus();
}

void StatementEntryCard::DoNewRecord()
{
    if (Mode != 0)
        return; // a copy keeps its client, sub-account and number
    // When the questions are not completed the method stops here and leaves the focus alone.
    if (!askClientAndAccount())
        return;
    m_eDOKU->setFocus();
}
