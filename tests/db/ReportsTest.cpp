// The program's reports and forms on the demo database: the nine reports and the payment
// orders through radur-cli, read back with pdftotext; the variables the previews give the
// templates (the zero rule, the filter lines); the payment order drawn to the form's geometry.

#include "support/CliRun.h"
#include "support/FullDisk.h"
#include "support/ProgramDbFixture.h"

#include "data/DatabaseCreator.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentList.h"
#include "ground/Value.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportOutput.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportFormat.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cmath>

namespace
{

// Each test starts from a program folder with the demo data and takes one or both of two ways.
// Through the CLI a report or order is written to a file, and pdfText gives its text with runs of
// blanks made one, while line breaks and form feeds stay; without pdftotext the test fails and the
// text is empty. In the test itself RunReport fills the datasets, the variables are then read from
// those datasets, and the prepared pages are searched item by item. Expected period totals come
// from SQL on RADUR, so the report procedures are checked against the documents themselves.
QString pdfText(const QString &pdf, const QStringList &extra = {})
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        ADD_FAILURE() << "pdftotext is not installed: scripts/deps.sh test installs poppler-utils";
        return QString();
    }
    QProcess p;
    p.start(pdftotext, extra + QStringList{pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QRegularExpression(QStringLiteral("[ ]+")), QStringLiteral(" "));
}

// Formats with the report engine's own number format, so that a sum from SQL can be searched for
// in the printed text exactly as the reports write it.
QString money(const QVariant &v)
{
    return report::formatNumber(QStringLiteral("# ##0.00"), report::Value::fromVariant(v));
}

// The demo database in a program folder with the program's templates.
class Reports : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        // The demo data is loaded with the connection parameters of dm, so the base SetUp has to
        // run first.
        DatabaseCreator::loadDemo(dm.db().params());
        QDir().mkpath(pf.filePath(QStringLiteral("reports")));
        // The templates are copied, so a test may delete one in its own folder without touching
        // the source tree. A failed copy ends SetUp here, and the test body does not run.
        for (const QFileInfo &f : QDir(QStringLiteral(RADUR_SOURCE_DIR "/reports")).entryInfoList({"*.fr3"}))
            ASSERT_TRUE(QFile::copy(f.filePath(), pf.filePath(QStringLiteral("reports/") + f.fileName())));
        dm.AttachReportData(data);
    }

    // With --dir the CLI works on this test's folder, so it sees the rows a test has inserted
    // through dm and the templates copied above.
    CliResult cli(const QStringList &args) { return runCli(QStringList{"--dir", pf.path()} + args); }

    // The dates are fixed, so the result fits only reports run from 01.08.2015 to 30.09.2015. The
    // condition is appended after "and" as it is: one with an "or" at its top level would need its
    // own parentheses.
    QVariant sum(const QString &where)
    {
        return query(QStringLiteral("select sum(SUMMA) from RADUR where DAT_R between '2015-08-01' and '2015-09-30' "
                                    "and ") +
                     where);
    }
    // The payment order with this number.
    int order(const QString &doku, const QString &oper = QStringLiteral("kp"))
    {
        // The number alone does not choose the document, the operation is part of the condition.
        // The callers take 0 as "not found" and assert against it.
        return dm.db()
            .queryValue(QStringLiteral("select NMR from RADUR where DOKU = :D and OPER = :O"),
                        {{"D", doku}, {"O", oper}})
            .toInt();
    }
};

