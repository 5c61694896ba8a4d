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
    if (oper == QLatin1String("dt"))
        return QStringLiteral("  Выписка [поступление]");
    if (oper == QLatin1String("kt"))
        return QStringLiteral("  Выписка [списание]");
    return QString();
}

RegisterRowCard::RegisterRowCard(QWidget *owner, Dataset *dataSet, AppData &vdm, ProgramDatasets &dm)
    : DatasetCard(owner, dataSet), m_vdm(vdm), m_dm(dm), m_unbound(new DatasetBinder(this))
{
    setObjectName(QStringLiteral("TBANKB_bk"));
    setWindowTitle(TitleOf(oper()));
    ButtonFlags = bfSave;
    resize(kWidth, kHeight);
    const int full = kWidth - 2 * Margin - kLeft - 8;
    int y = 10;

    eKLIEN = new CaptionedEdit(pBlank);
    SetupTextEdit(
        eKLIEN, col::Client, nullptr, [this](QWidget *) { ChooseClient(); }, QString(), false);
    eKLIEN->setGeometry(kLeft, y, 200, kLine);
    plainCaption(eKLIEN->caption(), QStringLiteral("Клиент"), kLeft - 12);
    y += kLine + kGap;

    // The sub-account is shown as the list shows it, and only chosen or cleared.
    eSCHET = new CaptionedEdit(pBlank);
    eSCHET->setObjectName(QStringLiteral("eSCHET"));
    SetupTextEdit(
        eSCHET, col::SubAccountShown, [this](QWidget *) { ClearSchet(); }, [this](QWidget *) { ChooseSchet(); },
        QString(), false, m_unbound);
    eSCHET->setGeometry(kLeft, y, 100, kLine);
    plainCaption(eSCHET->caption(), QStringLiteral("Корр.счет"), kLeft - 12);
    y += kLine + kGap;

    dDAT_R = new CaptionedDateEdit(pBlank);
    SetupDateEdit(dDAT_R, col::EntryDate, nullptr, true);
    dDAT_R->setGeometry(kLeft, y, 112, kLine);
    plainCaption(dDAT_R->caption(), QStringLiteral("Дата"), kLeft - 12);
    y += kLine + kGap;

    eDOKU = new CaptionedEdit(pBlank);
    eDOKU->setEmptyIsNull(false);
    SetupTextEdit(eDOKU, col::DocumentNumber, nullptr, nullptr, QString(), true);
    eDOKU->setMaxLength(8);
    eDOKU->setGeometry(kLeft, y, 90, kLine);
    plainCaption(eDOKU->caption(), QStringLiteral("Документ №"), kLeft - 12);
    dDATA = new CaptionedDateEdit(pBlank);
    SetupDateEdit(dDATA, col::DocumentDate, nullptr, true);
    dDATA->setGeometry(kLeft + 90 + 40, y, 112, kLine);
    plainCaption(dDATA->caption(), QStringLiteral("от"), 30);
    y += kLine + kGap;

    eSUMMA = new CaptionedNumberEdit(pBlank);
    SetupNumberEdit(eSUMMA, col::Amount, nullptr, nullptr, 2, 16, true);
    eSUMMA->setGeometry(kLeft, y, 130, kLine);
    plainCaption(eSUMMA->caption(), QStringLiteral("Сумма "), kLeft - 12);
    y += kLine + kGap + 4;

    auto *lNAZNA = new QLabel(QStringLiteral("Назначение платежа"), pBlank);
    lNAZNA->setObjectName(QStringLiteral("lNAZNA"));
    lNAZNA->setFont(CaptionFont());
    lNAZNA->setGeometry(8, y, 200, 18);
    y += 20;
    eNAZNA = new CaptionedMemo(pBlank);
    eNAZNA->setObjectName(QStringLiteral("eNAZNA"));
    eNAZNA->setMaxLines(4);
    eNAZNA->setTabChangesFocus(true);
    eNAZNA->setOneLine(true);
    SetupMemo(eNAZNA, col::Purpose, true);
    FieldKeyFilter::of(eNAZNA)->setChooseHandler([this](QWidget *) { ChoosePurpose(); });
    eNAZNA->setGeometry(8, y, kLeft + full, 4 * 16 + 8);
    plainCaption(eNAZNA->caption(), QString(), 0);

    showSchet();
    if (DataSet)
        connect(DataSet, &Dataset::stateChanged, this, [this] { showSchet(); });
    dDAT_R->setFocus();
}

QString RegisterRowCard::oper() const
{
    return DataSet ? DataSet->value(col::Operation).toString() : QString();
}

void RegisterRowCard::putValue(const QString &field, const QVariant &value)
{
    if (DataSet->state() == Dataset::State::Browse)
        DataSet->edit();
    DataSet->setValue(field, value);
    Source->load();
}

void RegisterRowCard::showSchet()
{
    eSCHET->setValue(DataSet ? FmtAccount(DataSet->value(col::SubAccount)) : QString());
}

void RegisterRowCard::ChooseClient()
{
    const ReturnedParams r = ChooseFromRefBook(this, RefBook::Klien, m_vdm, m_dm, {{col::Client, eKLIEN->value()}},
                                               RefBookCaller::DocumentCard, oper());
    if (!r.get(col::Client).isNull())
        putValue(col::Client, r.get(col::Client));
}

void RegisterRowCard::ChooseSchet()
{
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Schet, m_vdm, m_dm, {{col::SubAccount, DataSet->value(col::SubAccount)}},
                          RefBookCaller::DocumentCard, oper());
    if (!r.get(col::SubAccount).isNull()) {
        putValue(col::SubAccount, r.get(col::SubAccount));
        showSchet();
    }
}

void RegisterRowCard::ClearSchet()
{
    putValue(col::SubAccount, QVariant());
    showSchet();
}

void RegisterRowCard::ChoosePurpose()
{
    const ReturnedParams r = ChooseFromRefBook(this, RefBook::Nazna, m_vdm, m_dm, {{col::Name, eNAZNA->value()}},
                                               RefBookCaller::DocumentCard, oper());
    if (!r.get(col::Name).isNull())
        putValue(col::Purpose, r.get(col::Name));
}

void RegisterRowCard::DoSave()
{
    // What the date edits show counts: Ctrl+Enter does not leave the field being typed in.
    if (!dDAT_R->value().toDate().isValid()) {
        ShowCancel(this, NoBookDateMessage);
        dDAT_R->setFocus();
        return;
    }
    if (!dDATA->value().toDate().isValid()) {
        ShowCancel(this, NoDocumentDateMessage);
        dDATA->setFocus();
        return;
    }
    DatasetCard::DoSave();
}
