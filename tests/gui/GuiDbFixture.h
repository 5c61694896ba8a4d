#pragma once

// A widget test with a real database: a program folder with a fresh database, the data
// module connected to it and the program's datasets.

#include "app/vesk_dm_u.h"
#include "data/dm_u.h"
#include "fbapi/FbConnection.h"
#include "support/ProgramFolder.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

class GuiDbFixture : public ::testing::Test
{
protected:
    ProgramFolder pf;
    Tvesk_dm dm{pf.path()};
    TDm data{&dm.db()};

    void SetUp() override { ASSERT_TRUE(dm.ConnectDb().ok()); }

    void addClient(const QString &code, const QString &name = QStringLiteral("Клиент"))
    {
        dm.db().execute(QStringLiteral("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), :K, :N)"),
                        {{"K", code}, {"N", name}});
    }
    // A payment order of `client`: the client cannot be deleted while it exists.
    void addDocumentOf(const QString &client)
    {
        dm.db().execute(QStringLiteral("insert into RADUR (NMR, OPER, DAT_R, DATA, KLIEN, SUMMA) "
                                       "values (gen_id(entity_id, 1), 'kp', :D, :D, :K, 1)"),
                        {{"D", QDate(2015, 10, 5)}, {"K", client}});
    }
    // Every client, in the order of the book.
    Dataset &openClients()
    {
        Dataset &k = data.qS_KLIEN;
        k.setParam("STS_", QVariant());
        k.open();
        return k;
    }
};

#include <QTest>
#include <QWidget>

// Types `text` into `widget` one character at a time; unlike QTest::keyClicks it also takes
// letters that have no key code of their own (Cyrillic).
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        const Qt::Key key =
            ch.unicode() < 128 && ch.isLetterOrNumber() ? Qt::Key(ch.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(ch), Qt::NoModifier);
    }
}
