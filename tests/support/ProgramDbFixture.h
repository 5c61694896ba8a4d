#pragma once

// The fixture of every test that works on the program's own database: a program folder with a
// fresh copy of the database (made by the program's creation scripts), the data module
// connected to it and the program's datasets, and a few ways to put rows in.

#include "app/AppData.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "support/ProgramFolder.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

class ProgramDbFixture : public ::testing::Test
{
protected:
    ProgramFolder pf;
    AppData dm{pf.path()};
    ProgramDatasets data{&dm.db()};

    void SetUp() override
    {
        const AppData::ConnectResult r = dm.ConnectDb();
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
    }

    // The first column of the first row, through the data module's connection.
    QVariant query(const QString &sql) { return dm.db().queryValue(sql); }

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