TEST_F(Reports, EveryReportThroughTheCliWithItsHeaderAndTotals)
{
    // The first letter of OPER is the side, so 'd' covers dt and dp, and 'k' covers kt and kp. The
    // register instead takes the payment documents kp and dp of both sides.
    const QString debit = money(sum(QStringLiteral("OPER starting with 'd'")));
    const QString credit = money(sum(QStringLiteral("OPER starting with 'k'")));
    const QString regis = money(sum(QStringLiteral("OPER in ('kp', 'dp')")));
    // For each report the texts that only its own template and side can be asked for; what all
    // nine share is added in the loop. Without a client and an account the filter line shrinks to
    // "/ , /".
    const struct {
        const char *id;
        QStringList want;
    } cases[] = {
        {"pr_opera", {"Ведомость операций", "Сальдо на начало периода", "Итого за период", debit, credit}},
        {"pr_oboro", {"Оборотная ведомость", "Обороты за период", debit, credit, "Сальдо на конец периода"}},
        {"pr_dat_d", {"Расшифровка по дням", "по дебету", "Отбор (клиент, корр. счет): / , /", debit}},
        {"pr_dat_k", {"Расшифровка по дням", "по кредиту", credit}},
        {"pr_klien_d", {"Расшифровка по клиентам", "Итого по клиенту", debit}},
        {"pr_klien_k", {"Расшифровка по клиентам", "по кредиту", credit}},
        {"pr_svod_d", {"Сводная ведомость по клиентам", "по дебету", debit}},
        {"pr_svod_k", {"Сводная ведомость по клиентам", "по кредиту", credit}},
        {"pr_regis", {"Журнал регистрации платежных документов", regis}},
    };
    for (const auto &c : cases) {
        const QString pdf = pf.filePath(QString::fromLatin1(c.id) + QStringLiteral(".pdf"));
        const CliResult r = cli({"report", c.id, "--from", "01.08.2015", "--to", "30.09.2015", "--out", pdf});
        ASSERT_EQ(r.status, 0) << c.id << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Записан файл ") + pdf)) << r.out.toStdString();
        const QString text = pdfText(pdf);
        // The page footer is checked only up to "из", since the number of pages differs from
        // report to report.
        for (const QString &w :
             c.want + QStringList{"ООО \"Кедровый лог\"", "с 01.08.2015 по 30.09.2015", "Страница 1 из"})
            EXPECT_TRUE(text.contains(w)) << c.id << ": " << w.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(Reports, FiltersOfTheCliReachTheProceduresAndTheHeader)
{
    const QString pdf = pf.filePath(QStringLiteral("klien.pdf"));
    ASSERT_EQ(cli({"report", "pr_klien_k", "--from", "01.08.2015", "--to", "30.09.2015", "--client", "ФСС", "--account",
                   "69.01", "--out", pdf})
                  .status,
              0);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("/ ФСС,69.01 /"))) << text.toStdString();
    // The sum is taken by client alone, though the report is also limited to 69.01. The two agree
    // as long as the demo data has no credit amount of this client under another sub-account in
    // the period.
    EXPECT_TRUE(text.contains(money(sum(QStringLiteral("OPER starting with 'k' and KLIEN = 'ФСС'")))));
    // Another client's name must be gone, which the total alone would not prove.
    EXPECT_FALSE(text.contains(QStringLiteral("Кленовый двор")));

    // No period: the latest document's date, both ends, as the card proposes first.
    const QString latest = query(QStringLiteral("select max(DATA) from RADUR")).toDate().toString("dd.MM.yyyy");
    ASSERT_EQ(cli({"report", "pr_opera", "--out", pdf}).status, 0);
    // Both %1 are filled by the one arg() call, so the same day has to stand at either end of the
    // period.
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("с %1 по %1").arg(latest)));
}

TEST_F(Reports, ClearedDatesAndHiddenFiltersGiveNullParameters)
{
    // "Ведомость по клиентам [Кт]" without client and sub-account; the period cleared.
    const ReportInfo *info = FindReport(QStringLiteral("pr_klien_k"));
    ASSERT_TRUE(info);
    // Default parameters stand for a card with everything cleared. OPER_ is still set, because the
    // side belongs to the report and not to what the user enters.
    RunReport(data, *info, ReportParams{});
    EXPECT_TRUE(value::isNull(data.qPR_RASH.param("DF_")));
    EXPECT_EQ(data.qPR_RASH.param("OPER_").toString(), QStringLiteral("k"));
    const ReportVariables v = ReportTemplateVariables(data, *info);
    // The values are expressions for the template, hence the single quotes inside the strings. A
    // cleared date becomes the blank date mask and not an empty text, and the comparison also
    // fixes the order of the variables.
    EXPECT_EQ(v, (ReportVariables{{"OP_", "'кредиту'"},
                                  {"DF_", "'    .   .    '"},
                                  {"DT_", "'    .   .    '"},
                                  {"PERIOD_", "'за весь период'"},
                                  {"FLT_", "'/ , /'"}}));
    // A client given to a report that does not ask for one goes as NULL; sub-accounts unchecked.
    const ReportInfo *oboro = FindReport(QStringLiteral("pr_oboro"));
    ReportParams p;
    p.from = QDate(2015, 8, 1);
    p.to = QDate(2015, 9, 30);
    p.client = QStringLiteral("ФСС");
    p.subaccounts = false;
    RunReport(data, *oboro, p);
    // STS_ carries the sub-accounts switch to the procedure: false asks for one row per account.
    EXPECT_EQ(data.qPR_OBORO.param("STS_"), QVariant(false));
    EXPECT_TRUE(data.qPR_SALDO.isOpen());
    // There is no FLT_ here, so the client set above does not show in the header of a report that
    // ignores it.
    EXPECT_EQ(ReportTemplateVariables(data, *oboro),
              (ReportVariables{{"DF_", "'01.08.2015'"},
                               {"DT_", "'30.09.2015'"},
                               {"PERIOD_", "'за период с 01.08.2015 по 30.09.2015'"}}));
    // Without sub-accounts the rows are accounts: "60", not "60.01".
    bool account = false;
    for (bool ok = data.qPR_OBORO.first(); ok; ok = data.qPR_OBORO.next())
        account |= data.qPR_OBORO.value("SCHET").toString() == QLatin1String("60");
    EXPECT_TRUE(account);
}

