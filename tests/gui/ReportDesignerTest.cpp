// The template editor: live preview, where a broken template is broken, saving and the
// question before a broken text replaces a good file, and its way back into the preview.

#include "DialogScript.h"
#include "support/FullDisk.h"
#include "support/GuiHelpers.h"
#include "support/NamedChild.h"

#include "printing/ui/ReportDesigner.h"
#include "printing/ui/ReportPreview.h"
#include "printing/ui/PreviewWindow.h"
#include "report/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{

const char *kGood = "<report>\n"
                    "  <reportTitle height=\"10\">\n"
                    "    <text name=\"tHello\" width=\"100\" height=\"8\">Привет</text>\n"
                    "  </reportTitle>\n"
                    "</report>\n";

// Gives each test its own folder with a fresh copy of the template, so one test's saving cannot
// reach another.
class Designer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("reports")));
        file = dir.filePath(QStringLiteral("reports/hello.fr3"));
        write(QString::fromUtf8(kGood));
    }

    void write(const QString &text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // A file that cannot be opened reads as an empty string, so a lost template fails the
    // comparisons with kGood.
    QString read() const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // Text of the first item on the first page. Each level is checked before the next is used, so
    // it can be polled while there is no report or the page is still empty; it then gives an empty
    // string.
    static QString shownText(const ReportPreview *p)
    {
        return p->report() && !p->report()->pages.empty() && !p->report()->pages[0].items.empty()
                   ? p->report()->pages[0].items[0].text
                   : QString();
    }
    // Replaces the editor's text as typing would, and waits for the check that follows.
    static void edit(ReportDesigner &d, const QString &from, const QString &to)
    {
        // Replaces every occurrence and puts the whole text back through the cursor as an ordinary
        // undoable edit, while setPlainText would clear the undo history. It returns without the
        // check's result: callers wait for that or call Check().
        QString t = NamedChild<QPlainTextEdit>(&d, "mText")->toPlainText();
        t.replace(from, to);
        NamedChild<QPlainTextEdit>(&d, "mText")->selectAll();
        NamedChild<QPlainTextEdit>(&d, "mText")->insertPlainText(t);
    }

    // Designers and previews are locals of the test bodies, so they are gone before the engine and
    // the folder, which QTemporaryDir deletes with its contents.
    QTemporaryDir dir;
    QString file;
    report::Engine engine;
};

TEST_F(Designer, ChangesShowInTheLivePreview)
{
    ReportDesigner d(nullptr, engine, file, read());
    auto *preview = NamedChild<ReportPreview>(&d, "preview");
    ASSERT_TRUE(gui::showActive(d));
    EXPECT_EQ(shownText(preview), QStringLiteral("Привет"));
    EXPECT_EQ(NamedChild<QLabel>(&d, "lStatus")->text(), QStringLiteral("Шаблон без ошибок; страниц: 1"));
    EXPECT_FALSE(d.modified());
    edit(d, QStringLiteral("Привет"), QStringLiteral("Здравствуйте"));
    EXPECT_TRUE(d.modified());
    EXPECT_TRUE(d.windowTitle().endsWith(QStringLiteral("hello.fr3 *"))) << d.windowTitle().toStdString();
    EXPECT_TRUE(gui::waitFor([&] { return shownText(preview) == QStringLiteral("Здравствуйте"); }));
    EXPECT_EQ(read(), QString::fromUtf8(kGood)) << "nothing is written before Save";
}

TEST_F(Designer, ABrokenTemplateShowsWhereItIsBrokenAndKeepsTheLastPreview)
{
    ReportDesigner d(nullptr, engine, file, read());
    auto *lStatus = NamedChild<QLabel>(&d, "lStatus");
    auto *mText = NamedChild<QPlainTextEdit>(&d, "mText");
    ASSERT_TRUE(gui::showActive(d));
    edit(d, QStringLiteral("Привет"), QStringLiteral("Привет [frxNONE.\"X\"]"));
    ASSERT_TRUE(gui::waitFor([&] { return !d.error().isEmpty(); }));
    EXPECT_EQ(d.errorLine(), 3);
    EXPECT_TRUE(lStatus->text().contains(QStringLiteral("hello.fr3, строка 3")));
    EXPECT_TRUE(lStatus->text().contains(QStringLiteral("Неизвестный источник данных frxNONE")));
    ASSERT_EQ(mText->extraSelections().size(), 1);
    EXPECT_EQ(mText->extraSelections()[0].cursor.blockNumber(), 2);
    EXPECT_EQ(shownText(NamedChild<ReportPreview>(&d, "preview")), QStringLiteral("Привет"));

    // Not well-formed XML: the line of the fault as well.
    edit(d, QStringLiteral("</reportTitle>"), QStringLiteral("</reportTitel>"));
    ASSERT_TRUE(gui::waitFor([&] { return d.error().contains(QStringLiteral("поврежден")); }));
    EXPECT_EQ(d.errorLine(), 4);
}

