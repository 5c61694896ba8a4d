/*
 * Builds the SQL of the program's datasets and attaches the handlers that compute their display
 * columns. The constructor first gives each listed dataset its connection and name, then sets the
 * statements; it runs none of them. One column list feeds the select, re-read, insert and update
 * of a table, so the fields of a fetched row carry the same names as the parameters of the writes.
 * Datasets that serve reports and lookups get a select alone.
 */
#include "data/ProgramDatasets.h"

#include "data/DisplayFields.h"

namespace
{

// The names in these lists serve both as columns and, after a colon, as parameters. NMR is the
// key: updateSql leaves it out of the assignments and uses it in the condition.
const QStringList kSchet{"NMR", "SCHET", "NAMEV", "STS"};
const QStringList kNazna{"NMR", "NAZNA", "NAMEP", "STS"};
const QStringList kKlien{"NMR", "KLIEN", "NAMEP", "PLATE", "INN", "KPP", "R_SCH", "RADUR", "BIK", "K_SCH", "STS"};
const QStringList kKbk{"NMR", "KBK", "NAMEV", "STS"};
const QStringList kOkato{"NMR", "OKTMO", "OKATO", "NAMEV", "STS"};
const QStringList kOffic{"SCHET",   "NAMEP",   "PLATE",   "INN",     "KPP",   "R_SCH", "RADUR", "BIK", "K_SCH",
                         "RUK_DOL", "RUK_FIO", "GLB_FIO", "BUH_FIO", "SALDO", "KORSC", "PROGR", "VER"};
// The organisation card writes these; PROGR and VER belong to the installer.
const QStringList kOfficUpdate{"SCHET", "NAMEP",   "PLATE",   "INN",     "KPP",     "R_SCH", "RADUR", "BIK",
                               "K_SCH", "RUK_DOL", "RUK_FIO", "GLB_FIO", "BUH_FIO", "SALDO", "KORSC"};

// The source may carry its own parameters: kKbk with "S_KBK_REF(:NMR)" gives "select NMR, KBK,
// NAMEV, STS from S_KBK_REF(:NMR)".
QString selectFrom(const QStringList &columns, const QString &source)
{
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from ") + source;
}

// A book or document table: select and re-read through its procedures, writes by key.
void setupTable(Dataset &ds, const QString &table, const QStringList &columns, const QString &selectParams)
{
    // The parameters are glued to the procedure name, so they must bring their own parentheses; an
    // empty string calls the procedure without any.
    ds.setSelectSql(selectFrom(columns, table + QStringLiteral("_SEL") + selectParams));
    // The re-read returns the same columns as the select, so a refreshed row fits the fields
    // already open.
    ds.setRefreshSql(selectFrom(columns, table + QStringLiteral("_REF(:NMR)")));
    ds.setInsertSql(ProgramDatasets::insertSql(table, columns));
    ds.setUpdateSql(ProgramDatasets::updateSql(table, columns));
    ds.setDeleteSql(ProgramDatasets::deleteSql(table));
}

} // namespace

// A name added here enters the select, re-read, insert and update at once, so the table and both
// of its procedures must know it.
const QStringList ProgramDatasets::RadurColumns{"NMR",   "OPER",  "DAT_R", "KLIEN", "DATA", "DOKU",  "SUMMA",
                                                "STT",   "SCHET", "VIDPL", "NAZNA", "NDS",  "VIDOP", "NAZNP",
                                                "NOMGB", "DATAP", "OCHER", "RPOLE", "KBK",  "OKATO", "OSNPL",
                                                "NPER",  "NDOK",  "DDOK",  "TYPPL", "UIN",  "STS"};
const QStringList ProgramDatasets::BankbColumns{"NMR",   "OPER",  "DAT_R", "KLIEN", "DATA",  "DOKU",  "SUMMA",
                                                "SCHET", "NAZNA", "STS",   "SIMP",  "DAT_B", "PLATE", "INN",
                                                "KPP",   "R_SCH", "BANK",  "BIK",   "K_SCH"};

