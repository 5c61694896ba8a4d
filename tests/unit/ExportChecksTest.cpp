// The checks of a payment order before the client-bank file is written: one good order, changed
// one requisite at a time, must give exactly the reasons listed (and a good variant none).

#include "exchange/ExportChecks.h"
#include "refbooks/Checksums.h"

#include <QMap>

#include <gtest/gtest.h>

#include <functional>

namespace
{

// The account key must fit the BIK, or every case would gain a reason. The digits 987 of the BIK
// and the 20 of the account, weighted 7, 1, 3 in turn, give last digits that add up to 70, a
// multiple of 10. Changing the account or the BIK alone breaks this.
ClientBankParty payer()
{
    return {"40702810500000012345", "7721538648", "772101001",           "ООО \"РОМАШКА-СЕВЕР\"",
            "ПАО \"БАНК ПРИМЕР\"",  "044525987",  "30101810900000000987"};
}

ClientBankParty recipient()
{
    // Values go in by position, so a field inserted into ClientBankParty would shift them
    // silently. The last one is empty and the "good" case still expects no reasons: a bank without
    // a correspondent account passes.
    return {"40702810816540001234",   "6671045297", "667101001", "ООО \"ВЕКТОР ПЛЮС\"",
            "ОАО \"УРАЛЬСКИЙ БАНК\"", "046577321",  ""};
}

ClientBankOrder ordinaryOrder()
{
    ClientBankOrder o;
    o.DOKU = "12";
    o.DATA = QDate(2015, 3, 13);
    // Money takes hundredths: 123450 is 1234.50.
    o.SUMMA = Money(123450);
    o.NAZNA = "Оплата по счету 5 за март";
    o.OCHER = "5";
    return o;
}

// A tax paid to the tax office's account at a settlement centre of the Bank of Russia.
ClientBankParty taxOffice()
{
    // For this BIK, ending in 001, the key is worked out with 0 and the BIK's fifth and sixth
    // digits, 099, in place of its last three. The weighted sum is then 50 and the key holds; with
    // 001 it would be 37 and fail.
    return {"40101810100000010001", "7721000176", "772101001", "УФК по г. Москве (ИФНС России № 99)",
            "ОТДЕЛЕНИЕ 1 МОСКВА",   "044599001",  ""};
}

ClientBankOrder budgetOrder()
{
    // The common fields come from the ordinary order, so the budget cases differ from it only in
    // what follows. KBK alone does not make a payment a budget one: an ordinary order with KBK
    // "123" expects no reasons.
    ClientBankOrder o = ordinaryOrder();
    o.NAZNA = "НДФЛ за март 2015";
    o.STT = "02";
    o.KBK = "18210102010011000110";
    // OKATO carries the code that the messages call ОКТМО, of 8 or 11 digits.
    o.OKATO = "45390000";
    o.OSNPL = "ТП";
    o.NPER = "МС.03.2015";
    o.TYPPL = "0";
    return o;
}

BudgetCodeLists codes()
{
    BudgetCodeLists c;
    // Statuses are compared as two-character text, hence the padding: "01" to "24". Status "99" in
    // the cases must stay outside this range.
    for (int i = 1; i <= 24; ++i)
        c.statuses << QString::number(i).rightJustified(2, QLatin1Char('0'));
    // "0" is listed because it is the accepted way to write that there is no basis; the same goes
    // for the payment types below.
    c.bases = QStringList{"ТП", "ЗД", "БФ", "ТР", "РС", "ОТ", "РТ", "ПБ", "ПР", "АП", "АР", "ИН", "ТЛ", "ЗТ", "0"};
    c.types = QStringList{"НС", "ПЛ", "ГП", "ВЗ", "АВ", "ПЕ", "ПЦ", "СА", "АШ", "ИШ", "0"};
    return c;
}

struct Case {
    const char *what;
    // Receives the order, the payer and the recipient, in this order, and spoils them in place.
    std::function<void(ClientBankOrder &, ClientBankParty &, ClientBankParty &)> change;
    QStringList reasons;
};

void runCases(const std::vector<Case> &cases, const ClientBankOrder &base, const ClientBankParty &to)
{
    for (const Case &c : cases) {
        // Fresh copies for each case keep one case's change out of the next. The whole list is
        // compared, so an extra reason or another order of reasons fails as well as a missing one.
        ClientBankOrder o = base;
        ClientBankParty from = payer();
        ClientBankParty r = to;
        c.change(o, from, r);
        EXPECT_EQ(PaymentOrderProblems(o, from, r, codes()), c.reasons) << c.what;
    }
}

} // namespace

