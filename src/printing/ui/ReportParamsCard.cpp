/*
 * Builds a card that asks for a report's period and, where the catalogue entry calls for them, the
 * client, the account and the sub-account switch, then runs the report. The constructor lays out
 * the rows from that entry, the two choosers put keys into the edits, and Params() reads
 * everything back. DoSave() checks the period, stores it in the context, runs the report and opens
 * the preview, in that order. The catalogue entry may be null, so it is tested before use.
 */
#include "printing/ui/ReportParamsCard.h"

#include "app/AppContext.h"
#include "app/ReportPeriod.h"
#include "uikit/AppShell.h"
#include "data/Columns.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/FieldCheckBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "common/DisplayFormat.h"
#include "ground/Value.h"
#include "uikit/DatasetBinder.h"
#include "uikit/CloseDialog.h"
#include "printing/ReportCatalog.h"
#include "printing/ui/ReportsPreview.h"
#include "refbooks/ui/RefBookWindows.h"

#include <QFrame>

namespace
{

constexpr int kLeft = 110;
constexpr int kLine = 21;
constexpr int kGap = 8;

void caption(FieldCaption *c, const QString &text, int width)
{
    if (c)
        c->setPlainCaption(text, width);
}

// The edit shows text while the code behind it sits in the dynamic property "Key", so what the
// user reads can differ from what the report gets, as with a formatted account. A null key empties
// the shown value too.
void setKey(CaptionedEdit *edit, const QVariant &key, const QString &shown)
{
    edit->setProperty("Key", key);
    edit->setValue(value::isNull(key) ? QVariant() : QVariant(shown));
}

// isVisible() is also false while the card itself is not on screen, so a key reads as NULL before
// the card is shown, not only when the report has no such field.
QVariant keyOf(const CaptionedEdit *edit)
{
    // A field cleared with Del has lost its key as well.
    return edit->isVisible() && !value::isNull(edit->value()) ? edit->property("Key") : QVariant();
}

} // namespace

ReportParamsCard::ReportParamsCard(AppContext &app, const QString &reportId, QWidget *owner)
    : CardBase(owner), m_app(app), m_id(reportId), m_info(FindReport(reportId)), m_unbound(new DatasetBinder(this))
{
    setObjectName(QStringLiteral("Report_bk"));
    if (m_info)
        setWindowTitle(m_info->cardTitle);
    ButtonFlags = bfApply;

    // Each row shown moves y on by 21 + 8 = 29 pixels: the period stands at 14, the next row at
    // 43, and after both client fields the check box comes at 101. Hidden fields take no row, so
    // the card's height follows the report.
    int y = 14;
    m_dDF = new CaptionedDateEdit(pBlank);
    m_dDF->setObjectName(QStringLiteral("dDF"));
    SetupDateEdit(m_dDF, QStringLiteral("DF"), &WindowBase::ClearDateValue, true, m_unbound);
    m_dDF->setGeometry(kLeft, y, 140, kLine);
    caption(m_dDF->caption(), QStringLiteral("Период с"), 100);
    m_dDT = new CaptionedDateEdit(pBlank);
    m_dDT->setObjectName(QStringLiteral("dDT"));
    SetupDateEdit(m_dDT, QStringLiteral("DT"), &WindowBase::ClearDateValue, true, m_unbound);
    m_dDT->setGeometry(kLeft + 140 + 40, y, 140, kLine);
    caption(m_dDT->caption(), QStringLiteral("по"), 34);
    y += kLine + kGap;
    m_dDF->setValue(app.PeriodStart());
    m_dDT->setValue(app.PeriodEnd());

    // Both edits are created for every report and merely hidden when not wanted, so Params() can
    // read them without a null test.
    m_eKLIEN = new CaptionedEdit(pBlank);
    m_eKLIEN->setObjectName(QStringLiteral("eKLIEN"));
    m_eSCHET = new CaptionedEdit(pBlank);
    m_eSCHET->setObjectName(QStringLiteral("eSCHET"));
    if (m_info && m_info->clientFilters) {
        SetupTextEdit(
            m_eKLIEN, QStringLiteral("KLIEN"), &WindowBase::ClearTextValue, [this](QWidget *) { chooseClient(); },
            QString(), false, m_unbound);
        m_eKLIEN->setFocusPolicy(Qt::StrongFocus); // read-only, but a tab stop for Ins and Del
        m_eKLIEN->setGeometry(kLeft, y, 320, kLine);
        caption(m_eKLIEN->caption(), QStringLiteral("Клиент"), 100);
        y += kLine + kGap;
        SetupTextEdit(
            m_eSCHET, QStringLiteral("SCHET"), &WindowBase::ClearTextValue, [this](QWidget *) { chooseAccount(); },
            QString(), false, m_unbound);
        m_eSCHET->setFocusPolicy(Qt::StrongFocus);
        m_eSCHET->setGeometry(kLeft, y, 130, kLine);
        caption(m_eSCHET->caption(), QStringLiteral("Корр.счет"), 100);
        y += kLine + kGap;
    } else {
        m_eKLIEN->hide();
        m_eSCHET->hide();
    }

    m_cSTS = new FieldCheckBox(pBlank);
    m_cSTS->setObjectName(QStringLiteral("cSTS"));
    if (m_info && m_info->subaccounts) {
        SetupCheckBox(m_cSTS, QStringLiteral("STS"), QStringLiteral("0"), QStringLiteral("1"), false, true, m_unbound);
        m_cSTS->setText(QStringLiteral("Показать субсчета"));
        m_cSTS->setGeometry(kLeft, y, 200, kLine);
        m_cSTS->setValue(QStringLiteral("1"));
        y += kLine + kGap;
    } else {
        m_cSTS->hide();
    }
    resize(ClientWidth, y + 10 + Margin + BarHeight);
}

