#!/usr/bin/env python3
"""Writes demo.sql: the demo data of a new database (organisation card, books, documents).

Every organisation, person, bank and number here is invented. The taxpayer numbers get their
control digits and the account numbers their control key from the rules below (the same rules
as src/refbooks/Checksums.cpp, written a second time here so that each checks the other: the
database test runs the program's functions over the generated values).

Usage: gen_demo.py [<output file, default demo.sql beside this script>]
The output is Windows-1251 with CR LF, plain statements for the program's script runner.
"""
import sys
from decimal import Decimal, ROUND_HALF_UP
from pathlib import Path


# ------------------------------------------------------------------ control digits

def inn_digit(digits: str, weights) -> str:
    return str(sum(int(d) * w for d, w in zip(digits, weights)) % 11 % 10)


def inn10(first9: str) -> str:
    assert len(first9) == 9 and first9.isdigit()
    return first9 + inn_digit(first9, (2, 4, 10, 3, 5, 9, 4, 6, 8))


def inn12(first10: str) -> str:
    assert len(first10) == 10 and first10.isdigit()
    s = first10 + inn_digit(first10, (7, 2, 4, 10, 3, 5, 9, 4, 6, 8))
    return s + inn_digit(s, (3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8))


def central_bank_bik(bik: str) -> bool:
    return bik[-3:] in ("000", "001")


def key_prefix(account: str, bik: str) -> str:
    # an account at the Bank of Russia (a bank's corr. account, or any account when the BIK is a
    # Bank of Russia institution): "0" and BIK digits 5-6; an account at a bank: BIK digits 7-9
    if account.startswith("30101") or central_bank_bik(bik):
        return "0" + bik[4:6]
    return bik[6:9]


def key_sum(digits: str) -> int:
    weights = (7, 1, 3)
    return sum(int(d) * weights[i % 3] % 10 for i, d in enumerate(digits))


def account(without_key: str, bik: str) -> str:
    """19 digits (the account without its key, position 9) -> the 20-digit account."""
    assert len(without_key) == 19 and without_key.isdigit() and len(bik) == 9
    zero = without_key[:8] + "0" + without_key[8:]
    key = key_sum(key_prefix(zero, bik) + zero) % 10 * 3 % 10
    result = without_key[:8] + str(key) + without_key[8:]
    assert key_sum(key_prefix(result, bik) + result) % 10 == 0
    return result


# ------------------------------------------------------------------ the data

class Bank:
    def __init__(self, name, bik, corr_number=None):
        self.name = name
        self.bik = bik
        # a bank's corr. account at the Bank of Russia: 30101 810 k 0000000 + last 3 of the BIK
        self.k_sch = account("30101810" + "00000000" + bik[-3:], bik) if corr_number is None else corr_number


BANK_OWN = Bank('АО "Банк Приречье", г. Москва', "044525987")
BANK_FOREST = Bank('ООО КБ "Лесная поляна", г. Москва', "044525741")
BANK_STONE = Bank('АО "Камнеград-Банк", г. Екатеринбург', "046577964")
BANK_PIER = Bank('ПАО "Банк Северная пристань", г. Санкт-Петербург', "044030862")
# the treasury's account is kept by a settlement centre of the Bank of Russia: no corr. account
BANK_TREASURY = Bank("ГРКЦ ГУ Банка России по г. Москве", "044599001", corr_number="")
TREASURY_ACCOUNT = account("4010181010000010001", BANK_TREASURY.bik)

ORG_INN = inn10("772961835")
ORGANISATION = {
    "SCHET": "51.01",
    "NAMEP": 'ООО "Кедровый лог"',
    "PLATE": 'Общество с ограниченной ответственностью "Кедровый лог"',
    "INN": ORG_INN,
    "KPP": "772901001",
    "R_SCH": account("4070281000000004172", BANK_OWN.bik),
    "RADUR": BANK_OWN.name,
    "BIK": BANK_OWN.bik,
    "K_SCH": BANK_OWN.k_sch,
    "RUK_DOL": "Генеральный директор",
    "RUK_FIO": "Соколов Игорь Васильевич",
    "GLB_FIO": "Белова Марина Андреевна",
    "BUH_FIO": "Кравец Ольга Николаевна",
    "SALDO": Decimal("250000.00"),
    "KORSC": 0,
}