TEST(ExportChecks, OrdinaryOrderRequisites)
{
    using O = ClientBankOrder;
    using P = ClientBankParty;
    // The INN cases turn on the control digit, a weighted sum modulo 11 and then modulo 10. For
    // 7708123010 the sum is 109, the remainder 10 and the digit 0, so the second modulo is needed.
    // A 12-digit number has two such digits; 502401234565 is wrong only in the second. Ten zeros
    // satisfy the arithmetic yet are expected to be refused, so they need a check of their own.
    const std::vector<Case> cases{
        {"good", [](O &, P &, P &) {}, {}},
        {"recipient INN of a person, 12 digits", [](O &, P &, P &r) { r.INN = "502401234564"; }, {}},
        {"INN with a remainder of 10", [](O &, P &, P &r) { r.INN = "7708123010"; }, {}},
        {"recipient without INN: 0", [](O &, P &, P &r) { r.INN = "0"; }, {}},
        {"recipient INN empty", [](O &, P &, P &r) { r.INN = ""; }, {}},
        {"payer INN 0", [](O &, P &p, P &) { p.INN = "0"; }, {}},
        {"payer INN empty", [](O &, P &p, P &) { p.INN = ""; }, {"Не указан ИНН плательщика"}},
        {"recipient INN control digit",
         [](O &, P &, P &r) { r.INN = "7721538649"; },
         {"ИНН получателя 7721538649: неверное контрольное число"}},
        {"12-digit INN, second control digit",
         [](O &, P &, P &r) { r.INN = "502401234565"; },
         {"ИНН получателя 502401234565: неверное контрольное число"}},
        {"INN of 11 digits",
         [](O &, P &p, P &) { p.INN = "77215386481"; },
         {"ИНН плательщика 77215386481: должно быть 10 или 12 цифр"}},
        {"INN with a letter",
         [](O &, P &, P &r) { r.INN = "66710452O7"; },
         {"ИНН получателя 66710452O7: должно быть 10 или 12 цифр"}},
        {"INN of zeros",
         [](O &, P &, P &r) { r.INN = "0000000000"; },
         {"ИНН получателя 0000000000: неверное контрольное число"}},
        {"blanks around values are not part of them",
         [](O &, P &p, P &r) {
             // Trimming has to come before the length check: with its two blanks this 10-digit INN
             // is 12 characters long. The key check needs a trimmed BIK too, as it uses the last
             // three digits.
             p.INN = " 7721538648 ";
             r.BIK = "046577321 ";
         },
         {}},
        {"KPP empty", [](O &, P &, P &r) { r.KPP = ""; }, {}},
        {"KPP 0", [](O &, P &, P &r) { r.KPP = "0"; }, {}},
        {"KPP with Latin letters", [](O &, P &, P &r) { r.KPP = "7721AB001"; }, {}},
        {"KPP of 8", [](O &, P &p, P &) { p.KPP = "77210100"; }, {"КПП плательщика 77210100: неверный формат"}},
        {"KPP in lower case",
         [](O &, P &, P &r) { r.KPP = "7721ab001"; },
         {"КПП получателя 7721ab001: неверный формат"}},
        {"KPP with a Cyrillic О",
         [](O &, P &, P &r) { r.KPP = "772101О01"; },
         {"КПП получателя 772101О01: неверный формат"}},
        {"account key",
         [](O &, P &, P &r) { r.R_SCH = "40702810900000000777"; },
         {"Счет получателя 40702810900000000777: неверный контрольный ключ (БИК 046577321)"}},
        {"payer account key",
         [](O &, P &p, P &) { p.R_SCH = "40702810600000012345"; },
         {"Счет плательщика 40702810600000012345: неверный контрольный ключ (БИК 044525987)"}},
        {"account of 19 digits",
         [](O &, P &, P &r) { r.R_SCH = "4070281081654000123"; },
         {"Счет получателя 4070281081654000123: должно быть 20 цифр"}},
        {"account empty", [](O &, P &, P &r) { r.R_SCH = ""; }, {"Не указан счет получателя"}},
        {"treasury account at a settlement centre",
         [](O &, P &, P &r) {
             r.R_SCH = "40101810100000010001";
             r.BIK = "044599001";
         },
         {}},
        {"treasury account of a treasury office, no key",
         [](O &, P &, P &r) {
             // Weighted with 983 from the BIK, this account sums to 65, which is no multiple of
             // 10. It passes only if such accounts skip the key check.
             r.R_SCH = "03100643000000018500";
             r.BIK = "017003983";
         },
         {}},
        {"BIK of 8 digits",
         [](O &, P &, P &r) { r.BIK = "04657732"; },
         {"БИК банка получателя 04657732: должно быть 9 цифр"}},
        {"BIK empty", [](O &, P &, P &r) { r.BIK = ""; }, {"Не указан БИК банка получателя"}},
        {"purpose of 210", [](O &o, P &, P &) { o.NAZNA = QString(210, QChar(u'ж')); }, {}},
        {"purpose of 211",
         [](O &o, P &, P &) { o.NAZNA = QString(211, QChar(u'ж')); },
         {"Назначение платежа длиннее 210 символов (211)"}},
        {"purpose with the VAT line over 210",
         [](O &o, P &, P &) {
             // The joined text is what gets measured. 190 letters and the 16 characters of NDS
             // make 206, within the limit; the expected 220 includes 14 more characters added by
             // the joining.
             o.NAZNA = QString(190, QChar(u'ж'));
             o.NDS = "НДС 18% - 188.31";
         },
         {"Назначение платежа длиннее 210 символов (220)"}},
        {"purpose empty", [](O &o, P &, P &) { o.NAZNA = "   "; }, {"Не указано назначение платежа"}},
        {"no number, date, amount",
         [](O &o, P &, P &) {
             o.DOKU = " ";
             o.DATA = QDate();
             o.SUMMA = Money(0);
         },
         {"Не указан номер", "Не указана дата", "Сумма должна быть больше нуля"}},
        {"negative amount", [](O &o, P &, P &) { o.SUMMA = Money(-1); }, {"Сумма должна быть больше нуля"}},
        {"budget fields of an ordinary payment are not checked", [](O &o, P &, P &) { o.KBK = "123"; }, {}},
        {"several faults in the order of the form",
         [](O &o, P &, P &r) {
             // The emptied account gives one reason, that it is missing, and none about its length
             // or key.
             r.INN = "7721538649";
             r.R_SCH = "";
             o.NAZNA = "";
         },
         {"ИНН получателя 7721538649: неверное контрольное число", "Не указан счет получателя",
          "Не указано назначение платежа"}},
    };
    runCases(cases, ordinaryOrder(), recipient());
}

