/*
 * Drives the windows for archive copies and for clearing data by keys and mouse, and checks the
 * dialogs, the list rows, the files on disk and the database counts. A DialogScript holds the
 * reactions to the coming dialogs in order. They must be queued before the key press that opens
 * the dialogs, because the press returns only after those dialogs have been dealt with.
 * script.shown() counts over the whole life of a script, so its expected values add up from step
 * to step.
 */
#include "ServiceUiFixture.h"

#include "uikit/controls/CaptionedEdit.h"
#include "common/FileMessages.h"
#include "service/ArchiveCopies.h"
#include "service/ui/ArchiveCard.h"
#include "service/ui/ArchiveWindow.h"
#include "service/ui/ClearDataWindow.h"
#include "service/BackupCopies.h"
#include "common/SafeFileCopy.h"
#include "support/NamedChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>

#include <cerrno>

using namespace service_ui;

namespace
{

// Text of the first column, row by row; a row without a cell gives an empty string. An empty
// archive folder shows one blank row, so the tests expect {""} for it and not an empty list.
QStringList rows(ServiceListWindow &fm)
{
    QStringList out;
    auto *g = NamedChild<QTableWidget>(&fm, "g");
    for (int r = 0; g && r < g->rowCount(); ++r)
        out << (g->item(r, 0) ? g->item(r, 0)->text() : QString());
    return out;
}

class ArchiveUiTest : public ServiceUiTest
{
protected:
    void SetUp() override
    {
        ServiceUiTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(pf.filePath("archive")));
        ASSERT_TRUE(QDir().mkpath(pf.filePath("backup")));
        QFile exe(pf.filePath("radur"));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("#!/bin/sh\n");
        exe.close();
        // Adds the owner's execute right to the permissions the new file already has.
        exe.setPermissions(exe.permissions() | QFile::ExeOwner);
    }
};

} // namespace

TEST_F(ArchiveUiTest, CreateRefusesARepeatedNameAndDeletes)
{
    // Taken before the window opens, to be compared with the name the card proposes.
    const QString name = ArchiveCopies(main->appData()).ProposedName();
    ArchiveWindow fm(main->context(), *main);
    EXPECT_EQ(fm.windowTitle(), "  Архивные копии программы");
    ASSERT_TRUE(gui::showActive(fm));
    NamedChild<QTableWidget>(&fm, "g")->setFocus();
    EXPECT_EQ(rows(fm), QStringList({""}));

    DialogScript script;
    script
        .expect([&](DialogService::Request &request) {
            auto *c = qobject_cast<ArchiveCard *>(request.dialog);
            // ASSERT_ leaves just this lambda, not the test, which goes on after the key press.
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(NamedChild<QLabel>(c, "lTitle")->text(), "Создать архивную копию программы");
            EXPECT_EQ(NamedChild<CaptionedEdit>(c, "eArchDir")->text(), name);
            EXPECT_EQ(NamedChild<QPushButton>(c, "bSave")->text(), "Создать");
            EXPECT_EQ(c->focusWidget(), NamedChild<QPushButton>(c, "bCancel"));
            // The focus is on "Отмена", so the copy is started with Ctrl+Enter, not with Enter
            // alone.
            gui::press(c, Qt::Key_Return, Qt::ControlModifier);
        })
        .expect(message("dlgClose", "Архивная копия программы создана", name));
    activate(&fm);
    gui::press(&fm, Qt::Key_Insert);
    // Two dialogs so far: the card and the message that the copy was made.
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(rows(fm), QStringList({name}));
    EXPECT_TRUE(QFileInfo(pf.filePath("archive/" + name + "/data/radur.fdb")).isFile());
    expectWorking();

    // The same name again: "Повтор", the card stays open for another name.
    script
        .expect([&](DialogService::Request &request) {
            auto *c = qobject_cast<ArchiveCard *>(request.dialog);
            ASSERT_NE(c, nullptr);
            // The "Повтор" message opens and is answered inside this key press, by the reaction
            // queued after this one. When the press returns, the card must still be there, and Esc
            // then closes it.
            gui::press(c, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(c->isVisible());
            activate(c);
            DialogScript::pressOn(*c, Qt::Key_Escape);
        })
        .expect(message("dlgCancel", "Повтор"));
    activate(&fm);
    gui::press(&fm, Qt::Key_Insert);
    EXPECT_EQ(script.shown(), 4);

    // Enter asks before starting; "Нет" starts nothing.
    script.expect(question("", "Открыть архивную копию программы", "", false));
    activate(&fm);
    gui::press(&fm, Qt::Key_Return);
    // Del deletes the copy with its folders.
    script.expect(question("", "Удалить архивную копию программы", "", true));
    activate(&fm);
    gui::press(&fm, Qt::Key_Delete);
    // Four dialogs from the two Ins presses, and one question each for Enter and Del.
    EXPECT_EQ(script.shown(), 6);
    EXPECT_EQ(rows(fm), QStringList({""}));
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("archive/" + name)));
}