TEST_F(Designer, SavingABrokenTemplateAsksFirst)
{
    ReportDesigner d(nullptr, engine, file, read());
    ASSERT_TRUE(gui::showActive(d));
    // Only the opening tag is renamed; its closing tag stays text, so the two no longer match.
    edit(d, QStringLiteral("<text "), QStringLiteral("<txet "));
    d.Check();
    ASSERT_FALSE(d.error().isEmpty());
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        const QStringList texts = DialogService::describe(*r.dialog);
        EXPECT_TRUE(texts.contains(QStringLiteral("Шаблон содержит ошибку:"))) << texts.join(" | ").toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape); // "Нет"
    });
    gui::press(&d, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(read(), QString::fromUtf8(kGood)) << "the good file stays";
    EXPECT_TRUE(d.modified());

    script.expect(
        [](DialogService::Request &r) { r.dialog->findChild<QPushButton *>(QStringLiteral("bYes"))->click(); });
    // The first save went through Ctrl+S, this one through the action; both must ask. shown()
    // counts over the whole script, hence 2.
    NamedChild<QAction>(&d, "aSave")->trigger();
    EXPECT_EQ(script.shown(), 2);
    EXPECT_TRUE(read().contains(QStringLiteral("<txet "))) << "written after the user said yes";
    EXPECT_FALSE(d.modified());
}

TEST_F(Designer, AGoodTemplateIsSavedWithoutAQuestionAndClosingAsksAboutChanges)
{
    ReportDesigner d(nullptr, engine, file, read());
    ASSERT_TRUE(gui::showActive(d));
    edit(d, QStringLiteral("Привет"), QStringLiteral("Пока"));
    // No DialogScript exists yet, because this save must not open a dialog.
    NamedChild<QAction>(&d, "aSave")->trigger();
    EXPECT_TRUE(read().contains(QStringLiteral("Пока")));
    EXPECT_FALSE(d.modified());

    // A second change after the save, so that the disk and the editor differ when Esc closes the
    // window.
    edit(d, QStringLiteral("Пока"), QStringLiteral("Снова"));
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        const QStringList texts = DialogService::describe(*r.dialog);
        EXPECT_TRUE(texts.contains(QStringLiteral("Шаблон изменен."))) << texts.join(" | ").toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape); // "Нет": close without writing
    });
    gui::press(&d, Qt::Key_Escape);
    EXPECT_EQ(script.shown(), 1);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(read().contains(QStringLiteral("Пока")));
}

// A template that cannot be saved (a full disk): the reason in Russian with the file, the file
// on the disk as it was, nothing beside it, and the editor keeps the changes as not saved.
TEST_F(Designer, ATemplateThatCannotBeSavedStaysAsItWas)
{
    ReportDesigner d(nullptr, engine, file, read());
    ASSERT_TRUE(gui::showActive(d));
    edit(d, QStringLiteral("Привет"), QStringLiteral("Пока"));
    DialogScript script;
    script.expect([this](DialogService::Request &r) {
        const QStringList texts = DialogService::describe(*r.dialog);
        EXPECT_TRUE(texts.contains("Не удалось записать файл " + file + ": нет места на диске"))
            << texts.join(" | ").toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Return);
    });
    {
        // The disk is full only inside this block; the file and the folder are read after it is
        // over.
        const ScopedFullDisk full;
        NamedChild<QAction>(&d, "aSave")->trigger();
    }
    EXPECT_EQ(script.shown(), 1);
    EXPECT_EQ(read(), QString::fromUtf8(kGood));
    EXPECT_EQ(leftovers(dir.filePath(QStringLiteral("reports"))), QStringList{QStringLiteral("hello.fr3")});
    EXPECT_TRUE(d.modified());
}