TEST(ExportChecks, BudgetPaymentFields)
{
    using O = ClientBankOrder;
    using P = ClientBankParty;
    const std::vector<Case> cases{
        {"good", [](O &, P &, P &) {}, {}},
        {"OKTMO of 11 digits", [](O &o, P &, P &) { o.OKATO = "45390000123"; }, {}},
        {"period of a quarter, a year, a date, a customs office", [](O &o, P &, P &) { o.NPER = "КВ.04.2015"; }, {}},
        {"period of a year", [](O &o, P &, P &) { o.NPER = "ГД.00.2014"; }, {}},
        {"period as a date", [](O &o, P &, P &) { o.NPER = "28.04.2015"; }, {}},
        {"customs office code",
         [](O &o, P &, P &) {
             o.NPER = "10130010";
             o.OSNPL = "0";
         },
         {}},
        {"empty basis and period are written as 0",
         [](O &o, P &, P &) {
             // A period of bare separators counts as empty. The basis has to be emptied with it,
             // because ТП with a period of "0" is refused in a case below.
             o.OSNPL = "";
             o.NPER = ".  .";
         },
         {}},
        {"status not in the list", [](O &o, P &, P &) { o.STT = "99"; }, {"Статус составителя \"99\" не из списка"}},
        {"KBK empty", [](O &o, P &, P &) { o.KBK = ""; }, {"Не указан КБК"}},
        {"KBK of 19",
         [](O &o, P &, P &) { o.KBK = "1821010201001100011"; },
         {"КБК 1821010201001100011: должно быть 20 цифр"}},
        {"KBK of zeros",
         [](O &o, P &, P &) { o.KBK = QString(20, QLatin1Char('0')); },
         {"КБК не может состоять из одних нулей"}},
        {"OKTMO empty", [](O &o, P &, P &) { o.OKATO = " "; }, {"Не указан ОКТМО"}},
        {"OKTMO of 9", [](O &o, P &, P &) { o.OKATO = "453900001"; }, {"ОКТМО 453900001: должно быть 8 или 11 цифр"}},
        {"OKTMO of zeros", [](O &o, P &, P &) { o.OKATO = "00000000"; }, {"ОКТМО не может состоять из одних нулей"}},
        {"basis not in the list", [](O &o, P &, P &) { o.OSNPL = "XX"; }, {"Основание платежа \"XX\" не из списка"}},
        {"month 13",
         [](O &o, P &, P &) { o.NPER = "МС.13.2015"; },
         {"Налоговый период \"МС.13.2015\": неверный формат"}},
        {"quarter 5",
         [](O &o, P &, P &) { o.NPER = "КВ.05.2015"; },
         {"Налоговый период \"КВ.05.2015\": неверный формат"}},
        {"year with a month",
         [](O &o, P &, P &) { o.NPER = "ГД.01.2015"; },
         {"Налоговый период \"ГД.01.2015\": неверный формат"}},
        {"current payment without period",
         [](O &o, P &, P &) { o.NPER = "0"; },
         {"Не указан налоговый период (основание ТП)"}},
        {"payment on a demand names its document",
         [](O &o, P &, P &) {
             // Unlike ТП, the basis ТР accepts a period of "0", but it requires both the number
             // and the date of the document.
             o.OSNPL = "ТР";
             o.NPER = "0";
         },
         {"Не указан номер документа-основания (основание ТР)", "Не указана дата документа-основания (основание ТР)"}},
        {"payment on a demand with its document",
         [](O &o, P &, P &) {
             o.OSNPL = "ТР";
             o.NPER = "15.04.2015";
             o.NDOK = "1234";
             o.DDOK = QDate(2015, 4, 1);
         },
         {}},
        {"payment type not in the list", [](O &o, P &, P &) { o.TYPPL = "ШТ"; }, {"Тип платежа \"ШТ\" не из списка"}},
        {"recipient without INN", [](O &, P &, P &r) { r.INN = "0"; }, {"Не указан ИНН получателя"}},
        {"recipient INN empty", [](O &, P &, P &r) { r.INN = ""; }, {"Не указан ИНН получателя"}},
        {"payer without INN is allowed", [](O &, P &p, P &) { p.INN = "0"; }, {}},
    };
    runCases(cases, budgetOrder(), taxOffice());
}

