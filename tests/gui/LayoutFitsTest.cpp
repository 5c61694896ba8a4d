// What the windows show must fit the room the layout gives it, measured in the fonts the program
// really gets on this machine: every fixed list column holds the characters its declared width
// was made for, every caption and label its text, every code field the whole of its mask, and
// no tool bar pushes a button into its overflow menu, and no card is taller than the main window
// it opens over (it would hang below it, and below a screen of 600 lines).

#include "DocumentsUiFixture.h"

#include "app/AppContext.h"
#include "main/MainWindow.h"
#include "exchange/ui/BankRegisterWindow.h"
#include "exchange/ui/StatementImportCard.h"
#include "exchange/ui/ClientBankExportCard.h"
#include "exchange/ui/LedgerExportCard.h"
#include "documents/ui/StatementEntryCard.h"
#include "documents/ui/DocumentFilterCard.h"
#include "documents/ui/PaymentOrderCard.h"
#include "uikit/DatasetModel.h"
#include "uikit/CardBase.h"
#include "uikit/ListGrid.h"
#include "refbooks/RefBookInfo.h"
#include "refbooks/ui/RefBookCard.h"
#include "refbooks/ui/RefBookWindows.h"
#include "refbooks/ui/OrganisationCard.h"
#include "refbooks/ui/RefBookList.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QMainWindow>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolBar>
#include <QToolButton>

namespace
{

// The pixels a character of the data font was designed to take: declared column widths are
// given in them.
constexpr double kDesignedCharWidth = 7.2;

// The main window's height (MainWindow, 808 x 600 on a screen wider than 800 pixels); a card opens over it.
constexpr int kMainWindowHeight = 600;

QString where(const QWidget *w)
{
    return w->window()->objectName() + "/" +
           (w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName());
}

// The room a line edit gives its text: inside the frame, the inner margins and the buttons.
int lineEditTextRoom(const QLineEdit *edit)
{
    QStyleOptionFrame opt;
    opt.initFrom(edit);
    opt.rect = edit->rect();
    opt.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
    QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
    r = r.marginsRemoved(edit->textMargins());
    int right = r.right();
    for (const QWidget *child : edit->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->geometry().left() > edit->width() / 2)
            right = qMin(right, child->geometry().left() - 1);
    }
    constexpr int kLineEditMargin = 2; // the line edit's own space between frame and text
    return right - r.left() + 1 - 2 * kLineEditMargin;
}