// The turnover report by accounts: an account the sub-account book holds by itself keeps that
// name, one the book knows only by its sub-accounts takes the first one's name, and the
// documents without a sub-account make a row of their own that says so.
TEST_F(Reports, TurnoverByAccountsNamesEveryRow)
{
    // The dot at the end marks an account entered by itself; the report shows it as "62".
    dm.db().execute(QStringLiteral("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), '62.', "
                                   "'Расчеты с покупателями')"));
    // A second name under account 60, so that taking the name of any sub-account but the first
    // would be noticed.
    dm.db().execute(QStringLiteral("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), '60.09', "
                                   "'Прочие поставщики')"));
    // SCHET is left out of the insert, which makes the document without a sub-account that the
    // empty row below needs.
    dm.db().execute(QStringLiteral("insert into RADUR (NMR, OPER, DAT_R, DATA, KLIEN, SUMMA) values "
                                   "(gen_id(entity_id, 1), 'dt', '2015-09-10', '2015-09-10', 'ФСС', 77.5)"));
    const QString first60 = query(QStringLiteral("select NAMEV from S_SCHET where SCHET = '60.01'")).toString();
    ASSERT_FALSE(first60.isEmpty());
    // If the book held account 60 itself, the name would come from that entry and the rule of the
    // first sub-account would go untested.
    ASSERT_TRUE(query(QStringLiteral("select count(*) from S_SCHET where SCHET in ('60', '60.')")).toInt() == 0);

    const ReportInfo *oboro = FindReport(QStringLiteral("pr_oboro"));
    ASSERT_TRUE(oboro);
    data.qS_OFFIC.open();
    for (const bool subaccounts : {false, true}) {
        SCOPED_TRACE(subaccounts ? "by sub-accounts" : "by accounts");
        ReportParams p;
        p.from = QDate(2015, 8, 1);
        p.to = QDate(2015, 9, 30);
        p.subaccounts = subaccounts;
        RunReport(data, *oboro, p);
        QMap<QString, QString> names;
        // A null SCHET turns into the empty string here, so the row without a sub-account is found
        // under the empty key.
        for (bool ok = data.qPR_OBORO.first(); ok; ok = data.qPR_OBORO.next())
            names.insert(data.qPR_OBORO.value("SCHET").toString(), data.qPR_OBORO.value("SCHET_NAMEV").toString());
        ASSERT_TRUE(names.contains(QString())) << "the documents without a sub-account";
        // An empty name is allowed only together with an empty account.
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            EXPECT_TRUE(it.key().isEmpty() || !it.value().isEmpty()) << "no name for " << it.key().toStdString();
        if (!subaccounts) {
            EXPECT_EQ(names.value(QStringLiteral("60")), first60);
            EXPECT_EQ(names.value(QStringLiteral("62")), QStringLiteral("Расчеты с покупателями"));
        }

        // The variables take their values from the datasets that RunReport has just filled, so
        // this call has to follow it in each round.
        const report::Prepared printed =
            PrepareProgramTemplate(dm, data, QStringLiteral("pr_oboro"), ReportTemplateVariables(data, *oboro));
        QStringList texts;
        for (const report::Page &page : printed.pages)
            for (const report::Item &it : page.items)
                texts << it.text;
        // The dataset row has an empty account; the words for it appear only on the printed page,
        // so they are looked for among the items.
        EXPECT_TRUE(texts.contains(QStringLiteral("без корр.счета"))) << texts.join('|').toStdString();
        if (!subaccounts) {
            // The items of a row follow one another, so the name is the text right after the
            // account. The match is on the whole text, and value() returns an empty string past
            // the end instead of failing hard.
            const qsizetype row = texts.indexOf(QStringLiteral("60"));
            ASSERT_GE(row, 0);
            EXPECT_EQ(texts.value(row + 1), first60);
        }
    }
}

