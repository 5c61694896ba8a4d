// The print preview: the missing template, pages and their keys and zoom, thumbnails, the
// variables hook, engine messages, printing through the print dialog and the exports.

#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/NamedChild.h"

#include "ground/Value.h"
#include "printing/ReportValues.h"
#include "printing/ui/ReportPreview.h"
#include "printing/ui/PreviewWindow.h"
#include "report/ReportEngine.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace
{

// Three pages of rows, one variable, one field.
const char *kRows = R"(<report>
  <reportTitle height="10"><text width="190" height="10">Список [TITLE_] [frxROWS."NAME"]</text></reportTitle>
  <data source="frxROWS">
    <masterData height="100"><text width="190" height="10">Строка [frxROWS."NAME"] на странице [Page]</text></masterData>
  </data>
</report>)";

// A preview that fills one variable, as the program's previews do.
class TestPreview : public PreviewWindow
{
public:
    using PreviewWindow::PreviewWindow;
    // The apostrophe is the point of this value: it has to pass through QuotedText and the engine
    // and come out single in the report text.
    QString title = QStringLiteral("Д'Артаньян");
    int hookCalls = 0;

protected:
    // Called while a report is prepared. The counter shows how often that happened, and the
    // variable is set for the "rows" template alone, so a preview of any other template gets
    // nothing from here.
    void SetVariables() override
    {
        ++hookCalls;
        if (TemplateName == QLatin1String("rows"))
            engine().setVariable(QStringLiteral("TITLE_"), QuotedText(title));
    }
};

// Gives each test a temporary program folder with its reports subfolder, a five-row data source
// and an engine that all previews of the test share. The engine holds a pointer to the rows, so
// rows is declared before it and is destroyed after it.
class Preview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("reports")));
        writeTemplate(QStringLiteral("rows"), QString::fromUtf8(kRows));
        rows.setFields({"NAME"});
        // Five rows make three pages: the 10 mm title and two 100 mm rows take 210 of the 297 mm
        // of a page and a third row would need 310, so the pages hold N1 and N2, N3 and N4, then
        // N5. The page counts and the page texts checked below depend on this.
        for (int i = 1; i <= 5; ++i)
            rows.addRow({QStringLiteral("N%1").arg(i)});
        engine.setSource(QStringLiteral("frxROWS"), &rows);
        // Exported files are recorded here instead of being opened on the desktop. The opener is
        // shared by all preview windows and this one captures the fixture, so TearDown must put
        // the previous one back before the fixture is gone.
        previousOpener = PreviewWindow::setFileOpener([this](const QString &path) {
            opened << path;
            return openerFinds;
        });
    }
    void TearDown() override { PreviewWindow::setFileOpener(previousOpener); }

    // Writes the template where a preview of this program folder finds it: the name "rows" becomes
    // reports/rows.fr3. The text is stored as UTF-8 because the templates contain Cyrillic.
    void writeTemplate(const QString &name, const QString &xml)
    {
        QFile f(dir.filePath(QStringLiteral("reports/") + name + QStringLiteral(".fr3")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.toUtf8());
    }

    // Shows the preview and waits until its report is prepared (or its message shown).
    void open(TestPreview &pp, const QString &name)
    {
        // Set before the window is shown, because the preparation that follows needs the name, and
        // SetVariables reads it too.
        pp.TemplateName = name;
        // The result is left unchecked because a message may hold the activation at this moment;
        // the call after the wait is the one that must succeed.
        gui::showActive(pp);
        ASSERT_TRUE(gui::waitFor([&] { return NamedChild<ReportPreview>(&pp, "frxPreview")->isVisible(); }));
        // A message shown on the way took the activation; the keys go to the preview again.
        ASSERT_TRUE(gui::showActive(pp));
    }

    QTemporaryDir dir;
    report::TableSource rows;
    report::Engine engine;
    QStringList opened;
    bool openerFinds = true; // whether the desktop has a program for the exported type
    PreviewWindow::FileOpener previousOpener;
};