// For S_KBK this gives "insert into S_KBK (NMR, KBK, NAMEV, STS) values (:NMR, :KBK, :NAMEV,
// :STS)". The key is sent like any other column.
QString ProgramDatasets::insertSql(const QString &table, const QStringList &columns)
{
    QStringList params;
    for (const QString &c : columns)
        params << QLatin1Char(':') + c;
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

// Assigns every listed column but the key, changed or not. The list must hold something besides
// NMR, or the set clause comes out empty and the statement is invalid.
QString ProgramDatasets::updateSql(const QString &table, const QStringList &columns)
{
    QStringList sets;
    for (const QString &c : columns) {
        if (c != QLatin1String("NMR"))
            sets << c + QStringLiteral(" = :") + c;
    }
    return QStringLiteral("update %1 set %2 where (NMR = :NMR)").arg(table, sets.join(QStringLiteral(", ")));
}

QString ProgramDatasets::deleteSql(const QString &table)
{
    return QStringLiteral("delete from %1 where (NMR = :NMR)").arg(table);
}

ProgramDatasets::ProgramDatasets(FbConnection *db, QObject *parent) : QObject(parent)
{
    // Goes through datasets(), so a new member that is not added to that list gets neither
    // connection nor name.
    for (auto &[name, ds] : datasets()) {
        ds->setConnection(db);
        ds->setObjectName(name);
    }

    qS_OFFIC.setSelectSql(selectFrom(kOffic, QStringLiteral("S_OFFIC_REF")));
    // The source takes no key, so re-reading the row is the same query as opening the dataset.
    qS_OFFIC.setRefreshSql(qS_OFFIC.selectSql());
    {
        // Built by hand because updateSql would add a condition on NMR, which kOffic does not
        // have. Without a where clause the update reaches every row of S_OFFIC, so it relies on
        // the table holding a single one.
        QStringList sets;
        for (const QString &c : kOfficUpdate)
            sets << c + QStringLiteral(" = :") + c;
        qS_OFFIC.setUpdateSql(QStringLiteral("update S_OFFIC set ") + sets.join(QStringLiteral(", ")));
    }
    qS_OFFIC.setKeyField(QString());
    DisplayFields::setupSchetOnly(qS_OFFIC);

    setupTable(qRADUR, QStringLiteral("RADUR"), RadurColumns, QStringLiteral("(:DF_, :DT_, :KLIEN_, :SCHET_, :STS_)"));
    // The sent mark is read with the list but never written from it: only the client-bank export
    // sets it, and a card saved meanwhile must not take it back.
    {
        // These two statements replace the ones setupTable has just set, so they must come after
        // it. Both need DVYG, because the handler computes DVYG_G from it on a re-read too; the
        // insert and update keep to RadurColumns.
        const QStringList read = RadurColumns + QStringList{QStringLiteral("DVYG")};
        qRADUR.setSelectSql(selectFrom(read, QStringLiteral("RADUR_SEL(:DF_, :DT_, :KLIEN_, :SCHET_, :STS_)")));
        qRADUR.setRefreshSql(selectFrom(read, QStringLiteral("RADUR_REF(:NMR)")));
    }
    DisplayFields::setupRadur(qRADUR);

    setupTable(qBANKB, QStringLiteral("BANKB"), BankbColumns, QString());
    DisplayFields::setupBankb(qBANKB);

    const QString sts = QStringLiteral("(:STS_)");
    setupTable(qS_SCHET, QStringLiteral("S_SCHET"), kSchet, sts);
    DisplayFields::setupSchetOnly(qS_SCHET);
    setupTable(qS_NAZNA, QStringLiteral("S_NAZNA"), kNazna, sts);
    setupTable(qS_KLIEN, QStringLiteral("S_KLIEN"), kKlien, sts);
    setupTable(qS_KBK, QStringLiteral("S_KBK"), kKbk, sts);
    setupTable(qS_OKATO, QStringLiteral("S_OKATO"), kOkato, sts);

    // Shares kKlien with qS_KLIEN, so a client looked up by KLIEN_ has the same fields as a row of
    // the client book.
    qKLIEN.setSelectSql(selectFrom(kKlien, QStringLiteral("S_KLIEN_REF_KLIEN(:KLIEN_)")));
    qS_STT.setSelectSql(QStringLiteral("select STT, NAMEV from S_STT_SEL(:T_)"));

    qPR_SALDO.setSelectSql(QStringLiteral("select SALDO_F, SALDO_T from PR_SALDO(:DF_, :DT_)"));
    // The handler of setupPrOpera reads OPER, DATA, DOKU, SUMMA and SCHET by name, so these must
    // stay in the select.
    qPR_OPERA.setSelectSql(
        QStringLiteral("select OPER, DAT_R, KLIEN_NAMEP, DATA, DOKU, SUMMA, SCHET, NAZNA from PR_OPERA(:DF_, :DT_)"));
    DisplayFields::setupPrOpera(qPR_OPERA);
    // By accounts (STS_ false) an account that the sub-account book does not hold by itself
    // ("60" or "60.") is named after its first sub-account ("60.01"), so that no row of the
    // report is left without a name; databases made before keep their procedure, hence here.
    qPR_OBORO.setSelectSql(
        QStringLiteral("select O.SCHET, coalesce(nullif(O.SCHET_NAMEV, ''), (select first 1 B.NAMEV from S_SCHET B "
                       "where O.SCHET <> '' and B.SCHET starting with O.SCHET || '.' order by B.SCHET), '') "
                       "as SCHET_NAMEV, O.DEBIT, O.CREDIT from PR_OBORO(:DF_, :DT_, :STS_) O"));
    DisplayFields::setupSchetOnly(qPR_OBORO);
    qPR_RASH.setSelectSql(QStringLiteral("select DAT_R, DATA, DOKU, KLIEN_NAMEP, SCHET, SUMMA "
                                         "from PR_RASH(:OPER_, :DF_, :DT_, :KLIEN_, :SCHET_)"));
    DisplayFields::setupPrRash(qPR_RASH);
    qPR_REGIS.setSelectSql(QStringLiteral("select DAT_R, DATA, DOKU, SUMMA, NAZNA, NDS, KLIEN_PLATE, KLIEN_INN, "
                                          "KLIEN_R_SCH, KLIEN_RADUR from PR_REGIS(:DF_, :DT_)"));
    DisplayFields::setupPrRegis(qPR_REGIS);
    // RDB$DATABASE is Firebird's table of exactly one row, so this returns one row with the
    // server's clock, not that of the workstation.
    qCurrentTime.setSelectSql(QStringLiteral("select current_timestamp as CURRENTTIME\nfrom RDB$DATABASE"));
}

// The pointers lead to members of this object and are valid only as long as it lives.
QList<QPair<QString, Dataset *>> ProgramDatasets::datasets()
{
    return {
        {"qS_OFFIC", &qS_OFFIC},   {"qRADUR", &qRADUR},     {"qBANKB", &qBANKB},       {"qS_SCHET", &qS_SCHET},
        {"qS_NAZNA", &qS_NAZNA},   {"qS_KLIEN", &qS_KLIEN}, {"qS_KBK", &qS_KBK},       {"qS_OKATO", &qS_OKATO},
        {"qKLIEN", &qKLIEN},       {"qS_STT", &qS_STT},     {"qPR_SALDO", &qPR_SALDO}, {"qPR_OPERA", &qPR_OPERA},
        {"qPR_OBORO", &qPR_OBORO}, {"qPR_RASH", &qPR_RASH}, {"qPR_REGIS", &qPR_REGIS}, {"qCurrentTime", &qCurrentTime}};
}
