/*
 * Edits one register row through fields wired to the dataset's columns. The choose handlers open a
 * reference book and write the picked value with putValue, which opens the row for editing when
 * needed and reloads the fields. The sub-account takes its own path: its edit is tied to the
 * separate binder m_unbound, and showSchet fills it with formatted text. DoSave lets the base card
 * save only after both dates have passed its check.
 */
#include "exchange/ui/BANKB_bk_u.h"

#include "controls/VeskCaption.h"
#include "controls/VeskDateTimeEditEh.h"
#include "controls/VeskEditEh.h"
#include "controls/VeskMemo.h"
#include "controls/VeskNumberEditEh.h"
#include "data/Dataset.h"
#include "framework/FuncsVesk.h"
#include "framework/ui/DatasetBinder.h"
#include "framework/ui/FieldKeyFilter.h"
#include "framework/ui/dlgCancel_u.h"
#include "refbooks/ui/RefBookWindows.h"

#include <QLabel>

const QString TBANKB_bk::NoBookDateMessage = QStringLiteral("Дата от  \"   .   .   \"  ?");
const QString TBANKB_bk::NoDocumentDateMessage = QStringLiteral("Документ от  \"   .   .   \"  ?");

namespace
{

constexpr int kWidth = 489;
constexpr int kHeight = 290;
constexpr int kLeft = 100;
constexpr int kLine = 21;
constexpr int kGap = 6;

void plainCaption(TVeskCaption *caption, const QString &text, int width)
{
    if (!caption)
        return;
    caption->setFont(TfmBase::CaptionFont());
    caption->setPlainCaption(text, width);
}

} // namespace

// Any code but "dt" and "kt" gives an empty title; so does a card without a dataset, because
// oper() then returns an empty string.
QString TBANKB_bk::TitleOf(const QString &oper)
{
    if (oper == QLatin1String("dt"))
        return QStringLiteral("  Выписка [поступление]");
    if (oper == QLatin1String("kt"))
        return QStringLiteral("  Выписка [списание]");
    return QString();
}

TBANKB_bk::TBANKB_bk(QWidget *owner, Dataset *dataSet, Tvesk_dm &vdm, TDm &dm)
    : TbkQ(owner, dataSet), m_vdm(vdm), m_dm(dm), m_unbound(new DatasetBinder(this))
{
    setObjectName(QStringLiteral("TBANKB_bk"));
    setWindowTitle(TitleOf(oper()));
    ButtonFlags = bfSave;
    resize(kWidth, kHeight);
    // The width left of a row once the caption column is taken off: 489 - 100 - 8 = 381, less both
    // margins. The memo starts at 8 and is kLeft + full wide, which brings its right edge to the
    // edge of the body.
    const int full = kWidth - 2 * Margin - kLeft - 8;
    // Each row moves y by kLine + kGap = 27, so the fields stand at 10, 37, 64, 91 and 118; the
    // extra 4 after the amount puts the purpose label at 149 and the memo at 169.
    int y = 10;

    eKLIEN = new TVeskEditEh(pBlank);
    SetupTextEdit(
        eKLIEN, QStringLiteral("KLIEN"), nullptr, [this](QWidget *) { ChooseClient(); }, QString(), false);
    eKLIEN->setGeometry(kLeft, y, 200, kLine);
    plainCaption(eKLIEN->caption(), QStringLiteral("Клиент"), kLeft - 12);
    y += kLine + kGap;

    // The sub-account is shown as the list shows it, and only chosen or cleared.
    eSCHET = new TVeskEditEh(pBlank);
    eSCHET->setObjectName(QStringLiteral("eSCHET"));
    // Unlike the client, the sub-account gets a clear handler as well as a choose handler.
    SetupTextEdit(
        eSCHET, QStringLiteral("SCHET_G"), [this](QWidget *) { ClearSchet(); }, [this](QWidget *) { ChooseSchet(); },
        QString(), false, m_unbound);
    eSCHET->setGeometry(kLeft, y, 100, kLine);
    plainCaption(eSCHET->caption(), QStringLiteral("Корр.счет"), kLeft - 12);
    y += kLine + kGap;

    dDAT_R = new TVeskDateTimeEditEh(pBlank);
    SetupDateEdit(dDAT_R, QStringLiteral("DAT_R"), nullptr, true);
    dDAT_R->setGeometry(kLeft, y, 112, kLine);
    plainCaption(dDAT_R->caption(), QStringLiteral("Дата"), kLeft - 12);
    y += kLine + kGap;

    eDOKU = new TVeskEditEh(pBlank);
    eDOKU->setEmptyIsNull(false);
    SetupTextEdit(eDOKU, QStringLiteral("DOKU"), nullptr, nullptr, QString(), true);
    eDOKU->setMaxLength(8);
    eDOKU->setGeometry(kLeft, y, 90, kLine);
    plainCaption(eDOKU->caption(), QStringLiteral("Документ №"), kLeft - 12);
    dDATA = new TVeskDateTimeEditEh(pBlank);
    SetupDateEdit(dDATA, QStringLiteral("DATA"), nullptr, true);
    dDATA->setGeometry(kLeft + 90 + 40, y, 112, kLine);
    plainCaption(dDATA->caption(), QStringLiteral("от"), 30);
    y += kLine + kGap;

    eSUMMA = new TVeskNumberEditEh(pBlank);
    SetupNumberEdit(eSUMMA, QStringLiteral("SUMMA"), nullptr, nullptr, 2, 16, true);
    eSUMMA->setGeometry(kLeft, y, 130, kLine);
    plainCaption(eSUMMA->caption(), QStringLiteral("Сумма "), kLeft - 12);
    y += kLine + kGap + 4;

    auto *lNAZNA = new QLabel(QStringLiteral("Назначение платежа"), pBlank);
    lNAZNA->setObjectName(QStringLiteral("lNAZNA"));
    lNAZNA->setFont(CaptionFont());
    lNAZNA->setGeometry(8, y, 200, 18);
    y += 20;
    eNAZNA = new TVeskMemo(pBlank);
    eNAZNA->setObjectName(QStringLiteral("eNAZNA"));
    eNAZNA->setMaxLines(4);
    eNAZNA->setTabChangesFocus(true);
    eNAZNA->setOneLine(true);
    SetupMemo(eNAZNA, QStringLiteral("NAZNA"), true);
    // SetupMemo is given no choose handler, so the purpose book is attached through the key filter
    // instead.
    FieldKeyFilter::of(eNAZNA)->setChooseHandler([this](QWidget *) { ChoosePurpose(); });
    eNAZNA->setGeometry(8, y, kLeft + full, 4 * 16 + 8);
    plainCaption(eNAZNA->caption(), QString(), 0);

    // Filled once by hand, then again at each state change of the dataset. Passing this as the
    // context ends the connection with the card, while the dataset may live on.
    showSchet();
    if (DataSet)
        connect(DataSet, &Dataset::stateChanged, this, [this] { showSchet(); });
    dDAT_R->setFocus();
}

