#pragma once

// Bank statements and the data they meet, as the tests of the exchange build them: the
// organisation of the statements (our INN and account), documents written the way banks write
// them (both parties in full, the date written off or received), and helpers that put the
// organisation, clients and book entries into a test database.

#include "fbapi/FbConnection.h"
#include "ground/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringEncoder>
#include <QStringList>

namespace TestStatement
{

inline const QString OurInn = QStringLiteral("7721538648");
inline const QString OurAccount = QStringLiteral("40702810500000012345");
inline const QString OurName = QStringLiteral("ООО \"РОМАШКА-СЕВЕР\"");

struct Party {
    QString inn;
    QString account;
    QString name1;
    QString kpp = QStringLiteral("667101001");
    QString bank1 = QStringLiteral("ОАО \"УРАЛЬСКИЙ БАНК\"");
    QString bank2 = QStringLiteral("г. Екатеринбург");
    QString bik = QStringLiteral("046577321");
    QString corr = QStringLiteral("30101810400000000321");
};

inline Party us()
{
    return {OurInn,
            OurAccount,
            OurName,
            QStringLiteral("772101001"),
            QStringLiteral("ПАО \"БАНК ПРИМЕР\""),
            QStringLiteral("г. Москва"),
            QStringLiteral("044525987"),
            QStringLiteral("30101810900000000987")};
}

inline Party counterparty(const QString &inn, const QString &account, const QString &name)
{
    Party p;
    p.inn = inn;
    p.account = account;
    p.name1 = name;
    return p;
}

struct Doc {
    QString number;
    QString date;   // dd.mm.yyyy
    QString amount; // "118000.00"
    QString writtenOff;
    QString received;
    Party payer;
    Party recipient;
    QString purpose = QStringLiteral("Оплата по счету");
    QString kind = QStringLiteral("Платежное поручение");
};

// Money received from `from` on `received`.
inline Doc incoming(const QString &number, const QString &date, const QString &amount, const QString &received,
                    const Party &from)
{
    return {number, date, amount, QString(), received, from, us()};
}

// Money written off to `to` on `writtenOff`.
inline Doc outgoing(const QString &number, const QString &date, const QString &amount, const QString &writtenOff,
                    const Party &to)
{
    return {number, date, amount, writtenOff, QString(), us(), to};
}

inline QStringList party(const QString &side, const Party &p)
{
    return {side + "Счет=" + p.account,     side + "=ИНН " + p.inn + " " + p.name1,
            side + "ИНН=" + p.inn,          side + "1=" + p.name1,
            side + "РасчСчет=" + p.account, side + "Банк1=" + p.bank1,
            side + "Банк2=" + p.bank2,      side + "БИК=" + p.bik,
            side + "Корсчет=" + p.corr,     side + "КПП=" + p.kpp};
}

inline QStringList section(const Doc &d)
{
    QStringList l{"СекцияДокумент=" + d.kind, "Номер=" + d.number, "Дата=" + d.date, "Сумма=" + d.amount};
    l << party("Плательщик", d.payer) << "ДатаСписано=" + d.writtenOff;
    l << party("Получатель", d.recipient) << "ДатаПоступило=" + d.received;
    l << "ВидОплаты=01"
      << "СтатусСоставителя="
      << "ПоказательКБК="
      << "Очередность=5"
      << "НазначениеПлатежа=" + d.purpose << "КонецДокумента";
    return l;
}

inline QStringList lines(const QList<Doc> &docs, const QString &encoding = QStringLiteral("Windows"))
{
    QStringList l{"1CClientBankExchange",
                  "ВерсияФормата=1.02",
                  "Кодировка=" + encoding,
                  "Отправитель=Клиент-банк ПАО \"БАНК ПРИМЕР\"",
                  "Получатель=Бухгалтерия",
                  "ДатаСоздания=17.03.2015",
                  "ВремяСоздания=09:05:12",
                  "ДатаНачала=16.03.2015",
                  "ДатаКонца=16.03.2015",
                  "РасчСчет=" + OurAccount,
                  "СекцияРасчСчет",
                  "ДатаНачала=16.03.2015",
                  "НачальныйОстаток=150000.00",
                  "КонецРасчСчет"};
    for (const Doc &d : docs)
        l << section(d);
    l << "КонецФайла";
    return l;
}

// A balance block of a statement; an empty text leaves its line out.
struct Balance {
    QString start; // dd.mm.yyyy
    QString end;
    QString account;
    QString opening; // "1500.00"
    QString credited;
    QString debited;
    QString closing;
};

inline QStringList balanceBlock(const Balance &b)
{
    QStringList l{"СекцияРасчСчет"};
    const QPair<QString, QString> keys[] = {{"ДатаНачала", b.start},        {"ДатаКонца", b.end},
                                            {"РасчСчет", b.account},        {"НачальныйОстаток", b.opening},
                                            {"ВсегоПоступило", b.credited}, {"ВсегоСписано", b.debited},
                                            {"КонечныйОстаток", b.closing}};
    for (const auto &[key, value] : keys) {
        if (!value.isEmpty())
            l << key + "=" + value;
    }
    l << "КонецРасчСчет";
    return l;
}

// The statement of `docs` with these balance blocks in place of the one lines() gives.
inline QStringList linesWithBalances(const QList<Doc> &docs, const QList<Balance> &blocks)
{
    const QStringList l = lines(docs);
    const qsizetype from = l.indexOf("СекцияРасчСчет");
    const qsizetype to = l.indexOf("КонецРасчСчет");
    QStringList out = l.mid(0, from);
    for (const Balance &b : blocks)
        out << balanceBlock(b);
    return out + l.mid(to + 1);
}

inline QByteArray bytes(const QStringList &lines, const char *codec = "windows-1251", const char *eol = "\r\n")
{
    QStringEncoder e(codec);
    return e.encode(lines.join(QString::fromLatin1(eol)) + QString::fromLatin1(eol));
}

// The organisation record of the statements.
inline void setOrganisation(FbConnection &db, int korsc = 0)
{
    db.execute("update S_OFFIC set INN = :INN, R_SCH = :R, PLATE = :P, NAMEP = :P, KPP = '772101001', "
               "RADUR = 'ПАО \"БАНК ПРИМЕР\"', BIK = '044525987', K_SCH = '30101810900000000987', KORSC = :K",
               {{"INN", OurInn}, {"R", OurAccount}, {"P", OurName}, {"K", korsc}});
}

inline void addCounterparty(FbConnection &db, const QString &code, const QString &inn, const QString &account,
                            const QString &name = QStringLiteral("Клиент"))
{
    db.execute("insert into S_KLIEN (NMR, KLIEN, NAMEP, PLATE, INN, KPP, R_SCH, RADUR, BIK, K_SCH) values "
               "(gen_id(entity_id, 1), :K, :N, :N, :I, '667101001', :R, 'ОАО \"УРАЛЬСКИЙ БАНК\"', '046577321', "
               "'30101810400000000321')",
               {{"K", code}, {"N", name}, {"I", inn}, {"R", account}});
}

inline void addSchet(FbConnection &db, const QString &code)
{
    db.execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), :S, 'Счет')", {{"S", code}});
}

// A book entry; returns its key.
inline int addBookEntry(FbConnection &db, const QString &oper, const QDate &datR, const QString &klien,
                        const QDate &data, const QString &doku, Money summa, const QString &schet = QString())
{
    const int nmr = db.queryValue("select gen_id(entity_id, 1) from rdb$database").toInt();
    db.execute("insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS) values "
               "(:NMR, :O, :DR, :K, :D, :N, :S, :SCH, 0)",
               {{"NMR", nmr},
                {"O", oper},
                {"DR", datR.isValid() ? QVariant(datR) : QVariant()},
                {"K", klien},
                {"D", data.isValid() ? QVariant(data) : QVariant()},
                {"N", doku},
                {"S", QVariant::fromValue(summa)},
                {"SCH", schet}});
    return nmr;
}

// Gives every payment order without a purpose one, as the bank asks of an order it takes: the
// orders made by addBookEntry have none, and the export checks refuse such an order.
inline void givePurposes(FbConnection &db)
{
    db.execute("update RADUR set NAZNA = :N where OPER = 'kp' and NAZNA = ''",
               {{"N", QStringLiteral("Оплата по договору № 7 от 02.02.2015")}});
}

} // namespace TestStatement
