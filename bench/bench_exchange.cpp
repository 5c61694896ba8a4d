// The bank exchange on a large database, each figure beside its floor measured in the same run:
//
//  - the import of a statement of 20 000 sections against 2 000 clients and 50 000 documents,
//    beside isql-fb inserting the same 20 000 rows into BANKB;
//  - the client-bank export of 10 000 payment orders (the list's rows opened and written),
//    beside isql-fb fetching the same rows of RADUR_SEL;
//  - the ledger DBF of 100 000 documents, beside isql-fb fetching the same rows.
//
// Goal: each at most 1.5 times its floor.
//
//   bench_exchange [SECTIONS] [CLIENTS] [DOCUMENTS]

#include "BenchData.h"

#include "data/DatabaseCreator.h"
#include "data/ProgramDatasets.h"
#include "exchange/ClientBankExport.h"
#include "exchange/LedgerDbf.h"
#include "exchange/StatementImport.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"
#include "ground/CodePages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

const QString kOurInn = QStringLiteral("7721538648");
const QString kOurAccount = QStringLiteral("40702810500000012345");

QString clientInn(int i)
{
    return QStringLiteral("66%1").arg(i, 8, 10, QLatin1Char('0'));
}

QString clientAccount(int i)
{
    return QStringLiteral("407028109%1").arg(i, 11, 10, QLatin1Char('0'));
}

// 2 000 clients; `documents` book entries, 250 a day from 1 January 2015, four in five of them
// payment orders, the rest statement entries received.
void fill(FbConnection &db, int clients, int documents, int first)
{
    if (first == 0) {
        db.execute(QStringLiteral("update S_OFFIC set INN = :I, R_SCH = :R, PLATE = 'ООО \"Ромашка\"', KPP = "
                                  "'772101001', RADUR = 'ПАО Банк', BIK = '044525987', K_SCH = '30101810900000000987'"),
                   {{QStringLiteral("I"), kOurInn}, {QStringLiteral("R"), kOurAccount}});
        db.executeImmediate(
            QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                           "insert into S_KLIEN (NMR, KLIEN, NAMEP, PLATE, INN, KPP, R_SCH, RADUR, BIK, K_SCH) values ("
                           "gen_id(entity_id, 1), 'K' || :i, 'Клиент ' || :i, "
                           "'Общество с ограниченной ответственностью Клиент ' || :i, "
                           "'66' || lpad(:i, 8, '0'), '667101001', '407028109' || lpad(:i, 11, '0'), 'ОАО Банк', "
                           "'046577321', '30101810400000000321'); i = i + 1; end end")
                .arg(clients));
    }
    db.executeImmediate(
        QStringLiteral("execute block as declare i integer = %3; begin while (i < %1) do begin "
                       "insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, NAZNA, NDS, STS, OCHER, UIN) "
                       "values (gen_id(entity_id, 1), iif(mod(:i, 5) = 4, 'dt', 'kp'), "
                       "dateadd(:i / 250 day to date '2015-01-01'), 'K' || mod(:i, %2), "
                       "dateadd(:i / 250 day to date '2015-01-01'), mod(:i, 100000) + 1, mod(:i * 37, 100000) + 0.55, "
                       "'Оплата по счету № ' || :i || ' за услуги связи', 'НДС 18% - 12.34', 0, '5', '0'); "
                       "i = i + 1; end end")
            .arg(first + documents)
            .arg(clients)
            .arg(first));
}