TEST_F(Preview, MissingTemplateSaysSoAndShowsAnEmptyPreview)
{
    DialogScript script;
    // The answer is queued before the preview is opened, since the message appears during opening
    // and the test could not react to it afterwards.
    script.expect([](DialogService::Request &r) {
        const QStringList texts = DialogService::describe(*r.dialog);
        EXPECT_TRUE(texts.contains(QStringLiteral("p_none"))) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Файл отчета не найден."))) << texts.join(" | ").toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    TestPreview pp(nullptr, engine, dir.path());
    auto *frxPreview = NamedChild<ReportPreview>(&pp, "frxPreview");
    open(pp, QStringLiteral("p_none"));
    EXPECT_EQ(script.shown(), 1);
    EXPECT_EQ(frxPreview->pageCount(), 0);
    // A missing template is told in a dialog only. The preview's own message area is for faults
    // the engine finds in a template, as the STALE_ test shows.
    EXPECT_TRUE(frxPreview->message().isEmpty());
    EXPECT_EQ(pp.windowTitle(), QStringLiteral("  Предварительный просмотр"));
    gui::press(&pp, Qt::Key_Escape);
    EXPECT_TRUE(gui::waitFor([&] { return !pp.isVisible(); }));
    EXPECT_EQ(pp.result(), QDialog::Rejected);
}

TEST_F(Preview, PagesKeysZoomAndThumbnails)
{
    TestPreview pp(nullptr, engine, dir.path());
    auto *aZoomPlus = NamedChild<QAction>(&pp, "aZoomPlus");
    auto *aHTML = NamedChild<QAction>(&pp, "aHTML");
    auto *tbPreview = NamedChild<QToolBar>(&pp, "tbPreview");
    open(pp, QStringLiteral("rows"));
    ReportPreview *view = NamedChild<ReportPreview>(&pp, "frxPreview");
    ASSERT_EQ(view->pageCount(), 3);
    // Opening prepares the report once; a second call of the hook would mean that the report was
    // built twice.
    EXPECT_EQ(pp.hookCalls, 1);
    EXPECT_EQ(view->currentPage(), 0);
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);

    gui::press(&pp, Qt::Key_PageDown);
    EXPECT_EQ(view->currentPage(), 1);
    gui::press(&pp, Qt::Key_End);
    EXPECT_EQ(view->currentPage(), 2);
    // At the last page another PageDown stays there, and PageUp on the first page does the same
    // below: page indexes run from 0 to 2 and do not wrap.
    gui::press(&pp, Qt::Key_PageDown);
    EXPECT_EQ(view->currentPage(), 2);
    gui::press(&pp, Qt::Key_Home);
    EXPECT_EQ(view->currentPage(), 0);
    gui::press(&pp, Qt::Key_PageUp);
    EXPECT_EQ(view->currentPage(), 0);

    // Arrows scroll by 100 pixels; Up goes towards the top.
    QScrollBar *v = view->verticalScrollBar();
    gui::press(&pp, Qt::Key_Down);
    EXPECT_EQ(v->value(), 100);
    gui::press(&pp, Qt::Key_Up);
    EXPECT_EQ(v->value(), 0);
    aZoomPlus->trigger();
    aZoomPlus->trigger();
    aZoomPlus->trigger();
    // Three steps of 0.2 from 1.0. The sum is compared with a tolerance because 0.2 has no exact
    // binary form.
    EXPECT_NEAR(view->zoom(), 1.6, 1e-9);
    QScrollBar *h = view->horizontalScrollBar();
    // Right moves by 100 pixels, so the scroll range has to be clearly larger than that, or the
    // value would be cut off at the maximum and the next check would say nothing about the step.
    ASSERT_GT(h->maximum(), 150) << "the page is wider than the window at 160 %";
    gui::press(&pp, Qt::Key_Right);
    EXPECT_EQ(h->value(), 100);
    gui::press(&pp, Qt::Key_Left);
    EXPECT_EQ(h->value(), 0);

    // The keypad's plus and minus zoom by 0.2.
    QTest::keyClick(view->pageArea(), Qt::Key_Minus, Qt::KeypadModifier);
    EXPECT_NEAR(view->zoom(), 1.4, 1e-9);
    QTest::keyClick(view->pageArea(), Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_NEAR(view->zoom(), 1.6, 1e-9);
    NamedChild<QAction>(&pp, "aZoomDefault")->trigger();
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);
    NamedChild<QAction>(&pp, "aZoomPageWidth")->trigger();
    EXPECT_EQ(view->zoomMode(), ReportPreview::ZoomMode::PageWidth);
    EXPECT_EQ(h->maximum(), 0) << "the page fits the width";
    NamedChild<QAction>(&pp, "aZoomPageWhole")->trigger();
    // Pixels per millimetre at the current zoom, with 25.4 mm to the inch. At zoom 1 and 96 dpi
    // this is about 3.78, which makes a 297 mm page about 1122 pixels high; the whole-page zoom
    // must bring that within the page area.
    const double ppm = view->zoom() * view->pageArea()->logicalDpiX() / 25.4;
    EXPECT_LE(297 * ppm, view->pageArea()->height());

    // Thumbnails: one per page; choosing one shows its page.
    QListView *thumbs = view->thumbnails();
    ASSERT_TRUE(thumbs->isVisible());
    ASSERT_EQ(thumbs->model()->rowCount(), 3);
    // Looks at the last page, so that thumbnails drawn for the first pages only would not pass.
    EXPECT_FALSE(thumbs->model()->index(2, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());
    thumbs->setCurrentIndex(thumbs->model()->index(2, 0));
    EXPECT_EQ(view->currentPage(), 2);

    // Every action of the window and its key; HTML is hidden and off; the editor has no button.
    EXPECT_EQ(NamedChild<QAction>(&pp, "aPrn")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    EXPECT_EQ(NamedChild<QAction>(&pp, "aWord")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_W));
    EXPECT_EQ(NamedChild<QAction>(&pp, "aExcel")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_X));
    EXPECT_EQ(NamedChild<QAction>(&pp, "aPDF")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_P));
    EXPECT_FALSE(aHTML->isVisible());
    EXPECT_FALSE(aHTML->isEnabled());
    EXPECT_EQ(NamedChild<QAction>(&pp, "aDesign")->shortcut(),
              QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Return));
    QStringList buttons;
    // Collects the visible buttons in the order of the bar, so the comparison below fixes their
    // order as well as their presence. A hidden action such as aHTML drops out through isVisible.
    for (QAction *place : tbPreview->actions())
        if (place->isVisible() && tbPreview->widgetForAction(place))
            buttons << tbPreview->widgetForAction(place)->objectName();
    EXPECT_EQ(buttons, (QStringList{"bPrn", "bZoomDefault", "bZoomPageWidth", "bZoomPageWhole", "bZoomPlus",
                                    "bZoomMinus", "bWord", "bExcel", "bPDF"}));
}