// Every complaint about `window`, one per line.
QStringList misfits(QWidget *window)
{
    QStringList out;
    if (qobject_cast<CardBase *>(window) && window->height() > kMainWindowHeight)
        out << QStringLiteral("%1 is %2 px high, the main window %3")
                   .arg(where(window))
                   .arg(window->height())
                   .arg(kMainWindowHeight);
    for (ListGrid *g : window->findChildren<ListGrid *>()) {
        if (!g->isVisible())
            continue;
        const QFontMetricsF fm(g->font());
        const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
        const int padding = 2 * margin + (g->showGrid() ? 1 : 0);
        for (int i = 0; i < g->datasetModel()->columnCountTotal(); ++i) {
            const int declared = g->datasetModel()->column(i).width;
            if (g->isColumnHidden(i) || declared <= 0)
                continue;
            const int chars = int(declared / kDesignedCharWidth + 0.25);
            const double need = fm.horizontalAdvance(QString(chars, QLatin1Char('0'))) + padding;
            if (need > g->columnWidth(i))
                out << QStringLiteral("%1 column %2 (%3): %4 characters need %5 px, get %6")
                           .arg(where(g), g->datasetModel()->column(i).field, g->datasetModel()->column(i).title)
                           .arg(chars)
                           .arg(need)
                           .arg(g->columnWidth(i));
        }
        // The values themselves: the fixtures hold the longest ones their fields take.
        const DatasetModel *model = g->datasetModel();
        for (int i = 0; i < model->columnCountTotal(); ++i) {
            if (g->isColumnHidden(i) || model->column(i).width <= 0 || model->column(i).checkBox)
                continue;
            for (int row = 0; row < model->rowCount(); ++row) {
                const QString text = model->index(row, i).data(Qt::DisplayRole).toString();
                const QFont font = model->index(row, i).data(Qt::FontRole).value<QFont>().resolve(g->font());
                const double need = QFontMetricsF(font).horizontalAdvance(text) + padding;
                if (need > g->columnWidth(i)) {
                    out << QStringLiteral("%1 column %2: \"%3\" needs %4 px, gets %5")
                               .arg(where(g), model->column(i).field, text)
                               .arg(need)
                               .arg(g->columnWidth(i));
                    break;
                }
            }
        }
        const QHeaderView *header = g->horizontalHeader();
        const QFontMetricsF hfm(header->font());
        for (int i = 0; i < g->datasetModel()->columnCountTotal(); ++i) {
            const QString title = g->datasetModel()->column(i).title;
            if (g->isColumnHidden(i) || title.isEmpty())
                continue;
            if (hfm.horizontalAdvance(title) + padding > header->sectionSize(i))
                out << QStringLiteral("%1 title \"%2\" does not fit %3 px")
                           .arg(where(g), title)
                           .arg(header->sectionSize(i));
        }
    }
    for (QLabel *l : window->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            continue;
        const QFontMetricsF fm(l->font());
        const int room = l->contentsRect().width() - 2 * l->margin() - 2 * qMax(0, l->indent());
        for (const QString &line : l->text().split(QLatin1Char('\n'))) {
            const double need = fm.horizontalAdvance(line);
            if (need > room)
                out << QStringLiteral("%1 text \"%2\" needs %3 px, gets %4").arg(where(l), line).arg(need).arg(room);
        }
    }
    for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
        // Codes and dates come with a mask: all of it must show.
        if (!e->isVisible() || e->inputMask().isEmpty())
            continue;
        const QString shown = e->displayText();
        const double need = QFontMetricsF(e->font()).horizontalAdvance(QString(shown.size(), QLatin1Char('0')));
        const int room = lineEditTextRoom(e);
        if (need > room)
            out << QStringLiteral("%1 value of %2 characters needs %3 px, gets %4")
                       .arg(where(e))
                       .arg(shown.size())
                       .arg(need)
                       .arg(room);
    }
    for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        auto *overflow = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        if (bar->isVisible() && overflow && overflow->isVisible())
            out << QStringLiteral("%1: buttons fall into the overflow menu").arg(where(bar));
    }
    return out;
}

void expectFits(QWidget *window)
{
    gui::flushEvents();
    const QStringList problems = misfits(window);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
}

class LayoutFits : public DocumentsUi
{
protected:
    AppContext app{dm, data};

    void SetUp() override
    {
        DocumentsUi::SetUp();
        dm.db().execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), '60.01', 'Расчеты')");
        dm.db().execute("insert into S_KBK (NMR, KBK, NAMEV) values (gen_id(entity_id, 1), '18210102010011000110', "
                        "'НДФЛ')");
        dm.db().execute("insert into S_OKATO (NMR, OKTMO, OKATO, NAMEV) values (gen_id(entity_id, 1), '45382000000', "
                        "'45286575000', 'Москва')");
        dm.db().execute("insert into S_NAZNA (NMR, NAZNA, NAMEP) values (gen_id(entity_id, 1), 'N1', 'Оплата')");
        dm.db().execute("update S_KLIEN set INN = '7707083893', KPP = '773601001', R_SCH = '40702810900000000001', "
                        "BIK = '044525225', K_SCH = '30101810400000000225'");
        addDoc("kp", kWorkDate, "12345678", 123456789, {{"KLIEN", "K1"}, {"SCHET", "60.01"}});
        addDoc("kt", kWorkDate, "87654321", 100, {{"KLIEN", "K2"}, {"SCHET", "60.01"}});
        addDoc("dp", kWorkDate, "55555555", 100, {{"KLIEN", "K2"}, {"SCHET", "60.01"}});
    }
};

} // namespace