// Amounts of millions on paper: grouped by thousands all the way, in the reports and in the
// printed list, as a user reads them in the PDF.
TEST_F(Reports, MillionsAreGroupedByThousandsOnPaper)
{
    // One debit and one credit document, each on a day that the reports below are limited to, with
    // eight digits before the decimals so that two group separators are needed.
    dm.db().execute(QStringLiteral("insert into RADUR (NMR, OPER, DAT_R, DATA, KLIEN, SUMMA) values "
                                   "(gen_id(entity_id, 1), 'dt', '2015-12-15', '2015-12-15', 'ФСС', 12501398.90)"));
    dm.db().execute(QStringLiteral("insert into RADUR (NMR, OPER, DAT_R, DATA, KLIEN, SUMMA) values "
                                   "(gen_id(entity_id, 1), 'kp', '2015-12-15', '2015-12-15', 'ФСС', 99535735.43)"));
    for (const char *id : {"pr_opera", "pr_oboro", "pr_dat_d", "pr_klien_k", "pr_regis"}) {
        const QString pdf = pf.filePath(QString::fromLatin1(id) + QStringLiteral(".pdf"));
        const CliResult r = cli({"report", id, "--from", "15.12.2015", "--to", "15.12.2015", "--out", pdf});
        ASSERT_EQ(r.status, 0) << id << ": " << r.err.toStdString();
        const QString text = pdfText(pdf);
        // The _k report and the register show the credit amount: the register lists kp and dp, and
        // the debit document here is a dt. The other reports are checked by the debit amount.
        const QString side = QString::fromLatin1(id).endsWith(QLatin1String("_k")) ||
                                     QString::fromLatin1(id) == QLatin1String("pr_regis")
                                 ? QStringLiteral("99 535 735,43")
                                 : QStringLiteral("12 501 398,90");
        EXPECT_TRUE(text.contains(side)) << id << "\n" << text.toStdString();
        // Catches a number in which only the last thousands are split off: "12501 398,90" contains
        // "2501 398,90", four digits, a blank and three digits.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d{4} \\d{3},\\d{2}")))) << id;
    }

    // The printed list of the documents of that day.
    Dataset &docs = data.qRADUR;
    DocumentFilter day;
    day.DF_ = QDate(2015, 12, 15);
    day.DT_ = QDate(2015, 12, 15);
    OpenDocumentList(docs, day);
    data.qS_OFFIC.open();
    // DocumentListVariables takes only the dataset, so the filter has to be applied by
    // OpenDocumentList before this call.
    const report::Prepared list =
        PrepareProgramTemplate(dm, data, QStringLiteral("p_radur"), DocumentListVariables(docs));
    QStringList texts;
    for (const report::Item &it : list.pages.at(0).items)
        texts << it.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("12 501 398,90"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("99 535 735,43"))) << texts.join('|').toStdString();
}

// The amount in words on the printed order: one blank between the words, whatever digits are
// zero.
TEST_F(Reports, AmountInWordsOnTheOrderHasSingleBlanks)
{
    // Amounts with empty groups in different places: 10100 is 101.00, 100000 is 1 000.00 and
    // 100010105 is 1 000 101.05, with nothing to say for the thousands. They also cover the
    // endings "рубль" and "рублей" and the feminine "одна тысяча".
    const struct {
        qint64 kopecks;
        const char *words;
    } cases[] = {
        {10100, "Сто один рубль 00 копеек"},
        {100000, "Одна тысяча рублей 00 копеек"},
        {100010105, "Один миллион сто один рубль 05 копеек"},
        {1250139890, "Двенадцать миллионов пятьсот одна тысяча триста девяносто восемь рублей 90 копеек"},
    };
    for (const auto &c : cases) {
        // The key is taken before the insert, so the order can be printed by it without searching
        // for the row.
        const int key = dm.NewKey();
        dm.db().execute(QStringLiteral("insert into RADUR (NMR, OPER, DAT_R, DATA, KLIEN, SUMMA) values "
                                       "(:N, 'kp', '2015-09-15', '2015-09-15', 'ФСС', :S)"),
                        {{"N", key}, {"S", QVariant::fromValue(Money(c.kopecks))}});
        const report::Prepared p = PreparePaymentOrders(dm, data, {key});
        QStringList words;
        // "копе" is common to the forms of the word, so the amount line is found whatever its
        // ending. Comparing with a list of one also proves that it is printed once and in a single
        // item.
        for (const report::Item &it : p.pages.at(0).items)
            if (it.text.contains(QStringLiteral("копе")))
                words << it.text;
        EXPECT_EQ(words, QStringList{QString::fromUtf8(c.words)}) << c.kopecks;
    }
}

