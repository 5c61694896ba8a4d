/*
 * Edits one row of the bank register in a card. Typed values pass through the bound controls,
 * while values picked in a reference book go through putValue, which opens the row for editing,
 * writes the field and reloads the controls. The sub-account stands apart: its control holds
 * formatted text, so showSchet redraws it from the row whenever the value or the dataset's state
 * changes. DoSave demands both dates before it lets the base card save.
 */
#include "exchange/ui/RegisterRowCard.h"

#include "data/Columns.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "data/Dataset.h"
#include "common/DisplayFormat.h"
#include "uikit/DatasetBinder.h"
#include "uikit/FieldKeyFilter.h"
#include "uikit/CancelDialog.h"
#include "refbooks/ui/RefBookWindows.h"

#include <QLabel>

const QString RegisterRowCard::NoBookDateMessage = QStringLiteral("Дата от  \"   .   .   \"  ?");
const QString RegisterRowCard::NoDocumentDateMessage = QStringLiteral("Документ от  \"   .   .   \"  ?");

namespace
{

constexpr int kWidth = 489;
constexpr int kHeight = 290;
constexpr int kLeft = 100;
constexpr int kLine = 21;
constexpr int kGap = 6;

void plainCaption(FieldCaption *caption, const QString &text, int width)
{
    if (!caption)
        return;
    caption->setFont(WindowBase::CaptionFont());
    caption->setPlainCaption(text, width);
}

} // namespace

QString RegisterRowCard::TitleOf(const QString &oper)
{
    // "dt" is money coming in and "kt" money going out. Another value, or a card without a
    // dataset, gives an empty title.
    if (oper == QLatin1String("dt"))
        return QStringLiteral("  Выписка [поступление]");
    if (oper == QLatin1String("kt"))
        return QStringLiteral("  Выписка [списание]");
    return QString();
}

RegisterRowCard::RegisterRowCard(QWidget *owner, Dataset *dataSet, AppContext &app)
    : DatasetCard(owner, dataSet), m_app(app), m_unbound(new DatasetBinder(this))
{
    setObjectName(QStringLiteral("TBANKB_bk"));
    // The title is taken from the row once, here; a later change of the operation would not alter
    // it.
    setWindowTitle(TitleOf(oper()));
    ButtonFlags = bfSave;
    resize(kWidth, kHeight);
    const int full = kWidth - 2 * Margin - kLeft - 8;
    // y is the top of the next line. Steps of 27 (21 + 6) put the first five lines at 10, 37, 64,
    // 91 and 118; the purpose label follows at 149 and its memo at 169.
    int y = 10;

    m_eKLIEN = new CaptionedEdit(pBlank);
    SetupTextEdit(
        m_eKLIEN, col::Client, nullptr, [this](QWidget *) { ChooseClient(); }, QString(), false);
    m_eKLIEN->setGeometry(kLeft, y, 200, kLine);
    plainCaption(m_eKLIEN->caption(), QStringLiteral("Клиент"), kLeft - 12);
    y += kLine + kGap;

    // The sub-account is shown as the list shows it, and only chosen or cleared.
    m_eSCHET = new CaptionedEdit(pBlank);
    m_eSCHET->setObjectName(QStringLiteral("eSCHET"));
    // The first handler clears and the second chooses. m_unbound keeps the formatted text away
    // from the row: the raw account is read and written under col::SubAccount.
    SetupTextEdit(
        m_eSCHET, col::SubAccountShown, [this](QWidget *) { ClearSchet(); }, [this](QWidget *) { ChooseSchet(); },
        QString(), false, m_unbound);
    m_eSCHET->setGeometry(kLeft, y, 100, kLine);
    plainCaption(m_eSCHET->caption(), QStringLiteral("Корр.счет"), kLeft - 12);
    y += kLine + kGap;

    m_dDAT_R = new CaptionedDateEdit(pBlank);
    SetupDateEdit(m_dDAT_R, col::EntryDate, nullptr, true);
    m_dDAT_R->setGeometry(kLeft, y, 112, kLine);
    plainCaption(m_dDAT_R->caption(), QStringLiteral("Дата"), kLeft - 12);
    y += kLine + kGap;

    m_eDOKU = new CaptionedEdit(pBlank);
    m_eDOKU->setEmptyIsNull(false);
    SetupTextEdit(m_eDOKU, col::DocumentNumber, nullptr, nullptr, QString(), true);
    m_eDOKU->setMaxLength(8);
    m_eDOKU->setGeometry(kLeft, y, 90, kLine);
    plainCaption(m_eDOKU->caption(), QStringLiteral("Документ №"), kLeft - 12);
    m_dDATA = new CaptionedDateEdit(pBlank);
    SetupDateEdit(m_dDATA, col::DocumentDate, nullptr, true);
    // Starts at 230 (100 + 90 + 40), so the 30 pixel caption fits into the gap of 40 after the
    // number.
    m_dDATA->setGeometry(kLeft + 90 + 40, y, 112, kLine);
    plainCaption(m_dDATA->caption(), QStringLiteral("от"), 30);
    y += kLine + kGap;

    m_eSUMMA = new CaptionedNumberEdit(pBlank);
    SetupNumberEdit(m_eSUMMA, col::Amount, nullptr, nullptr, 2, 16, true);
    m_eSUMMA->setGeometry(kLeft, y, 130, kLine);
    plainCaption(m_eSUMMA->caption(), QStringLiteral("Сумма "), kLeft - 12);
    y += kLine + kGap + 4;

    auto *lNAZNA = new QLabel(QStringLiteral("Назначение платежа"), pBlank);
    lNAZNA->setObjectName(QStringLiteral("lNAZNA"));
    lNAZNA->setFont(CaptionFont());
    lNAZNA->setGeometry(8, y, 200, 18);
    y += 20;
    m_eNAZNA = new CaptionedMemo(pBlank);
    m_eNAZNA->setObjectName(QStringLiteral("eNAZNA"));
    m_eNAZNA->setMaxLines(4);
    m_eNAZNA->setTabChangesFocus(true);
    m_eNAZNA->setOneLine(true);
    SetupMemo(m_eNAZNA, col::Purpose, true);
    FieldKeyFilter::of(m_eNAZNA)->setChooseHandler([this](QWidget *) { ChoosePurpose(); });
    // full already allows for the left column, so the memo ends at kWidth - 2 * Margin. With a
    // Margin of 4, full is 373, the width is 473, and 8 + 473 gives 481.
    m_eNAZNA->setGeometry(8, y, kLeft + full, 4 * 16 + 8);
    plainCaption(m_eNAZNA->caption(), QString(), 0);

    showSchet();
    // A change of state, such as the start or the end of editing, can change the account in the
    // row, and the unbound control has to be redrawn by hand. With the card as context the
    // connection ends when the card is destroyed.
    if (DataSet)
        connect(DataSet, &Dataset::stateChanged, this, [this] { showSchet(); });
    m_dDAT_R->setFocus();
}

