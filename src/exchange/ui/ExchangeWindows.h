#pragma once

// How the document list opens the windows of the bank exchange. Each routine creates its window,
// shows it modally (through the dialog service) and frees it; the export cards work on the list's
// own dataset and leave its cursor where it was, the list refreshes itself after the register.
// InstallExchangeActions registers them as the list's "Загрузить" and export menu entries.
//
//     aZag:             ShowBankRegister(this, vdm, dm);           // then a full refresh
//     "Клиент-Банк":    ShowClientBankExport(g, vdm, *DataSet);
//     "Vesk · Книга":   ShowLedgerExport(g, vdm, *DataSet);

class Dataset;
class QWidget;
class ProgramDatasets;
class AppData;

// The register of loaded bank documents (with its import, acceptance and new-client cards).
int ShowBankRegister(QWidget *owner, AppData &vdm, ProgramDatasets &dm);
// The client-bank export card over `anchor`, on the document list's rows.
int ShowClientBankExport(QWidget *anchor, AppData &vdm, Dataset &documents);
// The ledger export card over `anchor`, on the document list's rows.
int ShowLedgerExport(QWidget *anchor, AppData &vdm, Dataset &documents);

// Registers the three routines with the document list's actions (DocumentActions):
// LoadRegister, ExportClientBank and ExportLedger.
void InstallExchangeActions();