TEST_F(Reports, TheZeroRuleOfTheTaxFields)
{
    // Inserts an order with the given payer status and returns its key. The statement names all
    // seven tax fields, so a caller's map holds each of them, also the empty ones.
    auto insert = [&](const QString &stt, const QVariantMap &fields) {
        const int key = dm.NewKey();
        QVariantMap p{{"NMR", key}, {"STT", stt}};
        for (auto it = fields.begin(); it != fields.end(); ++it)
            p.insert(it.key(), it.value());
        dm.db().execute(
            QStringLiteral("insert into RADUR (NMR, OPER, DAT_R, DATA, KLIEN, SUMMA, STT, KBK, OKATO, OSNPL, "
                           "NPER, NDOK, DDOK, TYPPL) values (:NMR, 'kp', '2015-10-05', '2015-10-05', "
                           "'ФСС', 10, :STT, :KBK, :OKATO, :OSNPL, :NPER, :NDOK, :DDOK, :TYPPL)"),
            p);
        return key;
    };
    // The date is a null value, while the texts are empty strings; both have to count as empty.
    const QVariantMap empty{{"KBK", ""},  {"OKATO", ""},        {"OSNPL", ""}, {"NPER", ""},
                            {"NDOK", ""}, {"DDOK", QVariant()}, {"TYPPL", ""}};
    QVariantMap masked = empty;
    // What an input mask leaves when nothing is typed: dots and blanks only. It must be treated
    // like an empty field.
    masked["NPER"] = QStringLiteral("  .  .    ");
    // The quote in NDOK tests the escaping, and the empty TYPPL shows that the rule works field by
    // field in an order that is otherwise filled.
    QVariantMap filled{{"KBK", "18210301000011000110"},
                       {"OKATO", "45000000"},
                       {"OSNPL", "ТП"},
                       {"NPER", "КВ.02.2015"},
                       {"NDOK", "12'3"},
                       {"DDOK", QDate(2015, 7, 23)},
                       {"TYPPL", ""}};
    const int withStatus = insert(QStringLiteral("01"), empty);
    const int withoutStatus = insert(QString(), masked);
    const int maskWithStatus = insert(QStringLiteral("08"), masked);
    const int mixed = insert(QStringLiteral("01"), filled);
    Dataset &docs = data.qRADUR;
    // Opened after the four inserts, so that locate() finds them in the rows read.
    docs.open();
    // PaymentOrderVariables works on the current row, so the cursor is moved to the order first.
    auto vars = [&](int key) {
        EXPECT_TRUE(docs.locate(QStringLiteral("NMR"), key));
        return PaymentOrderVariables(docs);
    };
    const QStringList names{"KBK", "OKATO", "OSNPL", "NPER", "NDOK", "DDOK", "TYPPL"};
    // Pairs the expected values with the names by position; their order matters, as the result is
    // compared as a whole list.
    auto pairs = [&](const QStringList &values) {
        ReportVariables v;
        for (int i = 0; i < names.size(); ++i)
            v << qMakePair(names[i], values[i]);
        return v;
    };
    // With a status an empty field becomes a bare 0, a number to the template; without one it
    // becomes '', an empty text literal.
    EXPECT_EQ(vars(withStatus), pairs({"0", "0", "0", "0", "0", "0", "0"}));
    EXPECT_EQ(vars(withoutStatus), pairs({"''", "''", "''", "''", "''", "''", "''"}));
    EXPECT_EQ(vars(maskWithStatus), pairs({"0", "0", "0", "0", "0", "0", "0"}));
    // The quote is doubled inside the literal, so that 12'3 becomes '12''3' and does not end the
    // text early. Only the empty TYPPL turns into 0.
    EXPECT_EQ(vars(mixed),
              pairs({"'18210301000011000110'", "'45000000'", "'ТП'", "'КВ.02.2015'", "'12''3'", "'23.07.2015'", "0"}));

    // In the printed form: the zeros in the budget row, the quote as it was typed.
    const QString pdf = pf.filePath(QStringLiteral("orders.pdf"));
    ASSERT_EQ(cli({"print-order", QString::number(withStatus), QString::number(mixed), "--out", pdf}).status, 0);
    // The -layout option keeps what stands side by side on one line. The seven zeros can then be
    // matched as a line of their own, with single blanks after pdfText has joined the runs.
    const QString text = pdfText(pdf, {"-layout"});
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\n\\s*0 0 0 0 0 0 0\\s*\\n")))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("12'3"))) << text.toStdString();
}