ReportParams ReportParamsCard::Params() const
{
    ReportParams p;
    p.from = m_dDF->value();
    p.to = m_dDT->value();
    p.client = keyOf(m_eKLIEN);
    p.account = keyOf(m_eSCHET);
    // isHidden() tells whether the box itself was hidden, so unlike the two keys this does not
    // depend on the card being on screen.
    p.subaccounts = !m_cSTS->isHidden() && m_cSTS->isChecked();
    return p;
}

void ReportParamsCard::chooseClient()
{
    // The present key is handed to the reference book; if a null code comes back, the field keeps
    // what it had.
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Klien, m_app, {{col::Client, keyOf(m_eKLIEN)}}, RefBookCaller::ReportCard);
    const QVariant code = r.get(col::Client);
    if (!value::isNull(code))
        setKey(m_eKLIEN, code, value::toText(code));
}

void ReportParamsCard::chooseAccount()
{
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Schet, m_app, {{col::SubAccount, keyOf(m_eSCHET)}}, RefBookCaller::ReportCard);
    const QVariant code = r.get(col::SubAccount);
    if (!value::isNull(code))
        setKey(m_eSCHET, code, FmtAccount(code));
}

void ReportParamsCard::FormShow()
{
    CardBase::FormShow();
    m_dDF->setFocus();
}

void ReportParamsCard::DoSave()
{
    if (!m_info)
        return;
    const ReportParams params = Params();
    // A start after the end would give an empty report without a word: the card stays open.
    if (const QString crossed = PeriodOrderError(params.from, params.to); !crossed.isEmpty()) {
        ShowCloseText(this, crossed);
        m_dDF->setFocus();
        return;
    }
    // The period is stored before the run, so it remains the context's period even when the run
    // fails.
    m_app.SetPeriodStart(params.from);
    m_app.SetPeriodEnd(params.to);
    // A database error leaves the card open with what was chosen; no preview then.
    RunReport(m_app.dm(), *m_info, params);
    ShowPreview<ReportsPreview>(this, m_id, m_app);
    CardBase::DoSave();
}

int ReportParamsCard::Execute(AppContext &app, AppShell &shell, int menuId)
{
    const ReportInfo *info = FindReportByMenu(menuId);
    return ExecCard(new ReportParamsCard(app, info ? info->id : QString(), shell.ShellWidget()), 0, 0, shell.p1());
}