QString RegisterRowCard::oper() const
{
    return DataSet ? DataSet->value(col::Operation).toString() : QString();
}

// Writes a value the user did not type. edit() is called from Browse alone, so a row already being
// edited or inserted keeps its state. The load afterwards brings the new value into the bound
// controls. DataSet must not be null.
void RegisterRowCard::putValue(const QString &field, const QVariant &value)
{
    if (DataSet->state() == Dataset::State::Browse)
        DataSet->edit();
    DataSet->setValue(field, value);
    Source->load();
}

void RegisterRowCard::showSchet()
{
    m_eSCHET->setValue(DataSet ? FmtAccount(DataSet->value(col::SubAccount)) : QString());
}

void RegisterRowCard::ChooseClient()
{
    const ReturnedParams r = ChooseFromRefBook(this, RefBook::Klien, m_app, {{col::Client, m_eKLIEN->value()}},
                                               RefBookCaller::DocumentCard, oper());
    // A null client means nothing was chosen; the row is then not even put into editing.
    if (!r.get(col::Client).isNull())
        putValue(col::Client, r.get(col::Client));
}

void RegisterRowCard::ChooseSchet()
{
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Schet, m_app, {{col::SubAccount, DataSet->value(col::SubAccount)}},
                          RefBookCaller::DocumentCard, oper());
    if (!r.get(col::SubAccount).isNull()) {
        putValue(col::SubAccount, r.get(col::SubAccount));
        // Needed after putValue, because this edit hangs on m_unbound and not on Source.
        showSchet();
    }
}

void RegisterRowCard::ClearSchet()
{
    // An invalid QVariant stores null, so the row has no sub-account rather than an empty text.
    putValue(col::SubAccount, QVariant());
    showSchet();
}

void RegisterRowCard::ChoosePurpose()
{
    // The book knows the text as col::Name and the row as col::Purpose, so the value changes its
    // field name on the way back.
    const ReturnedParams r = ChooseFromRefBook(this, RefBook::Nazna, m_app, {{col::Name, m_eNAZNA->value()}},
                                               RefBookCaller::DocumentCard, oper());
    if (!r.get(col::Name).isNull())
        putValue(col::Purpose, r.get(col::Name));
}

void RegisterRowCard::DoSave()
{
    // What the date edits show counts: Ctrl+Enter does not leave the field being typed in.
    if (!m_dDAT_R->value().toDate().isValid()) {
        ShowCancel(this, NoBookDateMessage);
        m_dDAT_R->setFocus();
        return;
    }
    if (!m_dDATA->value().toDate().isValid()) {
        ShowCancel(this, NoDocumentDateMessage);
        m_dDATA->setFocus();
        return;
    }
    // Reached with two valid dates; the saving itself is the base card's work.
    DatasetCard::DoSave();
}