TEST_F(Reports, TheDocumentListsFilterLine)
{
    // The parameters are set without opening the list: the variables depend on the parameters and
    // not on the rows.
    Dataset &docs = data.qRADUR;
    docs.setParam("DF_", QVariant());
    docs.setParam("DT_", QVariant());
    docs.setParam("KLIEN_", QVariant());
    docs.setParam("SCHET_", QVariant());
    docs.setParam("STS_", QVariant());
    // Three filters are empty here, client, account and mark, so two commas remain between the
    // slashes.
    EXPECT_EQ(DocumentListVariables(docs), (ReportVariables{{"DF_", "'    .   .    '"},
                                                            {"DT_", "'    .   .    '"},
                                                            {"PERIOD_", "'за весь период'"},
                                                            {"FLT_", "'/ ,, /'"}}));
    // With only a start the period text ends after "с 01.01.2015" and has no "по" part, while DT_
    // stays the blank mask.
    docs.setParam("DF_", QDate(2015, 1, 1));
    docs.setParam("KLIEN_", QStringLiteral("0017"));
    docs.setParam("SCHET_", QStringLiteral("51."));
    docs.setParam("STS_", 1);
    EXPECT_EQ(DocumentListVariables(docs), (ReportVariables{{"DF_", "'01.01.2015'"},
                                                            {"DT_", "'    .   .    '"},
                                                            {"PERIOD_", "'за период с 01.01.2015'"},
                                                            {"FLT_", "'/ 0017,51.,с меткой /'"}}));
    // Zero is a filter of its own, "без метки", and must not be taken for the null that means no
    // filter. FLT_ is read as the last pair of the list.
    docs.setParam("STS_", 0);
    EXPECT_EQ(DocumentListVariables(docs).last().second, QStringLiteral("'/ 0017,51.,без метки /'"));
}

TEST_F(Reports, PaymentOrdersOneAfterAnotherInOneFile)
{
    // The numbers are not in rising order and the middle one is of another kind, so the pages
    // prove that the order of the arguments is kept and that each document gets its own form.
    const int a = order(QStringLiteral("232")), b = order(QStringLiteral("17"), QStringLiteral("dp")),
              c = order(QStringLiteral("231"));
    ASSERT_TRUE(a && b && c);
    const QString pdf = pf.filePath(QStringLiteral("day.pdf"));
    const CliResult r = cli({"print-order", QString::number(a), QString::number(b), QString::number(c), "--out", pdf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("документов 3, страниц 3"))) << r.out.toStdString();
    // pdftotext puts a form feed after each page, so the empty part behind the last one is
    // dropped. The size is asserted before the pages are indexed.
    const QStringList pages = pdfText(pdf).split(QChar(0x0c), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ № 232")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("15340-00")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Пятнадцать тысяч триста сорок рублей 00 копеек")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("0401060")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("ПЛАТЕЖНОЕ ТРЕБОВАНИЕ № 17")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("0401061")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("59000-00")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("ПЛАТЕЖНОЕ ПОРУЧЕНИЕ № 231")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("47200-00")));

    // The same orders as RTF, read by LibreOffice.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    ASSERT_FALSE(soffice.isEmpty()) << "LibreOffice is not installed: scripts/deps.sh test installs it";
    const QString doc = pf.filePath(QStringLiteral("day.doc"));
    ASSERT_EQ(cli({"print-order", QString::number(a), "--out", doc}).status, 0);
    QProcess lo;
    // The profile inside the test folder keeps this run apart from any LibreOffice already open
    // for the user. The result takes the base name of the source, day.pdf, and the separate output
    // folder keeps it from replacing the day.pdf written above.
    lo.start(soffice, {"-env:UserInstallation=file://" + pf.filePath(QStringLiteral("lo")), "--headless",
                       "--convert-to", "pdf", "--outdir", pf.filePath(QStringLiteral("lo-out")), doc});
    ASSERT_TRUE(lo.waitForFinished(180000));
    const QString fromRtf = pdfText(pf.filePath(QStringLiteral("lo-out/day.pdf")));
    EXPECT_TRUE(fromRtf.contains(QStringLiteral("15340-00"))) << fromRtf.toStdString();
    EXPECT_TRUE(fromRtf.contains(QStringLiteral("Пятнадцать тысяч триста сорок рублей 00 копеек")));
}

TEST_F(Reports, RefusalsOfTheCliSayWhy)
{
    const QString pdf = pf.filePath(QStringLiteral("x.pdf"));
    CliResult r = cli({"print-order", "999999", "--out", pdf});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Документ 999999 не найден"))) << r.err.toStdString();
    // A kt document exists but is no payment order, so this refusal differs from the one for a
    // missing number.
    const int entry = query(QStringLiteral("select min(NMR) from RADUR where OPER = 'kt'")).toInt();
    r = cli({"print-order", QString::number(entry), "--out", pdf});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("не является платежным поручением"))) << r.err.toStdString();
    // Status 2 marks a command that cannot be carried out as written, such as an unsupported file
    // type or an unknown report; status 1 marks a failure met while working on a valid one.
    EXPECT_EQ(cli({"print-order", "12", "--out", pf.filePath(QStringLiteral("x.xls"))}).status, 2);
    EXPECT_EQ(cli({"report", "pr_nothing", "--out", pdf}).status, 2);
    // The refusals so far all named this file or stopped earlier, and none of them may leave it
    // behind.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // Deletes only the copy in this test's folder. The report id stays valid, so the failure is a
    // missing file with status 1 and not an unknown report.
    ASSERT_TRUE(QFile::remove(pf.filePath(QStringLiteral("reports/pr_regis.fr3"))));
    r = cli({"report", "pr_regis", "--out", pdf});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("pr_regis: Файл отчета не найден."))) << r.err.toStdString();
}

