#pragma once

// The document list on a real database in a window of its own, with the working date fixed,
// and the answers the tests give to the windows it opens: the operation chooser, the books, the
// questions and the messages.

#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/NamedChild.h"
#include "support/ProgramDbFixture.h"

#include "app/AppContext.h"
#include "documents/ui/DocumentListWindow.h"
#include "ground/Value.h"
#include "uikit/ListGrid.h"
#include "uikit/MessageDialog.h"
#include "uikit/ErrorDialog.h"
#include "refbooks/ui/OperationChooser.h"
#include "refbooks/ui/RefBookList.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using gui::typeText;

inline const QDate kWorkDate(2015, 10, 20);

// A key on the focused widget of `window` (the window itself when nothing has the focus).
inline void pressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // A dialog opened from this one and closed again does not give the activation back on the
    // offscreen platform; the window's shortcuts need it.
    if (QApplication::activeWindow() != window->window()) {
        QWidget *focus = window->window()->focusWidget();
        EXPECT_TRUE(gui::showActive(*window->window()));
        if (focus)
            focus->setFocus();
    }
    gui::press(window, key, mods);
}

inline QString dialogTexts(const DialogService::Request &r)
{
    return DialogService::describe(*r.dialog).join(" | ");
}

// The operation chooser: the row of `code` chosen with Enter; an empty code leaves with Esc.
inline DialogScript::Answer chooseOperation(const QString &code)
{
    return [code](DialogService::Request &r) {
        auto *chooser = qobject_cast<OperationChooser *>(r.dialog);
        ASSERT_NE(chooser, nullptr) << dialogTexts(r).toStdString();
        if (code.isEmpty()) {
            DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
            return;
        }
        const int row = QStringList{"", "kp", "kt", "", "dt", "dp"}.indexOf(code);
        NamedChild<QListWidget>(chooser, "g")->setCurrentRow(row);
        DialogScript::pressOn(*r.dialog, Qt::Key_Return);
    };
}

// A book in pick mode: the row whose `field` is `value` chosen with Enter; an empty value
// leaves with Esc.
inline DialogScript::Answer pickFromBook(const QString &objectName, const QString &field = QString(),
                                         const QVariant &value = QVariant())
{
    return [=](DialogService::Request &r) {
        auto *list = qobject_cast<RefBookList *>(r.dialog);
        ASSERT_NE(list, nullptr) << dialogTexts(r).toStdString();
        EXPECT_EQ(list->objectName(), objectName);
        EXPECT_NE(list->Mode, 0) << "a card opens its books to choose";
        if (field.isEmpty()) {
            DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
            return;
        }
        ASSERT_TRUE(list->DataSet->locate(field, value)) << value.toString().toStdString();
        NamedChild<ListGrid>(list, "g")->setFocus();
        DialogScript::pressOn(*r.dialog, Qt::Key_Return);
    };
}

// A message dialog (question, refusal, information) whose texts contain `text`, answered "Да"
// when `yes`, otherwise closed with Esc.
inline DialogScript::Answer message(const QString &text, bool yes = false)
{
    return [=](DialogService::Request &r) {
        EXPECT_TRUE(dialogTexts(r).contains(text)) << dialogTexts(r).toStdString();
        auto *d = qobject_cast<MessageDialog *>(r.dialog);
        auto *yesButton = yes && d ? d->findChild<QPushButton *>("bYes") : nullptr;
        if (yesButton)
            yesButton->click();
        else
            DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    };
}

class DocumentsUi : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        addClient("K1", "Ромашка");
        addClient("K2", "Лютик");
        dm.db().execute("update S_KLIEN set PLATE = 'ООО ' || NAMEP");
        dm.db().execute("update S_OFFIC set NAMEP = 'Организация', PLATE = 'ООО Организация', INN = '7707083893'");
        data.qS_OFFIC.open();
        app.SetWorkDate(kWorkDate);
    }
    void TearDown() override
    {
        list.reset();
        host.reset();
    }

    // A document inserted with SQL.
    int addDoc(const QString &oper, const QDate &datR, const QString &doku, qint64 kopecks,
               const QVariantMap &more = {})
    {
        const int key = dm.NewKey();
        QVariantMap p{{"NMR", key},   {"OPER", oper}, {"DAT_R", datR},
                      {"DATA", datR}, {"DOKU", doku}, {"SUMMA", value::of(Money(kopecks))}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            p.insert(it.key(), it.value());
        const QStringList cols = p.keys();
        QStringList params;
        for (const QString &c : cols)
            params << ":" + c;
        dm.db().execute("insert into RADUR (" + cols.join(", ") + ") values (" + params.join(", ") + ")", p);
        return key;
    }
    QVariant db(const QString &sql, const QVariantMap &p = {}) { return dm.db().queryValue(sql, p); }
    int documentCount() { return db("select count(*) from RADUR").toInt(); }

    // The list in a window of its own, active, with the grid focused.
    DocumentListWindow &openList()
    {
        host = std::make_unique<QWidget>();
        host->resize(1000, 600);
        auto *layout = new QVBoxLayout(host.get());
        layout->setContentsMargins(0, 0, 0, 0);
        list = std::make_unique<DocumentListWindow>(host.get(), app);
        layout->addWidget(list.get());
        EXPECT_TRUE(gui::showActive(*host));
        grid()->setFocus();
        return *list;
    }
    Dataset &q() { return data.qRADUR; }
    // The list's grid.
    ListGrid *grid() { return NamedChild<ListGrid>(list.get(), "g"); }
    // A key on the list's grid.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A closed dialog does not give the activation back on the offscreen platform.
        if (QApplication::activeWindow() != host.get()) {
            EXPECT_TRUE(gui::showActive(*host));
        }
        grid()->setFocus();
        QTest::keyClick(grid(), k, mods);
    }
    QStringList listed(const QString &field = "DOKU")
    {
        QStringList out;
        for (int i = 0; i < q().recordCount(); ++i)
            out << q().valueAt(i, q().fieldIndex(field)).toString();
        return out;
    }

    // The context the list and its cards work in: the working date is kWorkDate.
    AppContext app{dm, data};
    std::unique_ptr<QWidget> host;
    std::unique_ptr<DocumentListWindow> list;
};