# code, short name, full name, INN, KPP, account, bank, status
CLIENTS = [
    ("ИФНС №29", "ИФНС России № 29 по г. Москве",
     "УФК по г. Москве (ИФНС России № 29 по г. Москве)",
     inn10("772908541"), "772901001", TREASURY_ACCOUNT, BANK_TREASURY, "-"),
    ("ФСС", "ГУ-МРО ФСС РФ, филиал № 12",
     "УФК по г. Москве (ГУ-Московское региональное отделение ФСС РФ, филиал № 12)",
     inn10("771003362"), "771001001", TREASURY_ACCOUNT, BANK_TREASURY, "-"),
    ("Кленовый двор", 'ООО "Кленовый двор"',
     'Общество с ограниченной ответственностью "Кленовый двор"',
     inn10("502417790"), "502401001", account("4070281000000003871", BANK_OWN.bik), BANK_OWN, ""),
    ("Стекольная слобода", 'ООО "Стекольная слобода"',
     'ООО "Стекольная слобода"',
     inn10("667108314"), "667101001", account("4070281001620000877", BANK_STONE.bik), BANK_STONE, ""),
    ("Зеленый лист", 'АО "Типография "Зеленый лист"',
     'Акционерное общество "Типография "Зеленый лист"',
     inn10("771438206"), "771401001", account("4070281000000021530", BANK_FOREST.bik), BANK_FOREST, "+"),
    ("ИП Журавлев", "ИП Журавлев Олег Сергеевич",
     "Индивидуальный предприниматель Журавлев Олег Сергеевич",
     inn12("7736215094"), "", account("4080281000000006218", BANK_FOREST.bik), BANK_FOREST, ""),
    ("Тихая гавань", 'ООО "Тихая гавань-Логистик"',
     'ООО "Тихая гавань-Логистик"',
     inn10("780562917"), "780501001", account("4070281003200014406", BANK_PIER.bik), BANK_PIER, "-"),
    ("Банк Приречье", 'АО "Банк Приречье"',
     'АО "Банк Приречье"',
     inn10("770284413"), "775001001", account("7060181000000172011", BANK_OWN.bik), BANK_OWN, "-"),
]

# code, name, status ('' both sides, '+' debit, '-' credit)
SUBACCOUNTS = [
    ("60.01", "Расчеты с поставщиками и подрядчиками", ""),
    ("62.01", "Расчеты с покупателями и заказчиками", "+"),
    ("68.02", "Налог на добавленную стоимость", "-"),
    ("69.01", "Расчеты по социальному страхованию", "-"),
    ("76.05", "Расчеты с прочими дебиторами и кредиторами", ""),
]

PURPOSES = [
    ("Товары", "Оплата по счету №    от   .  .2015 за товары", "-"),
    ("Услуги", "Оплата по счету №    от   .  .2015 за услуги", "-"),
    ("Транспорт", "Оплата по счету №    от   .  .2015 за транспортные услуги", "-"),
    ("НДС", "Налог на добавленную стоимость за   квартал 2015 г.", "-"),
    ("Взносы ФСС", "Страховые взносы на обязательное социальное страхование на случай временной "
                   "нетрудоспособности и в связи с материнством за       2015 г.", "-"),
    ("Обслуживание", "Оплата по договору № 22-ТО от 15.01.2015 за техническое обслуживание оборудования", "+"),
]

KBK_VAT = "18210301000011000110"
KBK_FSS = "39310202050071000160"
KBKS = [
    (KBK_VAT, "НДС (налог)"),
    ("18210301000012100110", "НДС (пени)"),
    (KBK_FSS, "Взносы ФСС (врем. нетрудосп.)"),
    ("18210101011011000110", "Налог на прибыль (фед. бюджет)"),
]

OKTMO_OWN = "45383000"
TERRITORIES = [  # OKTMO, OKATO, name
    ("45000000", "45000000000", "г. Москва"),
    (OKTMO_OWN, "45268577000", "Москва, МО Заречное"),
    ("46701000", "", "МО Кленовый (Моск. обл.)"),
]


def vat18(amount: str) -> str:
    v = (Decimal(amount) * 18 / 118).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)
    rub, kop = f"{v:.2f}".split(".")
    return f"НДС 18% {rub}-{kop}"


