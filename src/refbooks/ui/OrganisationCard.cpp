/*
 * Lays out the organisation's record as bound controls from top to bottom, with y as the running
 * top edge of the next row. A change of INN, BIK, account or correspondent account, or one
 * reported by an active bank helper, rebuilds the warning text from scratch. On show the base card
 * runs first, then the helper is refreshed, then the warnings are read. Saving asks the helper for
 * consent and then hands over to the posting routine shared with the book cards.
 */
#include "refbooks/ui/OrganisationCard.h"

#include "data/Columns.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/FieldCheckBox.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "data/Dataset.h"
#include "refbooks/Checksums.h"
#include "refbooks/ui/BankRequisitesHelper.h"
#include "refbooks/ui/RefBookCard.h"

#include <QLabel>

namespace
{

constexpr int kLeft = 130;
constexpr int kLine = 21;
constexpr int kGap = 5;

QString digits(int n)
{
    // digits(9) gives "999999999": one mask place per digit of the code.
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
    // Opened before any control is bound below; a null DataSet is let through, and the bank helper
    // then gets a null connection.
    if (DataSet && !DataSet->isOpen())
        DataSet->open();

    const int bodyWidth = ClientWidth - 2 * Margin;
    const int full = bodyWidth - kLeft - 8;
    int y = 8;

    m_eSCHET = textEdit(col::SubAccount, QStringLiteral("Счет"), QStringLiteral("99.99"), kLeft, y, 60);
    m_eSALDO = new CaptionedNumberEdit(pBlank);
    m_eSALDO->setObjectName(QStringLiteral("eSALDO"));
    // 11 characters with 2 decimals: at most 99999999.99.
    SetupNumberEdit(m_eSALDO, col::OpeningBalance, nullptr, nullptr, 2, 11, true);
    // Starts 210 pixels right of kLeft and is 210 narrower than `full`, so its right edge lines up
    // with the full-width fields.
    m_eSALDO->setGeometry(kLeft + 60 + 150, y, full - 60 - 150, kLine);
    setCaption(m_eSALDO->caption(), QStringLiteral("Сальдо на начало"), 140);
    y += kLine + kGap;

    m_eNAMEP = memo(col::Name, QStringLiteral("Наименование"), 2, kLeft, y, full);
    // The short name is the main window's title: one line, only wrapped in the field.
    m_eNAMEP->setOneLine(true);
    // QRect::bottom() is the last pixel row inside the rectangle, hence the + 1. The memo starts
    // at 8 + 21 + 5 = 34 and is 2 * 16 + 8 = 40 high, so bottom() is 73 and the next row starts at
    // 79.
    y = m_eNAMEP->geometry().bottom() + 1 + kGap;
    m_ePLATE = memo(col::FullName, QString(), 3, kLeft, y, full);
    // Two labels take the place of this memo's caption; at 28 pixels each they fill its height of
    // 3 * 16 + 8 = 56.
    setCaption(m_ePLATE->caption(), QString(), 0);
    // The organisation is the payer on its payment orders and the recipient on its requests.
    auto *l1 = new QLabel(QStringLiteral("Плательщик\n[0401060]"), pBlank);
    l1->setObjectName(QStringLiteral("lPLATE1"));
    l1->setFont(CaptionFont());
    l1->setGeometry(8, y, kLeft - 14, 28);
    auto *l2 = new QLabel(QStringLiteral("Получатель\n[0401061]"), pBlank);
    l2->setObjectName(QStringLiteral("lPLATE2"));
    l2->setFont(CaptionFont());
    l2->setGeometry(8, y + 28, kLeft - 14, 28);
    y = m_ePLATE->geometry().bottom() + 1 + kGap;

    m_eINN = textEdit(col::TaxpayerId, QStringLiteral("ИНН/КПП"), digits(12), kLeft, y, 110);
    m_eKPP = textEdit(col::ReasonCode, QStringLiteral("/"), digits(9), kLeft + 110 + 22, y, 86);
    // Replaces the caption width of 120 that textEdit() set: only 22 pixels lie between the two
    // fields.
    setCaption(m_eKPP->caption(), QStringLiteral("/"), 16);
    y += kLine + kGap;
    m_eR_SCH = textEdit(col::Account, QStringLiteral("Расч.счет"), digits(20), kLeft, y, 174);
    y += kLine + kGap;
    m_eRADUR = memo(col::BankName, QStringLiteral("Банк"), 2, kLeft, y, full);
    y = m_eRADUR->geometry().bottom() + 1 + kGap;
    m_eBIK = textEdit(col::BankCode, QStringLiteral("БИК"), digits(9), kLeft, y, 86);
    m_eK_SCH = textEdit(col::CorrAccount, QStringLiteral("корр.счет"), digits(20), kLeft + 86 + 80, y, 174);
    setCaption(m_eK_SCH->caption(), QStringLiteral("корр.счет"), 74);
    y += kLine + kGap;
    m_eRUK_FIO = textEdit(col::HeadName, QStringLiteral("Руководитель [ФИО]"), QString(), kLeft, y, full);
    y += kLine + kGap;
    m_eRUK_DOL = textEdit(col::HeadPosition, QStringLiteral("[должность]"), QString(), kLeft, y, full);
    y += kLine + kGap;
    m_eGLB_FIO = textEdit(col::ChiefAccountantName, QStringLiteral("Гл. бухгалтер [ФИО]"), QString(), kLeft, y, full);
    y += kLine + kGap;
    m_eBUH_FIO = textEdit(col::AccountantName, QStringLiteral("Бухгалтер [ФИО]"), QString(), kLeft, y, full);
    y += kLine + kGap;

    m_cKORSC = new FieldCheckBox(pBlank);
    m_cKORSC->setObjectName(QStringLiteral("cKORSC"));
    m_cKORSC->setText(QStringLiteral("Корр.счет обязателен"));
    SetupCheckBox(m_cKORSC, col::SubAccountRequired, 0, 1, false, true);
    m_cKORSC->setGeometry(kLeft, y, full, kLine);
    y += kLine + kGap;

    m_lWarning = new QLabel(pBlank);
    m_lWarning->setObjectName(QStringLiteral("lWarning"));
    m_lWarning->setWordWrap(true);
    m_lWarning->setStyleSheet(QStringLiteral("color: #b00000"));
    m_lWarning->setFont(CaptionFont());
    // The helper takes the three bank controls, so they have to exist by now. It is created even
    // without a DataSet, which is why FormShow and DoSave use m_bank without a null check.
    m_bank =
        new BankRequisitesHelper(this, pBlank, DataSet ? DataSet->connection() : nullptr, m_eBIK, m_eRADUR, m_eK_SCH);
    // With the directory a fourth line may come: the bank's state.
    const int warningHeight = m_bank->active() ? 56 : 40;
    m_lWarning->setGeometry(8, y, bodyWidth - 16, warningHeight);
    y += warningHeight;
    // Without an active directory the hint gets no place in the layout, and the card ends right
    // below the warnings.
    if (m_bank->active()) {
        m_bank->hint()->setGeometry(8, y + kGap, bodyWidth - 16, 44);
        y += kGap + 44;
        connect(m_bank, &BankRequisitesHelper::changed, this, [this] { updateWarnings(); });
    }
    for (CaptionedEdit *e : {m_eINN, m_eBIK, m_eR_SCH, m_eK_SCH})
        connect(e, &CaptionedEdit::valueChanged, this, [this] { updateWarnings(); });

    // y now stands below the last row, so the card's height follows from the rows above plus the
    // margin and the button bar.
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
    QStringList warnings = RequisiteWarnings(text(m_eINN), text(m_eBIK), text(m_eR_SCH), text(m_eK_SCH));
    // The helper's line comes last; with no warnings at all the join gives an empty text, which
    // blanks the label.
    if (m_bank && !m_bank->warning().isEmpty())
        warnings << m_bank->warning();
    m_lWarning->setText(warnings.join(QLatin1Char('\n')));
}

void OrganisationCard::FormShow()
{
    DatasetCard::FormShow();
    m_bank->refresh();
    updateWarnings();
    m_eSCHET->setFocus();
}

void OrganisationCard::DoSave()
{
    // A BIK the directory does not hold, or a closed bank: saved only when the user says so.
    if (!m_bank->confirmSave(this))
        return;
    // With no special handler every refusal is shown as its own text. The result is not needed: on
    // false the card has stayed open for another try.
    RefBookCard::SaveOrShowRefusal(this, nullptr);
}
