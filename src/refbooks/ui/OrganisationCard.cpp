#include "refbooks/ui/OrganisationCard.h"

#include "data/Columns.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/FieldCheckBox.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "data/Dataset.h"
#include "refbooks/Checksums.h"
#include "refbooks/ui/RefBookCard.h"

#include <QLabel>

namespace
{

constexpr int kLeft = 130;
constexpr int kLine = 21;
constexpr int kGap = 5;

QString digits(int n)
{
    return QString(n, QLatin1Char('9'));
}

void setCaption(FieldCaption *caption, const QString &text, int width)
{
    if (caption)
        caption->setPlainCaption(text, width);
}

} // namespace

OrganisationCard::OrganisationCard(QWidget *owner, Dataset *dataSet) : DatasetCard(owner, dataSet)
{
    setObjectName(QStringLiteral("TS_OFFIC_bk"));
    setWindowTitle(QStringLiteral("  Организация"));
    ButtonFlags = bfSave;
    if (DataSet && !DataSet->isOpen())
        DataSet->open();

    const int bodyWidth = ClientWidth - 2 * Margin;
    const int full = bodyWidth - kLeft - 8;
    int y = 8;

    eSCHET = textEdit(col::SubAccount, QStringLiteral("Счет"), QStringLiteral("99.99"), kLeft, y, 60);
    eSALDO = new CaptionedNumberEdit(pBlank);
    eSALDO->setObjectName(QStringLiteral("eSALDO"));
    // 11 characters with 2 decimals: at most 99999999.99.
    SetupNumberEdit(eSALDO, col::OpeningBalance, nullptr, nullptr, 2, 11, true);
    eSALDO->setGeometry(kLeft + 60 + 150, y, full - 60 - 150, kLine);
    setCaption(eSALDO->caption(), QStringLiteral("Сальдо на начало"), 140);
    y += kLine + kGap;

    eNAMEP = memo(col::Name, QStringLiteral("Наименование"), 2, kLeft, y, full);
    // The short name is the main window's title: one line, only wrapped in the field.
    eNAMEP->setOneLine(true);
    y = eNAMEP->geometry().bottom() + 1 + kGap;
    ePLATE = memo(col::FullName, QString(), 3, kLeft, y, full);
    setCaption(ePLATE->caption(), QString(), 0);
    // The organisation is the payer on its payment orders and the recipient on its requests.
    auto *l1 = new QLabel(QStringLiteral("Плательщик\n[0401060]"), pBlank);
    l1->setObjectName(QStringLiteral("lPLATE1"));
    l1->setFont(CaptionFont());
    l1->setGeometry(8, y, kLeft - 14, 28);
    auto *l2 = new QLabel(QStringLiteral("Получатель\n[0401061]"), pBlank);
    l2->setObjectName(QStringLiteral("lPLATE2"));
    l2->setFont(CaptionFont());
    l2->setGeometry(8, y + 28, kLeft - 14, 28);
    y = ePLATE->geometry().bottom() + 1 + kGap;

    eINN = textEdit(col::TaxpayerId, QStringLiteral("ИНН/КПП"), digits(12), kLeft, y, 110);
    eKPP = textEdit(col::ReasonCode, QStringLiteral("/"), digits(9), kLeft + 110 + 22, y, 86);
    setCaption(eKPP->caption(), QStringLiteral("/"), 16);
    y += kLine + kGap;
    eR_SCH = textEdit(col::Account, QStringLiteral("Расч.счет"), digits(20), kLeft, y, 174);
    y += kLine + kGap;
    eRADUR = memo(col::BankName, QStringLiteral("Банк"), 2, kLeft, y, full);
    y = eRADUR->geometry().bottom() + 1 + kGap;
    eBIK = textEdit(col::BankCode, QStringLiteral("БИК"), digits(9), kLeft, y, 86);
    eK_SCH = textEdit(col::CorrAccount, QStringLiteral("корр.счет"), digits(20), kLeft + 86 + 80, y, 174);
    setCaption(eK_SCH->caption(), QStringLiteral("корр.счет"), 74);
    y += kLine + kGap;
    eRUK_FIO = textEdit(col::HeadName, QStringLiteral("Руководитель [ФИО]"), QString(), kLeft, y, full);
    y += kLine + kGap;
    eRUK_DOL = textEdit(col::HeadPosition, QStringLiteral("[должность]"), QString(), kLeft, y, full);
    y += kLine + kGap;
    eGLB_FIO = textEdit(col::ChiefAccountantName, QStringLiteral("Гл. бухгалтер [ФИО]"), QString(), kLeft, y, full);
    y += kLine + kGap;
    eBUH_FIO = textEdit(col::AccountantName, QStringLiteral("Бухгалтер [ФИО]"), QString(), kLeft, y, full);
    y += kLine + kGap;

    cKORSC = new FieldCheckBox(pBlank);
    cKORSC->setObjectName(QStringLiteral("cKORSC"));
    cKORSC->setText(QStringLiteral("Корр.счет обязателен"));
    SetupCheckBox(cKORSC, col::SubAccountRequired, 0, 1, false, true);
    cKORSC->setGeometry(kLeft, y, full, kLine);
    y += kLine + kGap;

    lWarning = new QLabel(pBlank);
    lWarning->setObjectName(QStringLiteral("lWarning"));
    lWarning->setWordWrap(true);
    lWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    lWarning->setFont(CaptionFont());
    lWarning->setGeometry(8, y, bodyWidth - 16, 40);
    y += 40;
    for (CaptionedEdit *e : {eINN, eBIK, eR_SCH, eK_SCH})
        connect(e, &CaptionedEdit::valueChanged, this, [this] { updateWarnings(); });

    resize(ClientWidth, y + Margin + BarHeight + 6);
    updateWarnings();
}

CaptionedEdit *OrganisationCard::textEdit(const QString &field, const QString &caption, const QString &mask, int x,
                                          int y, int width)
{
    auto *e = new CaptionedEdit(pBlank);
    e->setObjectName(QStringLiteral("e") + field);
    e->setEmptyIsNull(false);
    SetupTextEdit(e, field, nullptr, nullptr, mask, true);
    e->setGeometry(x, y, width, kLine);
    setCaption(e->caption(), caption, 120);
    return e;
}

CaptionedMemo *OrganisationCard::memo(const QString &field, const QString &caption, int lines, int x, int y, int width)
{
    auto *m = new CaptionedMemo(pBlank);
    m->setObjectName(QStringLiteral("e") + field);
    m->setMaxLines(lines);
    m->setTabChangesFocus(true);
    SetupMemo(m, field, true);
    m->setGeometry(x, y, width, lines * 16 + 8);
    setCaption(m->caption(), caption, 120);
    return m;
}

void OrganisationCard::updateWarnings()
{
    const auto text = [](CaptionedEdit *e) { return e ? e->value().toString().trimmed() : QString(); };
    lWarning->setText(RequisiteWarnings(text(eINN), text(eBIK), text(eR_SCH), text(eK_SCH)).join(QLatin1Char('\n')));
}

void OrganisationCard::FormShow()
{
    DatasetCard::FormShow();
    updateWarnings();
    eSCHET->setFocus();
}

void OrganisationCard::DoSave()
{
    RefBookCard::SaveOrShowRefusal(this, nullptr);
}