NO_VAT = "без налога (НДС)"


def doc(oper, dat_r, klien, doku, summa, schet, nazna, nds="", data=None, **extra):
    row = {"OPER": oper, "DAT_R": dat_r, "KLIEN": klien, "DATA": data or dat_r, "DOKU": doku,
           "SUMMA": Decimal(summa), "SCHET": schet, "NAZNA": nazna, "NDS": nds,
           "OCHER": "5" if oper in ("kp", "dp") else ""}
    row.update(extra)
    return row


def vat_payment(dat_r, doku, part):
    return doc("kp", dat_r, "ИФНС №29", doku, "15340.00", "68.02",
               f"Налог на добавленную стоимость за 2 квартал 2015 г. ({part}/3 части)", NO_VAT,
               STT="01", KBK=KBK_VAT, OKATO=OKTMO_OWN, OSNPL="ТП", NPER="КВ.02.2015", NDOK="0",
               DDOK="2015-07-23", TYPPL="0", UIN="0")


def fss_payment(dat_r, doku, month):
    # contributions administered by the fund, not the tax service: fields 106-109 hold "0"
    return doc("kp", dat_r, "ФСС", doku, "3950.00", "69.01",
               "Страховые взносы на обязательное социальное страхование на случай временной "
               f"нетрудоспособности и в связи с материнством за {month} 2015 г. Рег. номер 7712034561",
               NO_VAT, STT="08", KBK=KBK_FSS, OKATO=OKTMO_OWN, OSNPL="0", NPER="0", NDOK="0",
               TYPPL="0", UIN="0")