// A statement of `sections` documents as a bank writes it, every counterparty a client; one in
// four stands for an entry of the book.
QByteArray statement(int sections, int clients)
{
    QString text;
    text.reserve(sections * 1300);
    text += QStringLiteral("1CClientBankExchange\r\nВерсияФормата=1.02\r\nКодировка=Windows\r\n"
                           "Отправитель=Клиент-банк\r\nПолучатель=Бухгалтерия\r\nДатаНачала=01.01.2015\r\n"
                           "ДатаКонца=31.12.2015\r\nРасчСчет=") +
            kOurAccount + QStringLiteral("\r\n");
    for (int s = 0; s < sections; ++s) {
        const int i = s * 2; // a book entry's index for the matching ones
        const bool booked = s % 4 == 0;
        // A booked one has the direction of its entry (payment orders go out).
        const bool in = booked ? i % 5 == 4 : s % 2 == 0;
        const int c = i % clients;
        const QDate date = QDate(2015, 1, 1).addDays(i / 250);
        const QString number = QString::number(booked ? (i % 100000) + 1 : 500000 + s);
        const QString amount = booked ? QString::number((i * 37) % 100000) + QStringLiteral(".55")
                                      : QString::number(100 + s) + QStringLiteral(".00");
        const QString dateText = date.toString(QStringLiteral("dd.MM.yyyy"));
        const QString them = QStringLiteral("ООО \"Клиент %1\"").arg(c);
        const auto party = [&](const QString &side, const QString &inn, const QString &account, const QString &name) {
            return side + QStringLiteral("Счет=") + account + QStringLiteral("\r\n") + side + QStringLiteral("=ИНН ") +
                   inn + QLatin1Char(' ') + name + QStringLiteral("\r\n") + side + QStringLiteral("ИНН=") + inn +
                   QStringLiteral("\r\n") + side + QStringLiteral("КПП=667101001\r\n") + side + QStringLiteral("1=") +
                   name + QStringLiteral("\r\n") + side + QStringLiteral("РасчСчет=") + account +
                   QStringLiteral("\r\n") + side + QStringLiteral("Банк1=ОАО Банк\r\n") + side +
                   QStringLiteral("Банк2=г. Екатеринбург\r\n") + side + QStringLiteral("БИК=046577321\r\n") + side +
                   QStringLiteral("Корсчет=30101810400000000321\r\n");
        };
        text += QStringLiteral("СекцияДокумент=Платежное поручение\r\nНомер=") + number + QStringLiteral("\r\nДата=") +
                dateText + QStringLiteral("\r\nСумма=") + amount + QStringLiteral("\r\n");
        if (in) {
            text += party(QStringLiteral("Плательщик"), clientInn(c), clientAccount(c), them);
            text += QStringLiteral("ДатаСписано=\r\n");
            text += party(QStringLiteral("Получатель"), kOurInn, kOurAccount, QStringLiteral("ООО \"Ромашка\""));
            text += QStringLiteral("ДатаПоступило=") + dateText + QStringLiteral("\r\n");
        } else {
            text += party(QStringLiteral("Плательщик"), kOurInn, kOurAccount, QStringLiteral("ООО \"Ромашка\""));
            text += QStringLiteral("ДатаСписано=") + dateText + QStringLiteral("\r\n");
            text += party(QStringLiteral("Получатель"), clientInn(c), clientAccount(c), them);
            text += QStringLiteral("ДатаПоступило=\r\n");
        }
        text += QStringLiteral("ВидОплаты=01\r\nСтатусСоставителя=\r\nОчередность=5\r\nНазначениеПлатежа=Оплата по "
                               "счету № ") +
                QString::number(s) + QStringLiteral(" за услуги связи. В том числе НДС 18%\r\nКонецДокумента\r\n");
    }
    text += QStringLiteral("КонецФайла\r\n");
    return CodePages::ToWindows1251(text);
}

