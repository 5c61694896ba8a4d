/*
 * Checks each payment order an export would write and collects the reasons against it instead of
 * stopping at the first. CheckClientBankExport() gathers the orders, the payer, the code lists
 * and, with a loaded directory, a bank lookup, then takes each order with its client through
 * PaymentOrderProblems(). That hands one list to checkParty(), checkBank() and checkBudget(),
 * which append to it, so the reasons stand in the order of the calls. An order whose list stays
 * empty passes; the others become FailedOrder entries, which FailedOrderLine() and
 * FailedOrdersText() turn into text.
 */
#include "exchange/ExportChecks.h"

#include "common/DisplayFormat.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"
#include "refbooks/Checksums.h"

#include <QHash>
#include <QRegularExpression>

namespace
{

// Takes ASCII digits only, where QChar::isDigit() would also accept those of other scripts. An
// empty text is refused.
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool allZeros(const QString &s)
{
    // Without the first test an empty text would count as all zeros, since 0 == 0.
    return !s.isEmpty() && s.count(QLatin1Char('0')) == s.size();
}

QString quoted(const QString &s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The requisites of one side of the order; `side` is "плательщика" or "получателя". An INN of
// "0" (none) is taken when `zeroInn`; an empty one only when not `innRequired`.
void checkParty(const ClientBankParty &party, const QString &side, bool innRequired, bool zeroInn, QStringList &out)
{
    const QString inn = party.INN.trimmed();
    // The two flags give three cases. The payer (true, true) may have "0" but not an empty INN;
    // the recipient of a budget payment (true, false) may have neither; any other recipient
    // (false, true) may have both. A missing INN never reaches the digit checks below.
    if (inn.isEmpty() || inn == QLatin1String("0")) {
        if (innRequired && (inn.isEmpty() || !zeroInn))
            out << QStringLiteral("Не указан ИНН ") + side;
    } else if (!allDigits(inn) || (inn.size() != 10 && inn.size() != 12)) {
        // Length and digits are tested first, so InnValid() only sees 10 or 12 digits and an INN
        // gets one reason at most.
        out << QStringLiteral("ИНН ") + side + QLatin1Char(' ') + inn + QStringLiteral(": должно быть 10 или 12 цифр");
    } else if (!InnValid(inn)) {
        out << QStringLiteral("ИНН ") + side + QLatin1Char(' ') + inn + QStringLiteral(": неверное контрольное число");
    }

    // NNNNPPXXX: the tax office, the reason of registration (digits or capital Latin letters),
    // the number; none (a person) is written empty or "0".
    static const QRegularExpression kppFormat(QStringLiteral("^[0-9]{4}[0-9A-Z]{2}[0-9]{3}$"));
    const QString kpp = party.KPP.trimmed();
    if (!kpp.isEmpty() && kpp != QLatin1String("0") && !kppFormat.match(kpp).hasMatch())
        out << QStringLiteral("КПП ") + side + QLatin1Char(' ') + kpp + QStringLiteral(": неверный формат");

    const QString bik = party.BIK.trimmed();
    // Kept for the account check below: the control key is computed from account and BIK together,
    // so with a malformed BIK, already reported here, the key is not judged and the account gets
    // no second, misleading reason.
    const bool bikOk = bik.size() == 9 && allDigits(bik);
    if (bik.isEmpty())
        out << QStringLiteral("Не указан БИК банка ") + side;
    else if (!bikOk)
        out << QStringLiteral("БИК банка ") + side + QLatin1Char(' ') + bik + QStringLiteral(": должно быть 9 цифр");

    const QString account = party.R_SCH.trimmed();
    if (account.isEmpty()) {
        out << QStringLiteral("Не указан счет ") + side;
    } else if (account.size() != 20 || !allDigits(account)) {
        out << QStringLiteral("Счет ") + side + QLatin1Char(' ') + account + QStringLiteral(": должно быть 20 цифр");
    } else if (bikOk && !account.startsWith(QLatin1String("03")) && !AccountMatchesBik(account, bik)) {
        // A treasury account (03...) is numbered by the treasury and carries no control key.
        out << QStringLiteral("Счет ") + side + QLatin1Char(' ') + account +
                   QStringLiteral(": неверный контрольный ключ (БИК ") + bik + QLatin1Char(')');
    }
}

// The tax period: МС.01-12, КВ.01-04, ПЛ.01-02 or ГД.00 with the year, a date, or the eight
// digits of a customs office.
bool taxPeriodValid(const QString &period)
{
    // The pattern checks only the shape, the code after it the range: "КВ.03.2015" passes with n =
    // 3, "КВ.05.2015" matches but fails. A text that matches is decided inside this block and
    // never tried as a date.
    static const QRegularExpression form(QStringLiteral("^(МС|КВ|ПЛ|ГД)\\.([0-9]{2})\\.([0-9]{4})$"));
    if (const QRegularExpressionMatch m = form.match(period); m.hasMatch()) {
        const QString kind = m.captured(1);
        const int n = m.captured(2).toInt();
        if (kind == u"МС")
            return n >= 1 && n <= 12;
        if (kind == u"КВ")
            return n >= 1 && n <= 4;
        if (kind == u"ПЛ")
            return n >= 1 && n <= 2;
        // Only ГД is left here, so "ГД.00.2015" passes and "ГД.01.2015" does not.
        return n == 0;
    }
    if (QDate::fromString(period, QStringLiteral("dd.MM.yyyy")).isValid())
        return true;
    // A real date such as "02.03.2015" has returned above; what remains must be eight digits
    // without separators.
    return period.size() == 8 && allDigits(period);
}

// Expects a trimmed value: a lone blank would not count as none. The callers trim first.
bool isNone(const QString &value)
{
    return value.isEmpty() || value == QLatin1String("0");
}

// The budget fields of an order with a payer status.
void checkBudget(const ClientBankOrder &o, const BudgetCodeLists &codes, QStringList &out)
{
    // Not empty here, because PaymentOrderProblems() calls this function only for an order whose
    // trimmed STT holds something.
    const QString status = o.STT.trimmed();
    if (!codes.statuses.isEmpty() && !codes.statuses.contains(status))
        out << QStringLiteral("Статус составителя ") + quoted(status) + QStringLiteral(" не из списка");

    // The tests run from missing to malformed to meaningless and stop at the first hit. A KBK of
    // "0" is therefore reported for its length, and only twenty zeros reach the last test. OKATO
    // below follows the same pattern.
    const QString kbk = o.KBK.trimmed();
    if (kbk.isEmpty())
        out << QStringLiteral("Не указан КБК");
    else if (kbk.size() != 20 || !allDigits(kbk))
        out << QStringLiteral("КБК ") + kbk + QStringLiteral(": должно быть 20 цифр");
    else if (allZeros(kbk))
        out << QStringLiteral("КБК не может состоять из одних нулей");

    const QString oktmo = o.OKATO.trimmed();
    if (oktmo.isEmpty())
        out << QStringLiteral("Не указан ОКТМО");
    else if ((oktmo.size() != 8 && oktmo.size() != 11) || !allDigits(oktmo))
        out << QStringLiteral("ОКТМО ") + oktmo + QStringLiteral(": должно быть 8 или 11 цифр");
    else if (allZeros(oktmo))
        out << QStringLiteral("ОКТМО не может состоять из одних нулей");

    const QString basis = o.OSNPL.trimmed();
    if (!isNone(basis) && !codes.bases.isEmpty() && !codes.bases.contains(basis))
        out << QStringLiteral("Основание платежа ") + quoted(basis) + QStringLiteral(" не из списка");

    // The period field keeps its mask's separators when nothing was typed into it.
    QString period = o.NPER.trimmed();
    // A field of blanks and separators, "  .  .    ", is ".  ." once trimmed. Without this step it
    // would be reported as a wrong format instead of being treated as none.
    if (period == QLatin1String(".  ."))
        period.clear();
    if (!isNone(period) && !taxPeriodValid(period))
        out << QStringLiteral("Налоговый период ") + quoted(period) + QStringLiteral(": неверный формат");

    // Current payments and debts paid of one's own accord name their period; a payment on a
    // demand, an instalment, a decision or an act names the document and its date.
    static const QStringList periodBases{QStringLiteral("ТП"), QStringLiteral("ЗД")};
    static const QStringList documentBases{
        QStringLiteral("ТР"), QStringLiteral("РС"), QStringLiteral("ОТ"), QStringLiteral("РТ"), QStringLiteral("ПБ"),
        QStringLiteral("ПР"), QStringLiteral("АП"), QStringLiteral("АР"), QStringLiteral("ИН"), QStringLiteral("ТЛ")};
    // The format check above skips a period that is none and this one takes only such a period, so
    // at most one of the two reasons appears.
    if (periodBases.contains(basis) && isNone(period))
        out << QStringLiteral("Не указан налоговый период (основание ") + basis + QLatin1Char(')');
    // Number and date are tested separately, so an order lacking both gets two reasons. A number
    // of "0" counts as missing.
    if (documentBases.contains(basis)) {
        if (isNone(o.NDOK.trimmed()))
            out << QStringLiteral("Не указан номер документа-основания (основание ") + basis + QLatin1Char(')');
        if (!o.DDOK.isValid())
            out << QStringLiteral("Не указана дата документа-основания (основание ") + basis + QLatin1Char(')');
    }

    const QString type = o.TYPPL.trimmed();
    if (!isNone(type) && !codes.types.isEmpty() && !codes.types.contains(type))
        out << QStringLiteral("Тип платежа ") + quoted(type) + QStringLiteral(" не из списка");
}

// Adds at most one reason about the recipient's bank. It returns silently for an empty lookup and
// also for a missing or malformed BIK, which checkParty() has already reported for the same
// recipient.
void checkBank(const QString &bikValue, const BankLookup &banks, QStringList &out)
{
    const QString bik = bikValue.trimmed();
    if (!banks || bik.size() != 9 || !allDigits(bik))
        return;
    const QString name = QStringLiteral("Банк получателя БИК ") + bik;
    const std::optional<BankInfo> bank = banks(bik);
    // The order matters: a missing bank has to be ruled out before it is dereferenced, and a
    // closed bank is reported as closed even when it has restrictions too.
    if (!bank)
        out << name + QStringLiteral(" не найден в справочнике БИК");
    else if (bank->closed())
        out << name + QLatin1Char(' ') + bank->stateText();
    else if (!bank->restrictions.isEmpty())
        out << name + QStringLiteral(": ") + bank->stateText();
}

QStringList codeList(FbConnection &db, const QString &kind)
{
    FbStatement st(db, QStringLiteral("select STT from S_STT where T = :T order by NPP"));
    st.setParam(QStringLiteral("T"), kind);
    st.execute();
    QStringList codes;
    // The codes are trimmed because checkBudget() looks up trimmed values by exact match; padding
    // left on either side would make a valid code look foreign.
    while (st.next())
        codes << st.value(0).toString().trimmed();
    return codes;
}

} // namespace

BudgetCodeLists ReadBudgetCodeLists(FbConnection &db)
{
    // The result is filled by position, so the kinds must follow the member order of
    // BudgetCodeLists: statuses, bases, types.
    return {codeList(db, QStringLiteral("S")), codeList(db, QStringLiteral("O")), codeList(db, QStringLiteral("T"))};
}

QStringList PaymentOrderProblems(const ClientBankOrder &o, const ClientBankParty &payer,
                                 const ClientBankParty &recipient, const BudgetCodeLists &codes,
                                 const BankLookup &banks)
{
    QStringList out;
    if (o.DOKU.trimmed().isEmpty())
        out << QStringLiteral("Не указан номер");
    if (!o.DATA.isValid())
        out << QStringLiteral("Не указана дата");
    // Written with operator< alone; an amount equal to Money() fails just as a smaller one does.
    if (!(Money() < o.SUMMA))
        out << QStringLiteral("Сумма должна быть больше нуля");

    // A payer status is what makes an order a budget payment: it tightens the rule for the
    // recipient's INN and switches checkBudget() on. A status of blanks only leaves the order an
    // ordinary one.
    const bool budget = !o.STT.trimmed().isEmpty();
    // The payer writes "0" when it has no INN; a payment to the budget names its recipient's.
    checkParty(payer, QStringLiteral("плательщика"), true, true, out);
    checkParty(recipient, QStringLiteral("получателя"), budget, !budget, out);
    checkBank(recipient.BIK, banks, out);

    // Measured as the file carries it: the purpose with the VAT line, on one line.
    if (o.NAZNA.trimmed().isEmpty()) {
        out << QStringLiteral("Не указано назначение платежа");
    } else {
        // Exactly 210 characters pass and 211 are reported with that count. The VAT text is
        // included, so a purpose that is short enough by itself can still fail.
        const qsizetype length = ClientBankWriter::purpose(o).size();
        if (length > kMaxPurposeLength)
            out << QStringLiteral("Назначение платежа длиннее ") + QString::number(kMaxPurposeLength) +
                       QStringLiteral(" символов (") + QString::number(length) + QLatin1Char(')');
    }

    if (budget)
        checkBudget(o, codes, out);
    return out;
}

QString FailedOrderLine(const FailedOrder &f)
{
    QString amount = FmtSum(value::of(f.amount), 2, QString());
    // FmtSum() may return a blank text; the line then still names an amount.
    if (amount.trimmed().isEmpty())
        amount = QStringLiteral("0-00");
    QString s = QStringLiteral("п/п № ") + f.number.trimmed();
    if (f.date.isValid())
        s += QStringLiteral(" от ") + f.date.toString(QStringLiteral("dd.MM.yyyy"));
    return s + QStringLiteral(" на ") + amount + QStringLiteral(": ") + f.reasons.join(QStringLiteral("; "));
}

QString FailedOrdersText(const QList<FailedOrder> &orders)
{
    QStringList lines;
    for (const FailedOrder &f : orders)
        lines << FailedOrderLine(f);
    // No line break follows the last line, and an empty list gives an empty text.
    return lines.join(QLatin1Char('\n'));
}

QList<FailedOrder> CheckClientBankExport(FbConnection &db, const Dataset &rows, SentOrders sent)
{
    const QList<ExportOrder> orders = PaymentOrdersToExport(rows, sent);
    QList<FailedOrder> failed;
    // With nothing to export, the organisation, the code lists and the bank directory are not
    // read.
    if (orders.isEmpty())
        return failed;
    const ClientBankParty payer = ClientBankOrganisation(db);
    const BudgetCodeLists codes = ReadBudgetCodeLists(db);
    ClientBankClients clients(db);
    BankLookup banks;
    // Lookups already made, by BIK. A bank that was not found is stored too, as an empty optional,
    // so many orders to one bank ask FindBank() once.
    QHash<QString, std::optional<BankInfo>> known;
    // Otherwise `banks` stays an empty function, which checkBank() takes as no lookup. The lambda
    // refers to `db` and `known`, so it must not be kept beyond this call.
    if (BankDirectoryLoaded(db)) {
        banks = [&db, &known](const QString &bik) {
            auto it = known.constFind(bik);
            if (it == known.cend())
                it = known.insert(bik, FindBank(db, bik));
            return *it;
        };
    }
    for (const ExportOrder &e : orders) {
        QStringList reasons;
        // The trimmed code serves the empty test and the message; the search gets the value as the
        // row holds it.
        const QString code = e.client.trimmed();
        if (code.isEmpty()) {
            reasons << QStringLiteral("Не указан клиент");
        } else if (const ClientBankParty *recipient = clients.find(e.client)) {
            reasons = PaymentOrderProblems(e.order, payer, *recipient, codes, banks);
        } else {
            // Without a recipient the order's other checks are not run, so this is its only reason
            // until the client is put right.
            reasons << QStringLiteral("Клиент ") + quoted(code) + QStringLiteral(" не найден в справочнике");
        }
        if (!reasons.isEmpty())
            failed.append({e.order.DOKU, e.order.DATA, e.order.SUMMA, reasons});
    }
    return failed;
}