QString TBANKB_bk::oper() const
{
    return DataSet ? DataSet->value(QStringLiteral("OPER")).toString() : QString();
}

void TBANKB_bk::putValue(const QString &field, const QVariant &value)
{
    // A row already being edited or inserted is left in that state, so earlier changes on the card
    // stay part of the same edit.
    if (DataSet->state() == Dataset::State::Browse)
        DataSet->edit();
    DataSet->setValue(field, value);
    // The value went straight into the dataset, so the bound fields have to be loaded again to
    // show it.
    Source->load();
}

void TBANKB_bk::showSchet()
{
    eSCHET->setValue(DataSet ? FmtAccount(DataSet->value(QStringLiteral("SCHET"))) : QString());
}

void TBANKB_bk::ChooseClient()
{
    const TPrms r = ChooseFromRefBook(this, RefBook::Klien, m_vdm, m_dm, {{"KLIEN", eKLIEN->value()}},
                                      RefBookCaller::DocumentCard, oper());
    // A null KLIEN means nothing was chosen; the row is then not even put into edit state.
    if (!r.get(QStringLiteral("KLIEN")).isNull())
        putValue(QStringLiteral("KLIEN"), r.get(QStringLiteral("KLIEN")));
}

void TBANKB_bk::ChooseSchet()
{
    // The current account comes from the dataset and not from eSCHET, which holds the text
    // formatted by FmtAccount.
    const TPrms r =
        ChooseFromRefBook(this, RefBook::Schet, m_vdm, m_dm, {{"SCHET", DataSet->value(QStringLiteral("SCHET"))}},
                          RefBookCaller::DocumentCard, oper());
    if (!r.get(QStringLiteral("SCHET")).isNull()) {
        putValue(QStringLiteral("SCHET"), r.get(QStringLiteral("SCHET")));
        // The state signal is not enough here: edit() comes before setValue() in putValue, and a
        // row already in edit state does not call edit() at all. Without this call the old account
        // could stay on screen.
        showSchet();
    }
}

void TBANKB_bk::ClearSchet()
{
    // An invalid QVariant empties the field in the row; the display is then refreshed for the same
    // reason as after choosing.
    putValue(QStringLiteral("SCHET"), QVariant());
    showSchet();
}

void TBANKB_bk::ChoosePurpose()
{
    // The book calls the text NAMEP and the register row calls it NAZNA, so the names differ
    // between asking and storing.
    const TPrms r = ChooseFromRefBook(this, RefBook::Nazna, m_vdm, m_dm, {{"NAMEP", eNAZNA->value()}},
                                      RefBookCaller::DocumentCard, oper());
    if (!r.get(QStringLiteral("NAMEP")).isNull())
        putValue(QStringLiteral("NAZNA"), r.get(QStringLiteral("NAMEP")));
}

void TBANKB_bk::DoSave()
{
    // What the date edits show counts: Ctrl+Enter does not leave the field being typed in.
    if (!dDAT_R->value().toDate().isValid()) {
        ShowCancel(this, NoBookDateMessage);
        // The focus goes to the date that is missing, and returning before the base call keeps the
        // card open with nothing saved.
        dDAT_R->setFocus();
        return;
    }
    if (!dDATA->value().toDate().isValid()) {
        ShowCancel(this, NoDocumentDateMessage);
        dDATA->setFocus();
        return;
    }
    TbkQ::DoSave();
}