QString literal(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    if (v.metaType().id() == QMetaType::QDate)
        return QLatin1Char('\'') + v.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
    if (v.canConvert<Money>() && v.metaType() == QMetaType::fromType<Money>())
        return v.value<Money>().toPlainString();
    QString s = v.toString();
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// The rows our import wrote, as the insert statements isql-fb runs (one transaction).
QByteArray insertScript(FbConnection &db)
{
    QString sql = QStringLiteral("set autoddl off;\n");
    FbStatement st(db, QStringLiteral("select OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS, SIMP, DAT_B, "
                                      "PLATE, INN, KPP, R_SCH, BANK, BIK, K_SCH from BANKB_SEL"));
    st.execute();
    while (st.next()) {
        QStringList values{QStringLiteral("gen_id(entity_id, 1)")};
        for (int i = 0; i < st.columnCount(); ++i)
            values << literal(st.value(i));
        sql += QStringLiteral("insert into BANKB (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS, SIMP, "
                              "DAT_B, PLATE, INN, KPP, R_SCH, BANK, BIK, K_SCH) values (") +
               values.join(QStringLiteral(", ")) + QStringLiteral(");\n");
    }
    sql += QStringLiteral("commit;\n");
    return CodePages::ToWindows1251(sql);
}

double seconds(const QElapsedTimer &t)
{
    return t.nsecsElapsed() / 1e9;
}

void report(const char *what, double ours, const char *floorWhat, double floor)
{
    std::printf("%-44s %7.3f s\n%-44s %7.3f s\n%-44s %7.2f (goal <= 1.5)\n\n", what, ours, floorWhat, floor, "ratio",
                ours / floor);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int sections = args.size() > 1 ? args[1].toInt() : 20000;
    const int clients = args.size() > 2 ? args[2].toInt() : 2000;
    const int documents = args.size() > 3 ? args[3].toInt() : 50000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    FbConnection db;
    DatabaseCreator::createFile(db, path);
    std::printf("filling %d clients, %d documents...\n", clients, documents);
    fill(db, clients, documents, 0);
    const FbConnectParams params = db.params();
    const QString file = dir.filePath(QStringLiteral("kl_to_1c.txt"));
    {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(statement(sections, clients));
        std::printf("statement: %d sections, %.1f MB\n\n", sections, f.size() / 1048576.0);
    }

    // Import: a first run warms the caches and gives the rows isql-fb inserts.
    StatementImportResult r = ImportStatement(db, file, ClientBank::CodePage::Windows);
    const QByteArray inserts = insertScript(db);
    db.execute(QStringLiteral("delete from BANKB"));
    QElapsedTimer t;
    t.start();
    r = ImportStatement(db, file, ClientBank::CodePage::Windows);
    const double import = seconds(t);
    const int matched = db.queryValue(QStringLiteral("select count(*) from BANKB where SIMP = 'dat'")).toInt();
    std::printf("rows loaded: %d of %d sections, %d found in the book, %d with a client\n", r.loaded, r.sections,
                matched, db.queryValue(QStringLiteral("select count(*) from BANKB where KLIEN is not null")).toInt());
    db.execute(QStringLiteral("delete from BANKB"));
    db.close();
    const double isqlInsert = bench::isqlScriptSeconds(path, inserts);
    report("import (read, match, insert, commit)", import, "isql-fb inserting the same rows into BANKB", isqlInsert);
    db.open(params);
    db.execute(QStringLiteral("delete from BANKB"));

    // Client-bank export of the payment orders of 50 days: 10 000 at 200 a day.
    const QByteArray fetch50 =
        "set count on;\nselect * from RADUR_SEL('2015-01-01', '2015-02-19', null, null, null);\n";
    ProgramDatasets dm(&db);
    const auto openList = [&](const QVariant &to) {
        dm.qRADUR.close();
        dm.qRADUR.setParam(QStringLiteral("DF_"), to.isValid() ? QVariant(QDate(2015, 1, 1)) : QVariant());
        dm.qRADUR.setParam(QStringLiteral("DT_"), to);
        dm.qRADUR.open();
    };
    const QString out = dir.filePath(QStringLiteral("klient_bank.txt"));
    openList(QDate(2015, 2, 19));
    ExportClientBank(db, dm.qRADUR, out, ClientBank::CodePage::Windows); // warm
    t.start();
    openList(QDate(2015, 2, 19));
    const ClientBankExportResult e = ExportClientBank(db, dm.qRADUR, out, ClientBank::CodePage::Windows);
    const double exportTime = seconds(t);
    db.close();
    bench::isqlScriptSeconds(path, fetch50);
    const double isqlFetch50 = bench::isqlScriptSeconds(path, fetch50);
    std::printf("payment orders written: %d (%.1f MB)\n", e.count, QFile(out).size() / 1048576.0);
    report("client-bank export (list opened, file written)", exportTime, "isql-fb fetching the same rows", isqlFetch50);
    db.open(params);

    // Ledger file of 100 000 documents.
    fill(db, clients, 100000 - documents, documents);
    const QByteArray fetchAll = "set count on;\nselect * from RADUR_SEL(null, null, null, null, null);\n";
    const QString dbf = dir.filePath(QStringLiteral("tovik.dbf"));
    openList(QVariant());
    ExportLedger(dm.qRADUR, dbf); // warm
    t.start();
    openList(QVariant());
    const int written = ExportLedger(dm.qRADUR, dbf);
    const double ledger = seconds(t);
    dm.qRADUR.close();
    db.close();
    bench::isqlScriptSeconds(path, fetchAll);
    const double isqlFetchAll = bench::isqlScriptSeconds(path, fetchAll);
    std::printf("ledger records written: %d (%.1f MB)\n", written, QFile(dbf).size() / 1048576.0);
    report("ledger DBF (list opened, file written)", ledger, "isql-fb fetching the same rows", isqlFetchAll);
    return 0;
}