TEST_F(ArchiveUiTest, FailedCopyIsReportedAndRemoved)
{
    // A report template that cannot be read (a link to nothing) fails the copy.
    ASSERT_TRUE(QDir().mkpath(pf.filePath("reports")));
    // The first argument is the target: broken.fr3 points to gone.fr3, which is never created, so
    // the link is listed in the folder but cannot be opened.
    ASSERT_TRUE(QFile::link(pf.filePath("reports/gone.fr3"), pf.filePath("reports/broken.fr3")));
    ArchiveWindow fm(main->context(), *main);
    ASSERT_TRUE(gui::showActive(fm));
    NamedChild<QTableWidget>(&fm, "g")->setFocus();
    ScopedFileMessages fileMessages; // what the program shows in its plain message box
    DialogScript script;
    script
        .expect(
            [](DialogService::Request &request) { gui::press(request.dialog, Qt::Key_Return, Qt::ControlModifier); })
        .expect(message("dlgError", "Архивная копия программы НЕ создана"));
    activate(&fm);
    gui::press(&fm, Qt::Key_Insert);
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(fileMessages.messages(), QStringList({"Ошибка при копировании файла broken.fr3."}));
    // The blank row shows that no half-made copy is left in the list.
    EXPECT_EQ(rows(fm), QStringList({""}));
    expectWorking();
}

namespace
{

// Starts each test with one client and one document, so the counts afterwards tell which of the
// two a deletion reached.
class ClearUiTest : public ServiceUiTest
{
protected:
    void SetUp() override
    {
        ServiceUiTest::SetUp();
        // The document below names K1 in KLIEN, so the client goes in first.
        addClient("K1");
        main->appData().db().execute("insert into RADUR (NMR, OPER, DAT_R, DATA, KLIEN, SUMMA) values "
                                     "(gen_id(entity_id, 1), 'kp', '2015-10-05', '2015-10-05', 'K1', 1)");
    }
    int documents() { return query("select count(*) from RADUR").toInt(); }
};

} // namespace

