/*
 * Computes the totals of the list's filter once, in the constructor, and lays them out as up to
 * four lines under a debit and a credit heading. TotalsLines decides for each cell whether it
 * shows, its text and its colour, and place() carries that out on a field made by numberField().
 * Both column positions must be known before a field is placed, and ColumnOf() later reads the
 * column back from where the field stands.
 */
#include "documents/ui/DocumentTotalsCard.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "documents/DocumentFilter.h"
#include "uikit/DatasetBinder.h"

#include <QApplication>
#include <QLabel>

namespace
{

// Line i starts at kTop + i * (kLine + kGap), so the four lines stand at 34, 63, 92 and 121.
constexpr int kCaptionLeft = 12;
constexpr int kTop = 34;
constexpr int kLine = 21;
constexpr int kGap = 8;
constexpr int kFieldWidth = 110;

} // namespace

DocumentTotalsCard::DocumentTotalsCard(QWidget *owner, Dataset *dataSet, AppContext &app) : DatasetCard(owner, dataSet)
{
    setObjectName(QStringLiteral("TBANKS_sum"));
    setWindowTitle(QStringLiteral("  Сумма"));
    ButtonFlags = bfClose;

    // Without a dataset the totals are those of a default filter. Both calls below must get the
    // same filter, or the lines would not match the amounts.
    const DocumentFilter filter = dataSet ? DocumentFilter::fromDataset(*dataSet) : DocumentFilter();
    m_totals = ComputeDocumentTotals(app.appData().db(), filter);
    const QList<TotalsLine> lines = TotalsLines(m_totals, filter);

    // The columns are counted from the right edge: the debit column starts 126 pixels (16 + 110)
    // left of the credit one, and the captions get the rest.
    const int bodyWidth = ClientWidth - 2 * Margin;
    m_creditLeft = bodyWidth - 16 - kFieldWidth;
    m_debitLeft = m_creditLeft - 16 - kFieldWidth;

    m_lDebit = new QLabel(TotalsDebitTitle(), pBlank);
    m_lDebit->setObjectName(QStringLiteral("lDebit"));
    m_lDebit->setAlignment(Qt::AlignCenter);
    m_lDebit->setFont(CaptionFont());
    m_lDebit->setGeometry(m_debitLeft, 10, kFieldWidth, 18);
    m_lCredit = new QLabel(TotalsCreditTitle(), pBlank);
    m_lCredit->setObjectName(QStringLiteral("lCredit"));
    m_lCredit->setAlignment(Qt::AlignCenter);
    m_lCredit->setFont(CaptionFont());
    m_lCredit->setGeometry(m_creditLeft, 10, kFieldWidth, 18);

    m_eSALDO_F = numberField(QStringLiteral("eSALDO_F"), QStringLiteral("SALDO_F"));
    m_eSUM_D = numberField(QStringLiteral("eSUM_D"), QStringLiteral("SUM_D"));
    m_eSUM_K = numberField(QStringLiteral("eSUM_K"), QStringLiteral("SUM_K"));
    m_eOBORO_D = numberField(QStringLiteral("eOBORO_D"), QStringLiteral("OBORO_D"));
    m_eOBORO_K = numberField(QStringLiteral("eOBORO_K"), QStringLiteral("OBORO_K"));
    m_eSALDO_T = numberField(QStringLiteral("eSALDO_T"), QStringLiteral("SALDO_T"));

    // One caption per line; each balance is one field that stands in the credit column when
    // it is negative.
    const Money amounts[][2] = {{m_totals.SALDO_F, m_totals.SALDO_F},
                                {m_totals.SUM_D, m_totals.SUM_K},
                                {m_totals.OBORO_D, m_totals.OBORO_K},
                                {m_totals.SALDO_T, m_totals.SALDO_T}};
    // A null second field marks a balance, whose one field can stand in either column.
    CaptionedNumberEdit *fields[][2] = {
        {m_eSALDO_F, nullptr}, {m_eSUM_D, m_eSUM_K}, {m_eOBORO_D, m_eOBORO_K}, {m_eSALDO_T, nullptr}};
    // The bound of 4 keeps i inside both arrays, however many lines come.
    for (int i = 0; i < lines.size() && i < 4; ++i) {
        const TotalsLine &line = lines[i];
        auto *label = new QLabel(line.caption, pBlank);
        label->setObjectName(QStringLiteral("lLine%1").arg(i + 1));
        label->setFont(CaptionFont());
        label->setGeometry(kCaptionLeft, kTop + i * (kLine + kGap), m_debitLeft - kCaptionLeft - 8, kLine);
        if (fields[i][1]) {
            // The value goes in before place(), which then puts the cell's own text over it.
            fields[i][0]->setValue(value::of(amounts[i][0]));
            fields[i][1]->setValue(value::of(amounts[i][1]));
            place(fields[i][0], i, line.debit, 0);
            place(fields[i][1], i, line.credit, 1);
        } else {
            fields[i][0]->setValue(value::of(amounts[i][0]));
            // When neither cell is shown the debit cell is passed, and place() hides the field.
            place(fields[i][0], i, line.credit.shown ? line.credit : line.debit, line.credit.shown ? 1 : 0);
        }
    }
    // The height is for four lines even when some are hidden.
    resize(ClientWidth, kTop + 4 * (kLine + kGap) + 8 + Margin + BarHeight);
}

CaptionedNumberEdit *DocumentTotalsCard::numberField(const QString &name, const QString &field)
{
    auto *e = new CaptionedNumberEdit(pBlank);
    e->setObjectName(name);
    SetupNumberEdit(e, field, nullptr, nullptr, 2, 10, false, new DatasetBinder(e));
    e->setFocusPolicy(Qt::NoFocus); // skipped by Tab
    e->setAlignment(Qt::AlignRight);
    // The lines have captions of their own.
    if (FieldCaption *c = e->caption()) {
        c->setCaptionField(false);
        c->setCheckedVisible(false);
        c->setText(QString());
    }
    return e;
}

void DocumentTotalsCard::place(CaptionedNumberEdit *field, int line, const TotalsCell &cell, int column)
{
    field->setGeometry(column == 0 ? m_debitLeft : m_creditLeft, kTop + line * (kLine + kGap), kFieldWidth, kLine);
    field->setVisible(cell.shown);
    // The amount as roubles and kopecks joined by a hyphen, whatever the decimal separator.
    field->setText(cell.text);
    QPalette p = field->palette();
    // Text that is not red takes the application's colour, so placing a field again also clears an
    // earlier red.
    p.setColor(QPalette::Text, cell.red ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    field->setPalette(p);
}

int DocumentTotalsCard::ColumnOf(const CaptionedNumberEdit *field) const
{
    // Judged by position alone, so a hidden field has a column too; null counts as debit.
    return field && field->x() >= m_creditLeft ? 1 : 0;
}