// A full disk while a report or a payment order is written, in every format: radur-cli says in
// Russian which file and why, exits with 1 and prints no "Записан файл"; the earlier file stays
// byte for byte and nothing is left beside it.
TEST_F(Reports, AFullDiskLeavesTheEarlierFileAndSaysWhy)
{
    const int a = order(QStringLiteral("232"));
    ASSERT_TRUE(a);
    const QString out = pf.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(out));
    const QByteArray earlier = "earlier file";
    // The commands come without --out, which is added for each format in the inner loop.
    for (const QStringList &command : {QStringList{"report", "pr_opera", "--from", "01.08.2015", "--to", "30.09.2015"},
                                       QStringList{"print-order", QString::number(a)}}) {
        for (const QString name : {"r.pdf", "r.doc", "r.xlsx", "r.htm"}) {
            const QString file = out + QLatin1Char('/') + name;
            QFile f(file);
            // The earlier content is written and closed before the disk is made full, as it has to
            // be complete on disk for the comparison.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(earlier);
            f.close();
            CliResult r;
            {
                // The block limits the full disk to the CLI run; the reading below and the next
                // round's earlier file need the space back.
                const ScopedFullDisk full;
                r = cli(command + QStringList{"--out", file});
            }
            const std::string what = (command.first() + " " + name).toStdString();
            EXPECT_EQ(r.status, 1) << what;
            EXPECT_EQ(r.out, "") << what;
            // The whole error output is compared, so an additional line or a message without the
            // path would fail as well.
            EXPECT_EQ(r.err, "Не удалось записать файл " + file + ": нет места на диске\n") << what;
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), earlier) << what;
            f.close();
            // Only the target may be in the folder, so a partly written temporary file would show
            // up here.
            EXPECT_EQ(leftovers(out), QStringList{name}) << what;
            // Clears the folder for the next format; otherwise this file would count as a leftover
            // there.
            ASSERT_TRUE(f.remove());
        }
    }
}

// The payment order drawn to the geometry of form 0401060: the ruled lines of the grid where the
// form has them, in millimetres from the form's corner (20 mm from the sheet's left edge).
// The payment code (field 22) prints at the form's size when it fits its box, "0" above all, and
// only a long one gets smaller, whole.
TEST_F(Reports, PaymentCodePrintsAtTheFormsSizeWhenItFits)
{
    const int key = order(QStringLiteral("232"));
    const QString uin20 = QStringLiteral("18201234567890123456");
    // Each case gives the code and the range its font size must fall in. Equal bounds demand
    // exactly 10, while the code of 20 digits has to shrink to between 5 and 7.
    for (const auto &[uin, minSize, maxSize] :
         {std::tuple{QStringLiteral("0"), 10.0, 10.0}, std::tuple{QStringLiteral("1234567"), 10.0, 10.0},
          std::tuple{uin20, 5.0, 7.0}}) {
        SCOPED_TRACE(uin.toStdString());
        dm.db().execute(QStringLiteral("update RADUR set UIN = :U where NMR = :N"), {{"U", uin}, {"N", key}});
        const report::Prepared p = PreparePaymentOrders(dm, data, {key});
        ASSERT_EQ(p.pages.size(), 1u);
        const report::Item *code = nullptr;
        // The item is found by its place and not by its text: 115 and 127 mm within the form, plus
        // its corner at 20 and 10, give 135 and 137 on the sheet.
        for (const report::Item &it : p.pages[0].items)
            if (it.kind == report::Item::Kind::Text && std::abs(it.x - (20 + 115)) < 0.05 &&
                std::abs(it.y - (10 + 127)) < 0.05)
                code = &it;
        ASSERT_NE(code, nullptr);
        // A long code may be broken over lines, so the breaks are taken out before checking that
        // no digit is lost.
        EXPECT_EQ(QString(code->text).remove(QLatin1Char('\n')), uin);
        EXPECT_GE(p.style(code->style).fontSize, minSize);
        EXPECT_LE(p.style(code->style).fontSize, maxSize);
    }
}

