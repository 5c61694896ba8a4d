#pragma once

// The names of the columns of the program's datasets (ProgramDatasets), for the code that reads
// and writes them by name: windows, cards, exports, reports. One name serves every table that
// has the column (KLIEN is the client code in RADUR, BANKB and S_KLIEN). The values are the
// database's own names and stay as they are: tables, procedures, report templates and the
// tests rely on them. SQL text spells its columns itself.
//
//     ds.value(col::Client);                       // "KLIEN"
//     ds.setValue(col::Amount, value::of(sum));    // "SUMMA"

#include <QString>

namespace col
{

// Every table: the record key, from the generator.
inline const QString Key = QStringLiteral("NMR");
// The row's status: the mark of a document or of a register row, the status family of a
// reference book row.
inline const QString Status = QStringLiteral("STS");

// The documents (RADUR) and the register of loaded documents (BANKB).
// "kp", "kt", "dt", "dp"
inline const QString Operation = QStringLiteral("OPER");
// The date the document stands under in the book.
inline const QString EntryDate = QStringLiteral("DAT_R");
// The client's code.
inline const QString Client = QStringLiteral("KLIEN");
inline const QString DocumentDate = QStringLiteral("DATA");
inline const QString DocumentNumber = QStringLiteral("DOKU");
inline const QString Amount = QStringLiteral("SUMMA");
// The correspondent sub-account's code (of the organisation itself in S_OFFIC).
inline const QString SubAccount = QStringLiteral("SCHET");
// The purpose of payment; the purpose's code in S_NAZNA.
inline const QString Purpose = QStringLiteral("NAZNA");
inline const QString PayerStatus = QStringLiteral("STT");
// "Срочно", "Телеграфом", "Почтой" or blank.
inline const QString PaymentWay = QStringLiteral("VIDPL");
// The VAT wording.
inline const QString Vat = QStringLiteral("NDS");
inline const QString OperationKind = QStringLiteral("VIDOP");
inline const QString PurposeCode = QStringLiteral("NAZNP");
inline const QString Priority = QStringLiteral("OCHER");
inline const QString ReserveField = QStringLiteral("RPOLE");
inline const QString BudgetCode = QStringLiteral("KBK");
inline const QString TaxBasis = QStringLiteral("OSNPL");
inline const QString TaxPeriod = QStringLiteral("NPER");
inline const QString TaxDocumentNumber = QStringLiteral("NDOK");
inline const QString TaxDocumentDate = QStringLiteral("DDOK");
inline const QString TaxPaymentType = QStringLiteral("TYPPL");
inline const QString AccrualId = QStringLiteral("UIN");
// The documents only: when the client-bank export wrote the order to a file (NULL: never sent).
// Read with the list, written only by the export.
inline const QString SentAt = QStringLiteral("DVYG");
// The register only: "dat" when the book holds the document, the date of that book entry, the
// counterparty's bank.
inline const QString BookMatch = QStringLiteral("SIMP");
inline const QString BookDate = QStringLiteral("DAT_B");
inline const QString Bank = QStringLiteral("BANK");

// The clients (S_KLIEN), the organisation (S_OFFIC) and the register's counterparty.
// The name of a client or of the organisation; the text of a payment purpose (S_NAZNA).
inline const QString Name = QStringLiteral("NAMEP");
// The name written on payments.
inline const QString FullName = QStringLiteral("PLATE");
inline const QString TaxpayerId = QStringLiteral("INN");
inline const QString ReasonCode = QStringLiteral("KPP");
// The settlement account.
inline const QString Account = QStringLiteral("R_SCH");
// The bank of a client or of the organisation.
inline const QString BankName = QStringLiteral("RADUR");
inline const QString BankCode = QStringLiteral("BIK");
// The bank's correspondent account.
inline const QString CorrAccount = QStringLiteral("K_SCH");

// The code books and lists.
// The name of a sub-account, a budget or territory code, an entry of a fixed list.
inline const QString CodeName = QStringLiteral("NAMEV");
// The territory code; RADUR keeps the OKTMO code in it too.
inline const QString Okato = QStringLiteral("OKATO");
inline const QString Oktmo = QStringLiteral("OKTMO");
// The code of an entry of the fixed lists (S_STT_SEL): payer statuses, tax bases, payment types.
inline const QString ListCode = QStringLiteral("STT");

// The organisation (S_OFFIC).
inline const QString HeadPosition = QStringLiteral("RUK_DOL");
inline const QString HeadName = QStringLiteral("RUK_FIO");
inline const QString ChiefAccountantName = QStringLiteral("GLB_FIO");
inline const QString AccountantName = QStringLiteral("BUH_FIO");
inline const QString OpeningBalance = QStringLiteral("SALDO");
// 1: every document needs a sub-account.
inline const QString SubAccountRequired = QStringLiteral("KORSC");
// The program the database belongs to, and the date of its structure.
inline const QString Program = QStringLiteral("PROGR");
inline const QString Version = QStringLiteral("VER");

// The display fields the datasets compute (DisplayFields).
inline const QString EntryDateShown = QStringLiteral("DAT_R_G");
inline const QString DocumentShown = QStringLiteral("DOK_G");
inline const QString DebitShown = QStringLiteral("DT_G");
inline const QString CreditShown = QStringLiteral("KT_G");
inline const QString SubAccountShown = QStringLiteral("SCHET_G");
inline const QString OperationShown = QStringLiteral("OPNAM_G");
// The sent mark as the list shows it, "dd.mm.yyyy hh:mm".
inline const QString SentAtShown = QStringLiteral("DVYG_G");

} // namespace col