SERVICE = "за техническое обслуживание оборудования"
# Money moves on every document: a payment request ("dp") is the receipt itself once paid, as a
# payment order ("kp") is the payment, so no statement entry repeats either of them.
DOCUMENTS = [
    # August 2015
    doc("dt", "2015-08-03", "Зеленый лист", "1452", "118000.00", "62.01",
        f"Оплата по счету № 305 от 27.07.2015 {SERVICE}", vat18("118000.00"), data="2015-07-31"),
    doc("kp", "2015-08-04", "Кленовый двор", "231", "47200.00", "60.01",
        "Оплата по счету № 1187 от 30.07.2015 за хозяйственные товары", vat18("47200.00")),
    vat_payment("2015-08-05", "232", 1),
    doc("kt", "2015-08-05", "Банк Приречье", "1805", "850.00", "76.05",
        "Комиссия за ведение счета за июль 2015 г.", NO_VAT),
    fss_payment("2015-08-07", "233", "июль"),
    doc("dt", "2015-08-10", "ИП Журавлев", "67", "23600.00", "62.01",
        "Оплата по договору № 14/15 от 02.06.2015 за ремонт офисной техники", vat18("23600.00"),
        data="2015-08-07"),
    doc("dp", "2015-08-12", "Зеленый лист", "17", "59000.00", "62.01",
        f"Оплата по договору № 22-ТО от 15.01.2015 {SERVICE} за июль 2015 г.", vat18("59000.00")),
    doc("kp", "2015-08-14", "Тихая гавань", "234", "12980.00", "60.01",
        "Оплата по счету № 412 от 11.08.2015 за транспортные услуги", vat18("12980.00"), VIDPL="Срочно"),
    doc("kp", "2015-08-17", "Стекольная слобода", "235", "31450.00", "60.01",
        "Оплата по счету № 77 от 13.08.2015 за стекло и зеркала", vat18("31450.00")),
    doc("dt", "2015-08-18", "Зеленый лист", "1560", "29500.00", "62.01",
        "Оплата по счету № 318 от 10.08.2015 за ремонт копировального аппарата", vat18("29500.00"),
        data="2015-08-17"),
    doc("kp", "2015-08-20", "Кленовый двор", "236", "8850.00", "60.01",
        "Оплата по счету № 1240 от 18.08.2015 за канцелярские товары", vat18("8850.00")),
    doc("dt", "2015-08-24", "ИП Журавлев", "81", "11800.00", "62.01",
        "Оплата по договору № 14/15 от 02.06.2015 за ремонт офисной техники", vat18("11800.00")),
    vat_payment("2015-08-24", "237", 2),
    doc("kt", "2015-08-31", "Банк Приречье", "1932", "320.00", "76.05",
        "Комиссия за перевод средств по платежным поручениям за август 2015 г.", NO_VAT),
    # September 2015
    doc("dt", "2015-09-01", "Зеленый лист", "1688", "70800.00", "62.01",
        f"Оплата по счету № 341 от 25.08.2015 {SERVICE}", vat18("70800.00"), data="2015-08-31"),
    doc("kp", "2015-09-02", "Тихая гавань", "238", "14160.00", "60.01",
        "Оплата по счету № 455 от 31.08.2015 за транспортные услуги", vat18("14160.00")),
    doc("kt", "2015-09-03", "Банк Приречье", "2044", "850.00", "76.05",
        "Комиссия за ведение счета за август 2015 г.", NO_VAT),
    fss_payment("2015-09-04", "239", "август"),
    doc("dp", "2015-09-08", "ИП Журавлев", "18", "17700.00", "62.01",
        "Оплата по договору № 14/15 от 02.06.2015 за ремонт офисной техники, акт № 52 от 31.08.2015",
        vat18("17700.00")),
    doc("kp", "2015-09-10", "Стекольная слобода", "240", "25960.00", "60.01",
        "Оплата по счету № 94 от 07.09.2015 за стекло и зеркала", vat18("25960.00")),
    doc("dt", "2015-09-14", "ИП Журавлев", "96", "8260.00", "62.01",
        "Оплата по счету № 58 от 09.09.2015 за диагностику оборудования", vat18("8260.00"),
        data="2015-09-11"),
    doc("dp", "2015-09-15", "Зеленый лист", "19", "59000.00", "62.01",
        f"Оплата по договору № 22-ТО от 15.01.2015 {SERVICE} за август 2015 г.", vat18("59000.00")),
    doc("kp", "2015-09-18", "Кленовый двор", "241", "5900.00", "60.01",
        "Оплата по счету № 1302 от 16.09.2015 за хозяйственные товары", vat18("5900.00"), STS=1),
    doc("dt", "2015-09-21", "Зеленый лист", "1801", "15930.00", "62.01",
        "Оплата по счету № 372 от 16.09.2015 за заправку картриджей", vat18("15930.00")),
    vat_payment("2015-09-22", "242", 3) | {"STS": 1},
    doc("dt", "2015-09-25", "Стекольная слобода", "312", "2360.00", "60.01",
        "Возврат излишне перечисленной суммы по счету № 77 от 13.08.2015", vat18("2360.00")),
    doc("kt", "2015-09-30", "Банк Приречье", "2291", "480.00", "76.05",
        "Комиссия за перевод средств по платежным поручениям за сентябрь 2015 г.", NO_VAT),
]

RADUR_COLUMNS = ["OPER", "DAT_R", "KLIEN", "DATA", "DOKU", "SUMMA", "STT", "SCHET", "VIDPL", "NAZNA", "NDS",
                 "OCHER", "KBK", "OKATO", "OSNPL", "NPER", "NDOK", "DDOK", "TYPPL", "UIN", "STS"]
LENGTHS = {"OPER": 2, "KLIEN": 20, "DOKU": 8, "STT": 2, "SCHET": 5, "VIDPL": 10, "NAZNA": 210, "NDS": 20,
           "OCHER": 7, "KBK": 20, "OKATO": 11, "OSNPL": 2, "NPER": 10, "NDOK": 8, "TYPPL": 2, "UIN": 20,
           "NAMEP": 90, "PLATE": 180, "INN": 12, "KPP": 9, "R_SCH": 20, "RADUR": 90, "BIK": 9, "K_SCH": 20,
           "RUK_DOL": 30, "RUK_FIO": 30, "GLB_FIO": 30, "BUH_FIO": 30, "NAMEV_SCHET": 45, "NAZNA_CODE": 20,
           "NAMEP_NAZNA": 210, "NAMEV_KBK": 30, "OKTMO": 11, "NAMEV_OKATO": 30}
DATE_COLUMNS = {"DAT_R", "DATA", "DDOK"}


def check_length(kind: str, text: str) -> None:
    if len(text) > LENGTHS[kind]:
        raise SystemExit(f"{kind} longer than {LENGTHS[kind]}: {text!r}")