// The five books: the list (every column set of ОКТМО) and the card of their first entry.
TEST_F(LayoutFits, ReferenceBooks)
{
    for (RefBook book : {RefBook::Schet, RefBook::Kbk, RefBook::Okato, RefBook::Klien, RefBook::Nazna}) {
        SCOPED_TRACE(refBookInfo(book).table.toStdString());
        std::unique_ptr<RefBookList> l(NewRefBookList(nullptr, book, app, {}, QVariant(), 0));
        ASSERT_TRUE(gui::showActive(*l));
        expectFits(l.get());
        auto *grid = NamedChild<ListGrid>(l.get(), "g");
        ASSERT_NE(grid, nullptr);
        while (grid->nextColumnSet())
            expectFits(l.get());

        std::unique_ptr<DatasetCard> card(NewRefBookCard(book, nullptr, l->DataSet));
        card->show();
        expectFits(card.get());
        card->hide();
    }
}

TEST_F(LayoutFits, OrganisationCardAndMainWindow)
{
    OrganisationCard card(nullptr, &data.qS_OFFIC);
    card.show();
    expectFits(&card);
    card.hide();

    MainWindow w(pf.path());
    ASSERT_TRUE(gui::showActive(w));
    ASSERT_TRUE(gui::waitFor([&] { return w.FirstActivationDone(); }));
    expectFits(&w);
}

TEST_F(LayoutFits, DocumentListAndCards)
{
    DocumentListWindow &l = openList();
    expectFits(host.get());

    for (const char *doku : {"12345678", "87654321", "55555555"}) {
        SCOPED_TRACE(doku);
        ASSERT_TRUE(q().locate("DOKU", doku));
        DialogScript script;
        script.expect([](DialogService::Request &r) {
            expectFits(r.dialog);
            // The order's plain labels beside the operation type stand on its line, not above it.
            if (const auto *box = r.dialog->findChild<QLabel *>("lVidOpl")) {
                for (const char *name : {"lVid", "lNazPl"}) {
                    const auto *caption = r.dialog->findChild<QLabel *>(name);
                    ASSERT_NE(caption, nullptr) << name;
                    EXPECT_EQ(caption->geometry().center().y(), box->geometry().center().y()) << name;
                }
            }
            pressKey(r.dialog, Qt::Key_Escape);
        });
        key(Qt::Key_Return);
    }

    DocumentFilterCard filter(nullptr, &q(), app);
    filter.show();
    expectFits(&filter);
    filter.hide();
    Q_UNUSED(l);
}

// The exchange cards over the document list and the register.
TEST_F(LayoutFits, ExchangeCards)
{
    Dataset &documents = q();
    documents.close();
    documents.open();
    BankRegisterWindow reg(nullptr, app);
    std::vector<std::unique_ptr<QWidget>> cards;
    cards.emplace_back(new ClientBankExportCard(nullptr, &documents, app));
    cards.emplace_back(new LedgerExportCard(nullptr, &documents, app));
    cards.emplace_back(new StatementImportCard(nullptr, reg.DataSet, app));
    for (const auto &card : cards) {
        SCOPED_TRACE(card->metaObject()->className());
        card->show();
        expectFits(card.get());
        card->hide();
    }
}

// A list wider than the main window is placed against the main window's right edge, but never
// past the screen's left edge, where its first columns would be out of sight.
TEST(ListPlacement, AListWiderThanTheMainWindowStaysOnTheScreen)
{
    QMainWindow main;
    const QRect screen = main.screen()->availableGeometry();
    main.setGeometry(screen.left(), screen.top() + 30, screen.width() / 2, screen.height() - 60);
    QWidget list(&main, Qt::Window);
    for (const int width : {screen.width() / 3, screen.width() * 3 / 4, screen.width()}) {
        RefBookList::PlaceListWindow(&list, width);
        EXPECT_GE(list.x(), screen.left()) << width;
        EXPECT_LE(list.x() + width, screen.right() + 1) << width;
        if (width < main.width()) {
            EXPECT_EQ(list.x() + width, main.geometry().right() - 10) << "against the main window's right edge";
        }
    }
}
