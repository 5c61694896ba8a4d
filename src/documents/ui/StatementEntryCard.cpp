#include "documents/ui/StatementEntryCard.h"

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

StatementEntryCard::StatementEntryCard(QWidget *owner, Dataset *dataSet, AppData &vdm, ProgramDatasets &dm,
                                       std::unique_ptr<DocumentLock> lock)
    : DocumentCardBase(owner, dataSet, vdm, dm, std::move(lock))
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
    eKLIEN->setGeometry(100, y, 180, kLine);
    setCaption(eKLIEN, QStringLiteral("Клиент"), 92);
    eSCHET->setGeometry(352, y, 100, kLine);
    setCaption(eSCHET, QStringLiteral("Корр.счет"), 76);
    dDAT_R->setGeometry(kWidth - 2 * Margin - 10 - 118, y, 118, kLine);
    setCaption(dDAT_R, QStringLiteral("Дата"), 44);
    y += kLine + 10;
    eDOKU->setGeometry(100, y, 90, kLine);
    setCaption(eDOKU, QStringLiteral("Документ №"), 92);
    dDATA->setGeometry(226, y, 118, kLine);
    setCaption(dDATA, QStringLiteral("от"), 30);
    eSUMMA->setGeometry(kWidth - 2 * Margin - 10 - 130, y, 130, kLine);
    setCaption(eSUMMA, QStringLiteral("Сумма "), 60);
    y += kLine + 12;
    lNAZNA = new QLabel(QStringLiteral("Назначение платежа"), pBlank);
    lNAZNA->setObjectName(QStringLiteral("lNAZNA"));
    lNAZNA->setFont(CaptionFont());
    lNAZNA->setGeometry(10, y, 300, 18);
    y += 20;
    eNAZNA->setGeometry(10, y, kWidth - 2 * Margin - 20 - 28, 44);
    bNAZNA->setGeometry(eNAZNA->geometry().right() + 4, y, 24, 22);
    y += 44 + 12;
    resize(kWidth, y + Margin + BarHeight + 2);
}

void StatementEntryCard::FormShow()
{
    DocumentCardBase::FormShow();
    if (!DataSet || DataSet->state() != Dataset::State::Insert || Mode != 0)
        eKLIEN->setFocus();
}

void StatementEntryCard::DoNewRecord()
{
    if (Mode != 0)
        return; // a copy keeps its client, sub-account and number
    if (!askClientAndAccount())
        return;
    eDOKU->setFocus();
}
