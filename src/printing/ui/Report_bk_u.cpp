/*
 * Builds the card row by row from the catalogue entry of one report and turns its controls into
 * the ReportParams the report runs with. Controls a report has no use for are still created but
 * hidden, and Params() reads them as null or false, so later code needs no branch per report. A
 * chosen client or account is held twice in its edit, as the visible value and as the "Key"
 * property; setKey() writes the pair and keyOf() reads it. DoSave() checks the period, stores it
 * in the main window, runs the report and only then opens the preview.
 */
#include "printing/ui/Report_bk_u.h"

#include "app/ReportPeriod.h"
#include "app/ui/Main_fm_u.h"
#include "controls/VeskCaption.h"
#include "controls/VeskCheckBoxEh.h"
#include "controls/VeskDateTimeEditEh.h"
#include "controls/VeskEditEh.h"
#include "framework/FuncsVesk.h"
#include "framework/Value.h"
#include "framework/ui/DatasetBinder.h"
#include "framework/ui/dlgClose_u.h"
#include "printing/ReportCatalog.h"
#include "printing/ui/Report_pp_u.h"
#include "refbooks/ui/RefBookWindows.h"

#include <QFrame>

namespace
{

constexpr int kLeft = 110;
constexpr int kLine = 21;
constexpr int kGap = 8;

void caption(TVeskCaption *c, const QString &text, int width)
{
    if (c)
        c->setPlainCaption(text, width);
}

// The query needs the raw key while the user sees `shown`. A null key empties the visible value
// too, so no text is left standing without its key.
void setKey(TVeskEditEh *edit, const QVariant &key, const QString &shown)
{
    edit->setProperty("Key", key);
    edit->setValue(value::isNull(key) ? QVariant() : QVariant(shown));
}

// isVisible() is also false while the card itself is not on screen, so a key can be read only from
// a shown card.
QVariant keyOf(const TVeskEditEh *edit)
{
    // A field cleared with Del has lost its key as well.
    return edit->isVisible() && !value::isNull(edit->value()) ? edit->property("Key") : QVariant();
}

} // namespace

// An id the catalogue does not know leaves m_info null: the card then offers the period alone and
// DoSave() does nothing. The binder is a child of the card and is deleted with it.
TReport_bk::TReport_bk(TMain_fm &main, const QString &reportId, QWidget *owner)
    : TbkBase(owner), m_main(main), m_id(reportId), m_info(FindReport(reportId)), m_unbound(new DatasetBinder(this))
{
    setObjectName(QStringLiteral("Report_bk"));
    if (m_info)
        setWindowTitle(m_info->cardTitle);
    ButtonFlags = bfApply;

    int y = 14;
    dDF = new TVeskDateTimeEditEh(pBlank);
    dDF->setObjectName(QStringLiteral("dDF"));
    SetupDateEdit(dDF, QStringLiteral("DF"), &TfmBase::ClearDateValue, true, m_unbound);
    dDF->setGeometry(kLeft, y, 140, kLine);
    caption(dDF->caption(), QStringLiteral("Период с"), 100);
    dDT = new TVeskDateTimeEditEh(pBlank);
    dDT->setObjectName(QStringLiteral("dDT"));
    SetupDateEdit(dDT, QStringLiteral("DT"), &TfmBase::ClearDateValue, true, m_unbound);
    // The second date starts at 110 + 140 + 40 = 290, which leaves 40 pixels after the first one
    // for a caption 34 wide.
    dDT->setGeometry(kLeft + 140 + 40, y, 140, kLine);
    caption(dDT->caption(), QStringLiteral("по"), 34);
    // Each placed row moves y by 29, so hidden controls leave no hole between the rows.
    y += kLine + kGap;
    dDF->setValue(main.PeriodStart());
    dDT->setValue(main.PeriodEnd());

    eKLIEN = new TVeskEditEh(pBlank);
    eKLIEN->setObjectName(QStringLiteral("eKLIEN"));
    eSCHET = new TVeskEditEh(pBlank);
    eSCHET->setObjectName(QStringLiteral("eSCHET"));
    if (m_info && m_info->clientFilters) {
        SetupTextEdit(
            eKLIEN, QStringLiteral("KLIEN"), &TfmBase::ClearTextValue, [this](QWidget *) { chooseClient(); }, QString(),
            false, m_unbound);
        eKLIEN->setFocusPolicy(Qt::StrongFocus); // read-only, but a tab stop for Ins and Del
        eKLIEN->setGeometry(kLeft, y, 320, kLine);
        caption(eKLIEN->caption(), QStringLiteral("Клиент"), 100);
        y += kLine + kGap;
        SetupTextEdit(
            eSCHET, QStringLiteral("SCHET"), &TfmBase::ClearTextValue, [this](QWidget *) { chooseAccount(); },
            QString(), false, m_unbound);
        eSCHET->setFocusPolicy(Qt::StrongFocus);
        eSCHET->setGeometry(kLeft, y, 130, kLine);
        caption(eSCHET->caption(), QStringLiteral("Корр.счет"), 100);
        y += kLine + kGap;
    } else {
        eKLIEN->hide();
        eSCHET->hide();
    }

    cSTS = new TVeskCheckBoxEh(pBlank);
    cSTS->setObjectName(QStringLiteral("cSTS"));
    if (m_info && m_info->subaccounts) {
        SetupCheckBox(cSTS, QStringLiteral("STS"), QStringLiteral("0"), QStringLiteral("1"), false, true, m_unbound);
        cSTS->setText(QStringLiteral("Показать субсчета"));
        cSTS->setGeometry(kLeft, y, 200, kLine);
        cSTS->setValue(QStringLiteral("1"));
        y += kLine + kGap;
    } else {
        cSTS->hide();
    }
    // The height follows the rows really placed: y is 43 with the period alone, 101 with client
    // and account, and 29 more with the check box.
    resize(ClientWidth, y + 10 + Margin + BarHeight);
}