TEST(ExportChecks, RecipientBankInTheDirectory)
{
    BankInfo open;
    open.bik = "046577321";
    BankInfo closed;
    closed.bik = "044525999";
    // The order is dated 13.03.2015, long before this closing date, and is still refused: its own
    // date does not excuse a closed bank. The entry marked deleted has no date, so its message
    // ends at "закрыт".
    closed.closedOn = QDate(2025, 7, 1);
    BankInfo deleted;
    deleted.bik = "044525998";
    deleted.markedDeleted = true;
    BankInfo restricted;
    restricted.bik = "044525997";
    restricted.restrictions = QStringList{"URRS"};
    const QMap<QString, BankInfo> directory{
        {open.bik, open}, {closed.bik, closed}, {deleted.bik, deleted}, {restricted.bik, restricted}};
    const BankLookup loaded = [&directory](const QString &bik) -> std::optional<BankInfo> {
        // value() on a missing key would return a default BankInfo, and an unknown bank would look
        // like one that was found.
        if (!directory.contains(bik))
            return std::nullopt;
        return directory.value(bik);
    };

    const struct {
        const char *bik;
        QStringList withDirectory;
    } cases[] = {
        {"046577321", {}},
        {"044525999", {"Банк получателя БИК 044525999 закрыт с 01.07.2025"}},
        {"044525998", {"Банк получателя БИК 044525998 закрыт"}},
        {"044525997", {"Банк получателя БИК 044525997: ограничения: URRS (ограничение участия)"}},
        {"044525996", {"Банк получателя БИК 044525996 не найден в справочнике БИК"}},
    };
    for (const auto &c : cases) {
        ClientBankParty r = recipient();
        r.BIK = QString::fromLatin1(c.bik);
        // The key depends on the BIK, so it is worked out again for each bank. Left as it was, the
        // account would sum to 83 instead of 70 with 044525999, and a key fault would join the
        // expected reason.
        r.R_SCH = AccountWithKey(r.R_SCH, r.BIK);
        EXPECT_EQ(PaymentOrderProblems(ordinaryOrder(), payer(), r, codes(), loaded), c.withDirectory) << c.bik;
        // Without a loaded directory the bank is not looked up at all.
        EXPECT_EQ(PaymentOrderProblems(ordinaryOrder(), payer(), r, codes()), QStringList()) << c.bik;
    }
}

TEST(ExportChecks, LineOfAFailingOrder)
{
    EXPECT_EQ(FailedOrderLine({"12", QDate(2015, 3, 2), Money(123450), {"Не указан КБК", "Не указан ОКТМО"}}),
              "п/п № 12 от 02.03.2015 на 1234-50: Не указан КБК; Не указан ОКТМО");
    // Without a date the word "от" goes too, while an empty number leaves its place blank, hence
    // the two spaces after "№".
    EXPECT_EQ(FailedOrderLine({"", QDate(), Money(0), {"Не указан номер"}}), "п/п №  на 0-00: Не указан номер");
    EXPECT_EQ(
        FailedOrdersText({{"1", QDate(2015, 3, 2), Money(5), {"a"}}, {"2", QDate(2015, 3, 3), Money(500), {"b"}}}),
        "п/п № 1 от 02.03.2015 на 0-05: a\nп/п № 2 от 03.03.2015 на 5-00: b");
}