// The zoom keys as an X server delivers them: its shortcut matching drops the keypad bit, so the
// key press itself reaches the focused part of the window (the page area or the thumbnails,
// which would search by "+"). Sent straight to the widget here, past the shortcut map.
TEST_F(Preview, ZoomKeysWorkWhereverTheFocusIsInTheWindow)
{
    TestPreview pp(nullptr, engine, dir.path());
    auto *aZoomDefault = NamedChild<QAction>(&pp, "aZoomDefault");
    open(pp, QStringLiteral("rows"));
    ReportPreview *view = NamedChild<ReportPreview>(&pp, "frxPreview");
    struct Case {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        double zoom; // 0: page width
    };
    // Each case is a single step from zoom 1.0, hence 1.2 or 0.8. Zero is not a factor but marks
    // Ctrl+0, where the zoom depends on the window's width and the mode is checked instead.
    const Case cases[] = {
        {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, "+", 1.2},
        {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, "-", 0.8},
        {"Ctrl+keypad +", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "", 1.2},
        {"Ctrl++ (Shift held)", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "", 1.2},
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, "", 1.2},
        {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, "", 0.8},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, "", 0},
    };
    QWidget *targets[] = {view->pageArea(), view->thumbnails()};
    for (QWidget *target : targets) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + target->metaObject()->className());
            // Back to 1.0 before each key, otherwise the steps of earlier cases would add up and a
            // page-width zoom would carry over into the next target.
            aZoomDefault->trigger();
            target->setFocus();
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
            // sendEvent handles the key before it returns and does not take ownership, so the
            // event can live on the stack and the zoom can be read straight away.
            QApplication::sendEvent(target, &press);
            if (c.zoom > 0) {
                EXPECT_NEAR(view->zoom(), c.zoom, 1e-9);
            } else {
                EXPECT_EQ(view->zoomMode(), ReportPreview::ZoomMode::PageWidth);
                EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0) << "the page fits the width";
            }
        }
    }
    // The same keys through the window's shortcuts, as the other platforms deliver them.
    aZoomDefault->trigger();
    gui::press(&pp, Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(view->zoom(), 1.2, 1e-9);
    gui::press(&pp, Qt::Key_Minus, Qt::ControlModifier);
    gui::press(&pp, Qt::Key_Minus, Qt::ControlModifier);
    // One step up and two down: 1.2, 1.0, 0.8.
    EXPECT_NEAR(view->zoom(), 0.8, 1e-9);
    gui::press(&pp, Qt::Key_0, Qt::ControlModifier);
    EXPECT_EQ(view->zoomMode(), ReportPreview::ZoomMode::PageWidth);
    // Other keys keep their meaning: a plain digit does not zoom.
    aZoomDefault->trigger();
    // The same key as Ctrl+0 but without Ctrl. If the modifier were ignored, the view would switch
    // to page width and leave 1.0.
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_0, Qt::NoModifier, "0");
    QApplication::sendEvent(view->pageArea(), &digit);
    EXPECT_DOUBLE_EQ(view->zoom(), 1.0);
}