ReportParams TReport_bk::Params() const
{
    ReportParams p;
    p.from = dDF->value();
    p.to = dDT->value();
    p.client = keyOf(eKLIEN);
    p.account = keyOf(eSCHET);
    // isHidden() looks at the box's own flag, so a report without sub-accounts gives false
    // whatever the box holds.
    p.subaccounts = !cSTS->isHidden() && cSTS->isChecked();
    return p;
}

void TReport_bk::chooseClient()
{
    // The current key goes in under the same name the answer is read by. An answer without a code
    // keeps the earlier choice.
    const TPrms r = ChooseFromRefBook(this, RefBook::Klien, m_main.vesk_dm(), m_main.dm(),
                                      {{QStringLiteral("KLIEN"), keyOf(eKLIEN)}}, RefBookCaller::ReportCard);
    const QVariant code = r.get(QStringLiteral("KLIEN"));
    if (!value::isNull(code))
        setKey(eKLIEN, code, value::toText(code));
}

void TReport_bk::chooseAccount()
{
    // Works as chooseClient() does, but the edit shows the account formatted while "Key" keeps the
    // code as it came.
    const TPrms r = ChooseFromRefBook(this, RefBook::Schet, m_main.vesk_dm(), m_main.dm(),
                                      {{QStringLiteral("SCHET"), keyOf(eSCHET)}}, RefBookCaller::ReportCard);
    const QVariant code = r.get(QStringLiteral("SCHET"));
    if (!value::isNull(code))
        setKey(eSCHET, code, FmtAccount(code));
}

void TReport_bk::FormShow()
{
    TbkBase::FormShow();
    dDF->setFocus();
}

void TReport_bk::DoSave()
{
    if (!m_info)
        return;
    const ReportParams params = Params();
    // A start after the end would give an empty report without a word: the card stays open.
    if (const QString crossed = PeriodOrderError(params.from, params.to); !crossed.isEmpty()) {
        ShowCloseText(this, crossed);
        dDF->setFocus();
        return;
    }
    // Stored before the report runs, so the main window keeps the new period even if RunReport()
    // throws.
    m_main.SetPeriodStart(params.from);
    m_main.SetPeriodEnd(params.to);
    // A database error leaves the card open with what was chosen; no preview then.
    RunReport(m_main.dm(), *m_info, params);
    ShowPreview<TReport_pp>(this, m_id, m_main.vesk_dm(), m_main.dm());
    TbkBase::DoSave();
}

int TReport_bk::Execute(TMain_fm &main, int menuId)
{
    const ReportInfo *info = FindReportByMenu(menuId);
    return ExecCard(new TReport_bk(main, info ? info->id : QString(), &main), 0, 0, main.p1());
}