def sql(value) -> str:
    if value is None:
        return "NULL"
    if isinstance(value, (int, Decimal)):
        return str(value)
    return "'" + str(value).replace("'", "''") + "'"


def main() -> None:
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent / "demo.sql"
    out = [
        "-- Demo data of a new database: the organisation card, the books and two months of documents.",
        "-- Generated by gen_demo.py; do not edit by hand. Code page: Windows-1251.",
        "-- Run after create.sql and codes.sql on an empty database. All organisations, people, banks and",
        "-- numbers are invented; every INN and every account passes its control digits with its BIK.",
        "",
        "-- The organisation",
    ]
    for k, v in ORGANISATION.items():
        if isinstance(v, str) and k in LENGTHS:
            check_length(k, v)
    out.append("UPDATE S_OFFIC SET " + ", ".join(f"{k} = {sql(v)}" for k, v in ORGANISATION.items()) + ";")

    out += ["", "-- Corr. sub-accounts"]
    for code, name, sts in SUBACCOUNTS:
        check_length("NAMEV_SCHET", name)
        out.append(f"INSERT INTO S_SCHET (NMR, SCHET, NAMEV, STS) VALUES "
                   f"(gen_id(entity_id, 1), {sql(code)}, {sql(name)}, {sql(sts)});")

    out += ["", "-- Payment purposes"]
    for code, text, sts in PURPOSES:
        check_length("NAZNA_CODE", code)
        check_length("NAMEP_NAZNA", text)
        out.append(f"INSERT INTO S_NAZNA (NMR, NAZNA, NAMEP, STS) VALUES "
                   f"(gen_id(entity_id, 1), {sql(code)}, {sql(text)}, {sql(sts)});")

    out += ["", "-- Budget classification codes"]
    for code, name in KBKS:
        check_length("NAMEV_KBK", name)
        out.append(f"INSERT INTO S_KBK (NMR, KBK, NAMEV, STS) VALUES (gen_id(entity_id, 1), {sql(code)}, {sql(name)}, '');")

    out += ["", "-- Territory codes (OKTMO, the older OKATO)"]
    for oktmo, okato, name in TERRITORIES:
        check_length("NAMEV_OKATO", name)
        out.append(f"INSERT INTO S_OKATO (NMR, OKTMO, OKATO, NAMEV, STS) VALUES "
                   f"(gen_id(entity_id, 1), {sql(oktmo)}, {sql(okato)}, {sql(name)}, '');")

    out += ["", "-- Clients"]
    for code, namep, plate, inn, kpp, r_sch, bank, sts in CLIENTS:
        for kind, text in (("KLIEN", code), ("NAMEP", namep), ("PLATE", plate), ("RADUR", bank.name)):
            check_length(kind, text)
        out.append("INSERT INTO S_KLIEN (NMR, KLIEN, NAMEP, PLATE, INN, KPP, R_SCH, RADUR, BIK, K_SCH, STS) VALUES "
                   f"(gen_id(entity_id, 1), {sql(code)}, {sql(namep)}, {sql(plate)}, {sql(inn)}, {sql(kpp)}, "
                   f"{sql(r_sch)}, {sql(bank.name)}, {sql(bank.bik)}, {sql(bank.k_sch)}, {sql(sts)});")

    out += ["", "-- Documents: payment orders (kp), payment requests (dp), statement entries (kt, dt)"]
    client_codes = {c[0] for c in CLIENTS}
    account_codes = {s[0] for s in SUBACCOUNTS}
    for row in DOCUMENTS:
        assert row["KLIEN"] in client_codes and row["SCHET"] in account_codes, row
        values = []
        for col in RADUR_COLUMNS:
            v = row.get(col, 0 if col == "STS" else None if col in DATE_COLUMNS else "")
            if isinstance(v, str) and col in LENGTHS:
                check_length(col, v)
            values.append(sql(v))
        out.append(f"INSERT INTO RADUR (NMR, {', '.join(RADUR_COLUMNS)}) VALUES "
                   f"(gen_id(entity_id, 1), {', '.join(values)});")

    out += ["", "COMMIT;", ""]
    target.write_bytes("\r\n".join(out).encode("cp1251"))


if __name__ == "__main__":
    main()
