// The report card and the Reports menu on the demo database: which controls each report asks
// for, the proposed period, "Применить" with the report in its preview, and the previews hooked
// to the document list's and the card's "Печать".

#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/NamedChild.h"
#include "support/ProgramFolder.h"

#include "main/MainWindow.h"
#include "uikit/controls/FieldCheckBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "data/DatabaseCreator.h"
#include "documents/ui/DocumentActions.h"
#include "fbapi/FbConnection.h"
#include "printing/ReportCatalog.h"
#include "printing/ui/ReportPreview.h"
#include "printing/ui/ReportParamsCard.h"
#include "printing/ui/ReportsPreview.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

// Runs the report parameter card against a freshly loaded demo database and a shown main window.
// Some checks build the card directly and read its controls; the others go through
// ReportParamsCard::Execute, where handlers queued in a DialogScript act on the dialogs as they
// appear. The queue has to be filled first, because Execute returns only after its dialogs are
// done. The period is shared through the main window: an applied card leaves its dates there, and
// the next card proposes them.
class ReportCard : public ::testing::Test
{
protected:
    // Declared before the window and so destroyed after it: the folder outlives the window that
    // works on its database.
    ProgramFolder pf;
    std::unique_ptr<MainWindow> main;

    void SetUp() override
    {
        FbConnectParams p;
        p.database = pf.dbPath();
        p.embedded = true;
        DatabaseCreator::loadDemo(p);
        QDir().mkpath(pf.filePath(QStringLiteral("reports")));
        // The folder is made first because QFile::copy creates none. A failed copy ends SetUp, and
        // gtest then skips the test body.
        for (const QFileInfo &f : QDir(QStringLiteral(RADUR_SOURCE_DIR "/reports")).entryInfoList({"*.fr3"}))
            ASSERT_TRUE(QFile::copy(f.filePath(), pf.filePath(QStringLiteral("reports/") + f.fileName())));
        main = std::make_unique<MainWindow>(pf.path());
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(gui::waitFor([&] { return main->FirstActivationDone(); }));
        gui::flushEvents();
    }
    void TearDown() override { gui::closePopups(); }
};

TEST_F(ReportCard, EachReportAsksForItsOwnParameters)
{
    // No card here is applied, so no iteration changes the period and every report sees the same
    // proposed dates.
    for (const ReportInfo &info : ReportCatalog()) {
        ReportParamsCard card(main->context(), info.id, main.get());
        auto *cSTS = NamedChild<FieldCheckBox>(&card, "cSTS");
        EXPECT_EQ(card.windowTitle(), info.cardTitle) << info.id.toStdString();
        EXPECT_EQ(card.ButtonFlags, CardBase::bfApply);
        // The card is never shown, so isVisible() would be false for every control; isHidden() is
        // true only for those switched off for this report.
        EXPECT_EQ(!NamedChild<CaptionedEdit>(&card, "eKLIEN")->isHidden(), info.clientFilters) << info.id.toStdString();
        EXPECT_EQ(!NamedChild<CaptionedEdit>(&card, "eSCHET")->isHidden(), info.clientFilters) << info.id.toStdString();
        EXPECT_EQ(!cSTS->isHidden(), info.id == QLatin1String("pr_oboro")) << info.id.toStdString();
        if (!cSTS->isHidden()) {
            EXPECT_TRUE(cSTS->isChecked());
            EXPECT_EQ(cSTS->text(), QStringLiteral("Показать субсчета"));
        }
        // The first report of a run proposes the latest document date as both ends.
        EXPECT_EQ(NamedChild<CaptionedDateEdit>(&card, "dDF")->value(), QVariant(QDate(2015, 9, 30)));
        EXPECT_EQ(NamedChild<CaptionedDateEdit>(&card, "dDT")->value(), QVariant(QDate(2015, 9, 30)));
        EXPECT_TRUE(main->HasMenuHandler(MainWindow::TopReports, info.menuId));
    }
    EXPECT_TRUE(HasDocumentActionHandler(DocumentAction::PrintList));
    EXPECT_TRUE(HasDocumentActionHandler(DocumentAction::PrintDocument));
}