TEST_F(Preview, VariablesAreEmptiedThenFilledAndQuotesArrive)
{
    // Put into the shared engine before any preview exists, as if an earlier report had left it
    // there. Opening "rows" must remove it.
    engine.setVariable(QStringLiteral("STALE_"), QStringLiteral("1"));
    writeTemplate(QStringLiteral("stale"), QStringLiteral("<report><reportTitle height=\"5\"><text width=\"50\" "
                                                          "height=\"5\">[STALE_]</text></reportTitle></report>"));
    {
        // The inner scope destroys this preview before the next one is opened on the same engine.
        TestPreview pp(nullptr, engine, dir.path());
        auto *frxPreview = NamedChild<ReportPreview>(&pp, "frxPreview");
        open(pp, QStringLiteral("rows"));
        ASSERT_EQ(frxPreview->pageCount(), 3);
        const report::Item &title = frxPreview->report()->pages[0].items[0];
        // The title lies outside the data band, and its field shows the first row, N1.
        EXPECT_EQ(title.text, QStringLiteral("Список Д'Артаньян N1"));
    }
    // A variable of an earlier preview is gone: the template's fault shows in the preview.
    TestPreview pp(nullptr, engine, dir.path());
    auto *frxPreview = NamedChild<ReportPreview>(&pp, "frxPreview");
    open(pp, QStringLiteral("stale"));
    EXPECT_EQ(frxPreview->pageCount(), 0);
    EXPECT_TRUE(frxPreview->message().contains(QStringLiteral("stale.fr3, строка 1")));
    EXPECT_TRUE(frxPreview->message().contains(QStringLiteral("Неизвестная переменная STALE_")));
    EXPECT_TRUE(pp.isVisible());
}

TEST_F(Preview, ExportsGoToTempOverwriteAndOpen)
{
    TestPreview pp(nullptr, engine, dir.path());
    open(pp, QStringLiteral("rows"));
    gui::press(&pp, Qt::Key_W, Qt::AltModifier);
    gui::press(&pp, Qt::Key_X, Qt::AltModifier);
    gui::press(&pp, Qt::Key_P, Qt::AltModifier);
    const QString temp = dir.filePath(QStringLiteral("temp"));
    // The files carry fixed names in the temp folder under the program folder, and each path
    // reaches the opener in the order of the keys pressed.
    EXPECT_EQ(opened, (QStringList{temp + "/report.doc", temp + "/report.xlsx", temp + "/report.pdf"}));
    for (const QString &f : opened)
        EXPECT_GT(QFileInfo(f).size(), 0) << f.toStdString();
    // Again: the same files, no question.
    const QDateTime before = QFileInfo(opened[2]).lastModified();
    gui::press(&pp, Qt::Key_P, Qt::AltModifier);
    // The opener is called again for the repeated export, and no dialog answer is queued because
    // overwriting must not ask.
    EXPECT_EQ(opened.size(), 4);
    // Equality is allowed because two quick writes can get the same timestamp on a file system
    // with coarse times.
    EXPECT_GE(QFileInfo(opened[3]).lastModified(), before);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is not installed: scripts/deps.sh test installs poppler-utils";
    QProcess p;
    // The dash makes pdftotext write to standard output, so the text is read without another file.
    p.start(pdftotext, {opened[3], QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Строка N5 на странице 3"))) << text.toStdString();
}

TEST_F(Preview, AFailingExportIsAMessageAndThePreviewStays)
{
    // A file where the temp folder should be: nothing can be written there.
    QFile blocker(dir.filePath(QStringLiteral("temp")));
    // Opening for writing creates the file, which is enough: a folder of the same name can no
    // longer be made.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        EXPECT_EQ(r.kind, DialogService::Request::Message);
        EXPECT_TRUE(r.caption.startsWith(QStringLiteral("Не удалось записать файл"))) << r.caption.toStdString();
    });
    TestPreview pp(nullptr, engine, dir.path());
    open(pp, QStringLiteral("rows"));
    NamedChild<QAction>(&pp, "aPDF")->trigger();
    EXPECT_EQ(script.shown(), 1);
    // The opener must not be called for a file that was not written.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(pp.isVisible());
    EXPECT_EQ(NamedChild<ReportPreview>(&pp, "frxPreview")->pageCount(), 3);
}