TEST_F(Reports, PaymentOrderFollowsTheFormsGeometry)
{
    const int key = order(QStringLiteral("232"));
    const report::Prepared p = PreparePaymentOrders(dm, data, {key});
    ASSERT_EQ(p.pages.size(), 1u);
    const report::Page &page = p.pages[0];
    EXPECT_DOUBLE_EQ(page.width, 210);
    const double left = 20, top = 10;
    // Takes both end points in millimetres of the form and adds its corner. An item stores its
    // start and its extent, so the end is x + w and y + h, and a line drawn in the opposite
    // direction would not match.
    auto hasLine = [&](double x1, double y1, double x2, double y2) {
        for (const report::Item &it : page.items)
            if (it.kind == report::Item::Kind::Line && std::abs(it.x - (left + x1)) < 0.05 &&
                std::abs(it.y - (top + y1)) < 0.05 && std::abs(it.x + it.w - (left + x2)) < 0.05 &&
                std::abs(it.y + it.h - (top + y2)) < 0.05)
                return true;
        return false;
    };
    // Each entry is y, then x from and to: {42, 0, 180} is a line on the sheet from (20, 52) to
    // (200, 52).
    const double horizontal[][3] = {{8, 0, 35},      {8, 47.5, 82.5}, {23, 90, 125},   {23, 130, 165},  {42, 0, 180},
                                    {47, 0, 100},    {57, 100, 180},  {72, 0, 115},    {77, 100, 115},  {87, 0, 180},
                                    {92, 100, 115},  {102, 0, 115},   {107, 0, 100},   {117, 100, 180}, {122, 100, 115},
                                    {122, 135, 155}, {127, 100, 115}, {127, 135, 155}, {132, 0, 180},   {137, 0, 180},
                                    {167, 0, 180},   {180, 60, 120},  {195, 60, 120}};
    for (const auto &h : horizontal)
        EXPECT_TRUE(hasLine(h[1], h[0], h[2], h[0])) << "y " << h[0] << ": " << h[1] << " - " << h[2];
    // Here x comes first, then y from and to: {20, 27, 42} runs at x 40 on the sheet from y 37
    // down to 52.
    const double vertical[][3] = {{20, 27, 42},    {50, 42, 47},    {50, 102, 107}, {100, 42, 132}, {115, 42, 132},
                                  {135, 117, 132}, {155, 117, 132}, {45, 132, 137}, {75, 132, 137}, {85, 132, 137},
                                  {110, 132, 137}, {145, 132, 137}, {170, 132, 137}};
    for (const auto &v : vertical)
        EXPECT_TRUE(hasLine(v[0], v[1], v[0], v[2])) << "x " << v[0] << ": " << v[1] << " - " << v[2];
    // The two framed boxes: the form's code and the payer status.
    auto box = [&](const QString &text, double x, double y, double w, double h) {
        // The first item with this text decides, so a text used here should not occur earlier on
        // the page in another place.
        for (const report::Item &it : page.items)
            if (it.kind == report::Item::Kind::Text && it.text == text)
                return std::abs(it.x - (left + x)) < 0.05 && std::abs(it.y - (top + y)) < 0.05 &&
                       std::abs(it.w - w) < 0.05 && std::abs(it.h - h) < 0.05 && p.style(it.style).frame == 15;
        return false;
    };
    EXPECT_TRUE(box(QStringLiteral("0401060"), 165, 0, 15, 7));
    EXPECT_TRUE(box(QStringLiteral("01"), 173, 16, 7, 7));

    // In the PDF the words stand where the form has them: "Сумма" at x 100, "Плательщик" at y 67.
    const QString pdf = pf.filePath(QStringLiteral("geometry.pdf"));
    WriteReportFile(p, pdf);
    const QString html = pdfText(pdf, {"-bbox"});
    // Looks among all occurrences of the word for one near the given place, since a word may stand
    // on the form more than once. The place is in millimetres of the sheet, so the callers add the
    // form's corner.
    auto wordAt = [&](const QString &word, double xMm, double yMm) {
        const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>") +
                                    QRegularExpression::escape(word) + QStringLiteral("</word>"));
        for (auto it = re.globalMatch(html); it.hasNext();) {
            const auto m = it.next();
            // The PDF measures in points, 72 to the inch of 25.4 mm: an xMin of 341.6 is about
            // 120.5 mm, where "Сумма" is expected.
            const double x = m.captured(1).toDouble() * 25.4 / 72, y = m.captured(2).toDouble() * 25.4 / 72;
            // The tolerance is wider than for the lines, because pdftotext reports the box of the
            // word and not that of the field around it.
            if (std::abs(x - xMm) < 1.5 && std::abs(y - yMm) < 1.5)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(wordAt(QStringLiteral("Сумма"), left + 100.5, top + 42.2)) << html.toStdString();
    EXPECT_TRUE(wordAt(QStringLiteral("Плательщик"), left + 0.5, top + 67.2));
    EXPECT_TRUE(wordAt(QStringLiteral("Получатель"), left + 0.5, top + 127.2));
    EXPECT_TRUE(wordAt(QStringLiteral("0401060"), left + 166.5, top + 1.5));
    EXPECT_TRUE(wordAt(QStringLiteral("15340-00"), left + 115.5, top + 42.2));
}

} // namespace