TEST_F(ClearUiTest, DocumentsOnlyAfterTheQuestion)
{
    ClearDataWindow fm(main->context(), *main);
    EXPECT_EQ(fm.windowTitle(), "  Удаление данных");
    // Just the first two rows are compared; the test says nothing about rows after them.
    EXPECT_EQ(rows(fm).mid(0, 2), QStringList({"   Документы", "   Полностью"}));
    EXPECT_EQ(fm.SelectedRow(), 0);
    ASSERT_TRUE(gui::showActive(fm));
    NamedChild<QTableWidget>(&fm, "g")->setFocus();

    DialogScript script;
    // "Нет" changes nothing.
    script.expect(question("Внимание!!!", "Все документы будут удалены.", "Удалить документы", false));
    activate(&fm);
    gui::press(&fm, Qt::Key_Return);
    EXPECT_EQ(documents(), 1);

    // Opens the document list in the main window, so that its closing by the deletion can be
    // checked at the end.
    main->RunMenuItem(MainWindow::TopDocuments, 10);
    ASSERT_NE(main->ChildWindow(), nullptr);
    // The data are kept as a backup copy first, named in the message.
    const QString safety = BackupCopies(main->appData()).ProposedName() + "_до_удаления.fdb";
    script.expect(question("Внимание!!!", "Все документы будут удалены.", "Удалить документы", true))
        .expect([&](DialogService::Request &request) {
            MessageDialog *dlg = messageDialog(request);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->objectName(), "dlgClose");
            EXPECT_EQ(NamedChild<QLabel>(dlg, "lText2")->text(), "Все документы удалены");
            EXPECT_EQ(NamedChild<QLabel>(dlg, "lText3")->text(), "Прежние данные: " + safety);
            DialogScript::pressOn(*dlg, Qt::Key_Escape);
        });
    activate(&fm);
    gui::press(&fm, Qt::Key_Return);
    // One question answered "Нет", then the question answered "Да" and the closing message.
    EXPECT_EQ(script.shown(), 3);
    EXPECT_EQ(documents(), 0);
    // The first row removes documents only; the client stays.
    EXPECT_EQ(clients(), 1);
    EXPECT_TRUE(QFileInfo(pf.filePath("backup/" + safety)).isFile());
    expectWorking();
    // The document list was closed and is not reopened; the window stays open.
    EXPECT_EQ(main->ChildWindow(), nullptr);
    EXPECT_TRUE(fm.isVisible());
}

TEST_F(ClearUiTest, DoubleClickOnTheSecondRowClearsTheBooksToo)
{
    ClearDataWindow fm(main->context(), *main);
    auto *g = NamedChild<QTableWidget>(&fm, "g");
    ASSERT_TRUE(g);
    ASSERT_TRUE(gui::showActive(fm));
    DialogScript script;
    script.expect(question("Внимание!!!", "Все документы и справочники будут удалены.", "Удалить полностью", true))
        .expect(message("dlgClose", "", "Все документы и справочники удалены"));
    g->selectRow(1);
    // visualRect gives viewport coordinates, so the mouse events below go to the viewport and not
    // to the table itself.
    const QRect cell = g->visualRect(g->model()->index(1, 0));
    // A double click as the mouse gives it: a press and release, then the second press.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // Exactly one question and one message: the single click before the double click must not
    // start a deletion of its own.
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(documents(), 0);
    EXPECT_EQ(clients(), 0);
}

// Without the safety copy (the disk is full) nothing is deleted and the user is told why.
TEST_F(ClearUiTest, NothingDeletedWhenTheSafetyCopyFails)
{
    ClearDataWindow fm(main->context(), *main);
    auto *g = NamedChild<QTableWidget>(&fm, "g");
    ASSERT_TRUE(g);
    ASSERT_TRUE(gui::showActive(fm));
    g->setFocus();
    DialogScript script;
    script.expect(question("Внимание!!!", "Все документы и справочники будут удалены.", "Удалить полностью", true))
        .expect([](DialogService::Request &request) {
            MessageDialog *dlg = messageDialog(request);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->objectName(), "dlgError");
            // The two labels are joined, so the check does not depend on where the message is
            // divided between them.
            const QString text = NamedChild<QLabel>(dlg, "lText1")->text() + NamedChild<QLabel>(dlg, "lText2")->text();
            EXPECT_TRUE(text.startsWith("Резервная копия текущих данных НЕ создана, данные не удалены: "))
                << text.toStdString();
            EXPECT_TRUE(text.contains("нет места на диске")) << text.toStdString();
            DialogScript::pressOn(*dlg, Qt::Key_Escape);
        });
    g->selectRow(1);
    {
        // The fault lets the copy begin and reports a full disk once bytes have been written, so
        // it fails midway rather than at the start. The block ends the fault before the checks
        // that follow.
        ScopedCopyFault full([](qint64 written) { return written > 0 ? ENOSPC : 0; });
        activate(&fm);
        gui::press(&fm, Qt::Key_Return);
    }
    EXPECT_EQ(script.shown(), 2);
    // Both counts are checked because the second row would have removed the client as well as the
    // document.
    EXPECT_EQ(documents(), 1);
    EXPECT_EQ(clients(), 1);
    expectWorking();
}