TEST_F(Designer, TheElementTreeLeadsToTheLine)
{
    ReportDesigner d(nullptr, engine, file, read());
    auto *tvElements = NamedChild<QTreeWidget>(&d, "tvElements");
    auto *mText = NamedChild<QPlainTextEdit>(&d, "mText");
    ASSERT_TRUE(gui::showActive(d));
    ASSERT_EQ(tvElements->topLevelItemCount(), 1);
    QTreeWidgetItem *root = tvElements->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("report"));
    // The tree follows the nesting of the XML: report, then reportTitle, then text. Column 0 has
    // the tag, name and content, column 1 the line counted from 1.
    QTreeWidgetItem *text = root->child(0)->child(0);
    EXPECT_EQ(text->text(0), QStringLiteral("text tHello: Привет"));
    EXPECT_EQ(text->text(1), QStringLiteral("3"));
    emit tvElements->itemActivated(text, 0);
    EXPECT_EQ(mText->textCursor().blockNumber(), 2);

    // From the keyboard: Tab leaves the text for the preview, Shift+Tab comes back and goes on
    // to the tree, where Enter on an element leads to its line again.
    ASSERT_EQ(QApplication::focusWidget(), mText);
    // Tab has to move the focus here, though a QPlainTextEdit by default takes it as a character;
    // comparing the text with the file below shows that none was typed.
    gui::press(&d, Qt::Key_Tab);
    // Focus may land on the preview itself or on a widget inside it; both count.
    EXPECT_TRUE(NamedChild<ReportPreview>(&d, "preview")->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == NamedChild<ReportPreview>(&d, "preview"));
    gui::press(&d, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), mText);
    EXPECT_EQ(mText->toPlainText(), read());
    gui::press(&d, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), tvElements);
    // The activation above left the cursor on the element's line, so it is moved away first;
    // otherwise the last check would pass without Enter doing anything.
    mText->moveCursor(QTextCursor::Start);
    tvElements->setCurrentItem(text);
    gui::press(&d, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), mText);
    EXPECT_EQ(mText->textCursor().blockNumber(), 2);
}

TEST_F(Designer, OpensFromThePreviewAndItsChangesShowThereAtOnce)
{
    PreviewWindow pp(nullptr, engine, dir.path());
    // Resolves to reports/hello.fr3 under the folder given above, the file SetUp wrote.
    pp.TemplateName = QStringLiteral("hello");
    ASSERT_TRUE(gui::showActive(pp));
    ASSERT_TRUE(gui::waitFor([&] { return NamedChild<ReportPreview>(&pp, "frxPreview")->pageCount() == 1; }));
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        auto *d = qobject_cast<ReportDesigner *>(r.dialog);
        auto *mText = NamedChild<QPlainTextEdit>(d, "mText");
        ASSERT_TRUE(d) << "not the designer";
        QString t = mText->toPlainText();
        mText->setPlainText(t.replace(QStringLiteral("Привет"), QStringLiteral("Изменено")));
        // Checks at once instead of waiting for the delayed one, so the result exists before the
        // handler ends.
        d->Check();
    });
    gui::press(&pp, Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(script.shown(), 1);
    EXPECT_EQ(shownText(NamedChild<ReportPreview>(&pp, "frxPreview")), QStringLiteral("Изменено"));
    EXPECT_EQ(read(), QString::fromUtf8(kGood)) << "saving belongs to the designer";
}

TEST_F(Designer, ANewTemplateStartsOnA4WithTenMillimetreMargins)
{
    const QString text = ReportDesigner::newTemplate(QStringLiteral("p_new"));
    // Read back through the parser, so the checks are on the resulting page and font, not on the
    // wording of the XML.
    const report::Template t = report::Template::fromXml(text.toUtf8());
    EXPECT_DOUBLE_EQ(t.page.width, 210);
    EXPECT_DOUBLE_EQ(t.page.marginLeft, 10);
    EXPECT_EQ(t.font.family, QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(t.font.size, 10);
}

} // namespace
