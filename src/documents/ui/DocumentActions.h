#pragma once

// The work the document list and its cards hand to other parts of the program: printing the
// list and a document, the register of loaded bank documents, the client-bank and ledger
// exports. Those parts register their window here (from InstallMenuHandlers); until one is
// registered, its action says plainly that it is not available yet instead of doing nothing.
//
//     SetDocumentActionHandler(DocumentAction::ExportClientBank, [](DocumentActionContext &c) {
//         ShowClientBankExport(c.anchor, c.vdm, c.dm, c.documents);   // the list's dataset, filtered
//     });

#include <QString>

#include <functional>

class Dataset;
class QWidget;
class ProgramDatasets;
class AppData;

enum class DocumentAction {
    PrintList,        // "Печать" / "Список документов" (template "p_radur")
    PrintDocument,    // "Печать" of the payment order card (template "p_kp" or "p_dp")
    LoadRegister,     // "Загрузить": the register of loaded bank documents
    ExportClientBank, // "Выгрузить" / "Клиент-Банк"
    ExportLedger,     // "Выгрузить" / "Vesk · Книга"
};

struct DocumentActionContext {
    QWidget *anchor; // the list's grid or the card: what windows are placed over
    AppData &vdm;
    ProgramDatasets &dm;
    Dataset &documents; // qRADUR, positioned on the current document, with the list's filter
    QString templateName;
};
using DocumentActionHandler = std::function<void(DocumentActionContext &context)>;

// Registers (or, with an empty handler, removes) what an action opens.
void SetDocumentActionHandler(DocumentAction action, DocumentActionHandler handler);
bool HasDocumentActionHandler(DocumentAction action);
// Runs the registered handler, or tells the user that the function is not available yet.
void RunDocumentAction(DocumentAction action, DocumentActionContext &context);

// "Функция будет доступна в следующей версии" over `anchor`: what an action says whose window is
// not registered.
QString NotAvailableYetText();
void ShowNotAvailableYet(QWidget *anchor);