TEST_F(ReportCard, ApplyShowsTheReportAndKeepsThePeriod)
{
    DialogScript script;
    // Handlers run in the order they are queued: the card first, the preview second. An ASSERT in
    // a handler leaves only that handler, so the checks after Execute still run.
    script.expect([](DialogService::Request &r) {
        auto *card = qobject_cast<ReportParamsCard *>(r.dialog);
        ASSERT_TRUE(card) << "not the report card";
        auto *dDF = NamedChild<CaptionedDateEdit>(card, "dDF");
        EXPECT_EQ(card->ReportId(), QStringLiteral("pr_dat_k"));
        EXPECT_EQ(card->focusWidget(), dDF);
        dDF->setValue(QDate(2015, 8, 1));
        NamedChild<CaptionedDateEdit>(card, "dDT")->setValue(QDate(2015, 8, 31));
        gui::press(card, Qt::Key_Return, Qt::ControlModifier);
    });
    script.expect([](DialogService::Request &r) {
        auto *pp = qobject_cast<ReportsPreview *>(r.dialog);
        ASSERT_TRUE(pp) << "not the report preview";
        auto *frxPreview = NamedChild<ReportPreview>(pp, "frxPreview");
        EXPECT_EQ(pp->TemplateName, QStringLiteral("pr_dat_k"));
        // Waiting for pages or a message ends the wait on a failed report too, and the next line
        // then prints its reason. With no message there is at least one page, so pages[0] below
        // exists.
        ASSERT_TRUE(gui::waitFor([&] { return frxPreview->pageCount() > 0 || !frxPreview->message().isEmpty(); }));
        ASSERT_TRUE(frxPreview->message().isEmpty()) << frxPreview->message().toStdString();
        QStringList texts;
        for (const report::Item &it : frxPreview->report()->pages[0].items)
            texts << it.text;
        EXPECT_TRUE(texts.contains(QStringLiteral("по кредиту за период с 01.08.2015 по 31.08.2015")))
            << texts.join(" | ").toStdString();
        // The handler left client and account untouched, so the filter line has no values between
        // its slashes.
        EXPECT_TRUE(texts.contains(QStringLiteral("Отбор (клиент, корр. счет): / , /")));
    });
    // 32 selects pr_dat_k, as the first handler checks through ReportId().
    EXPECT_EQ(ReportParamsCard::Execute(main->context(), *main, 32), int(CardBase::mrOk));
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(main->PeriodStart(), QVariant(QDate(2015, 8, 1)));
    EXPECT_EQ(main->PeriodEnd(), QVariant(QDate(2015, 8, 31)));

    // The next card proposes that period.
    ReportParamsCard next(main->context(), QStringLiteral("pr_opera"), main.get());
    // This card is for pr_opera, not for the report just applied, so the period is shared between
    // reports.
    EXPECT_EQ(NamedChild<CaptionedDateEdit>(&next, "dDF")->value(), QVariant(QDate(2015, 8, 1)));
    EXPECT_EQ(NamedChild<CaptionedDateEdit>(&next, "dDT")->value(), QVariant(QDate(2015, 8, 31)));
}

// A start after the end would give an empty report without a word: the card says why, stays
// open with the start date focused, and neither runs the report nor keeps the period.
TEST_F(ReportCard, APeriodThatEndsBeforeItStartsIsRefused)
{
    DialogScript script;
    script.expect([&script](DialogService::Request &r) {
        auto *card = qobject_cast<ReportParamsCard *>(r.dialog);
        ASSERT_TRUE(card) << "not the report card";
        auto *dDF = NamedChild<CaptionedDateEdit>(card, "dDF");
        auto *dDT = NamedChild<CaptionedDateEdit>(card, "dDT");
        dDF->setValue(QDate(2015, 9, 1));
        dDT->setValue(QDate(2015, 8, 31));
        // Focus is moved to the end date, so finding it on dDF afterwards proves that the refusal
        // put it there.
        dDT->setFocus();
        // Queued here because the message opens while the card's handler is still running, inside
        // the key press below.
        script.expect([](DialogService::Request &m) {
            EXPECT_EQ(m.kind, DialogService::Request::Message);
            EXPECT_EQ(m.caption, QStringLiteral("Начало периода (01.09.2015) позже его конца (31.08.2015)"));
            DialogScript::pressOn(*m.dialog, Qt::Key_Escape);
        });
        gui::press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(card->isVisible()) << "the card stays open";
        EXPECT_EQ(card->focusWidget(), dDF);
        EXPECT_EQ(script.shown(), 2) << "no preview";
        // The refused card is still open, and Execute would not return until it closes.
        gui::press(card, Qt::Key_Escape);
    });
    EXPECT_NE(ReportParamsCard::Execute(main->context(), *main, 10), int(CardBase::mrOk));
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(main->PeriodStart(), QVariant(QDate(2015, 9, 30))) << "the proposed period stays";
    EXPECT_EQ(main->PeriodEnd(), QVariant(QDate(2015, 9, 30)));
}

TEST_F(ReportCard, EscClosesWithoutAReport)
{
    DialogScript script;
    script.press(Qt::Key_Escape);
    EXPECT_NE(ReportParamsCard::Execute(main->context(), *main, 10), int(CardBase::mrOk));
    // One dialog means the card alone: neither a preview nor a question followed.
    EXPECT_EQ(script.shown(), 1);
}

} // namespace