TEST_F(Preview, AnExportWithoutAProgramForItsTypeSaysWhereTheFileIs)
{
    // The export itself still succeeds; the opener records the path and then reports that it found
    // no program.
    openerFinds = false;
    // The message shows the path with the platform's own separators, while the opener gets it with
    // forward slashes, so the two checks below compare different forms.
    const QString pdf = QDir::toNativeSeparators(dir.filePath(QStringLiteral("temp/report.pdf")));
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        EXPECT_EQ(r.kind, DialogService::Request::Message);
        EXPECT_EQ(r.caption, "Файл записан: " + pdf + ". Программа для его просмотра не найдена.");
    });
    TestPreview pp(nullptr, engine, dir.path());
    open(pp, QStringLiteral("rows"));
    NamedChild<QAction>(&pp, "aPDF")->trigger();
    EXPECT_EQ(script.shown(), 1);
    EXPECT_EQ(opened, QStringList{dir.filePath(QStringLiteral("temp/report.pdf"))});
    EXPECT_GT(QFileInfo(opened.value(0)).size(), 0);
    EXPECT_TRUE(pp.isVisible());
}

TEST_F(Preview, PrintsThroughThePrintDialogWithTheShownPageAsCurrent)
{
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *dialog = qobject_cast<QPrintDialog *>(r.dialog);
        // A failed assertion here leaves only this handler, not the test; it keeps the lines below
        // from using a null dialog.
        ASSERT_TRUE(dialog) << "not the print dialog";
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
        EXPECT_EQ(dialog->maxPage(), 3);
        // The user chooses "current page" and a PDF file as the printer.
        dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog->printer()->setOutputFileName(pdf);
        dialog->printer()->setPrintRange(QPrinter::CurrentPage);
        // The dialog's outcome is supplied through the request, and printing then goes on with the
        // printer set up above.
        r.result = QDialog::Accepted;
    });
    TestPreview pp(nullptr, engine, dir.path());
    open(pp, QStringLiteral("rows"));
    gui::press(&pp, Qt::Key_PageDown);
    // Index 1 is the page that the template prints as number 2, the one expected in the PDF.
    ASSERT_EQ(NamedChild<ReportPreview>(&pp, "frxPreview")->currentPage(), 1);
    gui::press(&pp, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(script.shown(), 1);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is not installed: scripts/deps.sh test installs poppler-utils";
    QProcess p;
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("на странице 2"))) << text.toStdString();
    // Pages 1 and 3 are ruled out as well, since finding page 2 alone would also hold if the whole
    // report had been printed.
    EXPECT_FALSE(text.contains(QStringLiteral("на странице 1"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("на странице 3"))) << text.toStdString();
}

TEST_F(Preview, CancelledPrintingPrintsNothing)
{
    DialogScript script;
    // Esc answers the print dialog, and the count below confirms that it was really shown before
    // it was cancelled.
    script.press(Qt::Key_Escape);
    TestPreview pp(nullptr, engine, dir.path());
    open(pp, QStringLiteral("rows"));
    NamedChild<QAction>(&pp, "aPrn")->trigger();
    EXPECT_EQ(script.shown(), 1);
    EXPECT_TRUE(pp.isVisible());
}

} // namespace
