#pragma once

// How the document list opens the windows of the bank exchange. Each routine creates its window,
// shows it modally (through the dialog service) and frees it; the export cards work on the list's
// own dataset and leave its cursor where it was, the list refreshes itself after the register.
// InstallExchangeActions registers them as the list's "Загрузить" and export menu entries.
//
//     aZag:             ShowBankRegister(this, app);           // then a full refresh
//     "Клиент-Банк":    ShowClientBankExport(g, app, *DataSet);
//     "Vesk · Книга":   ShowLedgerExport(g, app, *DataSet);

class AppContext;
class Dataset;
class QWidget;

// The register of loaded bank documents (with its import, acceptance and new-client cards).
int ShowBankRegister(QWidget *owner, AppContext &app);
// The client-bank export card over `anchor`, on the document list's rows.
int ShowClientBankExport(QWidget *anchor, AppContext &app, Dataset &documents);
// The ledger export card over `anchor`, on the document list's rows.
int ShowLedgerExport(QWidget *anchor, AppContext &app, Dataset &documents);

// Registers the three routines with the document list's actions (DocumentActions):
// LoadRegister, ExportClientBank and ExportLedger.
void InstallExchangeActions();
