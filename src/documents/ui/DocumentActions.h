#pragma once

// The work the document list and its cards hand to other parts of the program: printing the
// list and a document, the register of loaded bank documents, the client-bank and ledger
// exports. Those parts register their window here (from InstallMenuHandlers), so that the
// document list needs none of them to be built.
//
//     SetDocumentActionHandler(DocumentAction::ExportClientBank, [](DocumentActionContext &c) {
//         ShowClientBankExport(c.anchor, c.app.appData(), c.documents);   // the list's dataset, filtered
//     });

#include <QString>

#include <functional>

class Dataset;
class QWidget;
class AppContext;

enum class DocumentAction {
    PrintList,        // "Печать" / "Список документов" (template "p_radur")
    PrintDocument,    // "Печать" of the payment order card (template "p_kp" or "p_dp")
    LoadRegister,     // "Загрузить": the register of loaded bank documents
    ExportClientBank, // "Выгрузить" / "Клиент-Банк"
    ExportLedger,     // "Выгрузить" / "Vesk · Книга"
};

struct DocumentActionContext {
    QWidget *anchor; // the list's grid or the card: what windows are placed over
    AppContext &app;
    Dataset &documents; // qRADUR, positioned on the current document, with the list's filter
    QString templateName;
};
using DocumentActionHandler = std::function<void(DocumentActionContext &context)>;

// Registers (or, with an empty handler, removes) what an action opens; returns the handler it
// replaces.
DocumentActionHandler SetDocumentActionHandler(DocumentAction action, DocumentActionHandler handler);
bool HasDocumentActionHandler(DocumentAction action);
// Runs the registered handler; the program registers one for every action.
void RunDocumentAction(DocumentAction action, DocumentActionContext &context);

// Puts a handler in place of the registered one while it lives (tests).
class ScopedDocumentAction
{
public:
    ScopedDocumentAction(DocumentAction action, DocumentActionHandler handler)
        : m_action(action), m_previous(SetDocumentActionHandler(action, std::move(handler)))
    {
    }
    ~ScopedDocumentAction() { SetDocumentActionHandler(m_action, std::move(m_previous)); }
    ScopedDocumentAction(const ScopedDocumentAction &) = delete;
    ScopedDocumentAction &operator=(const ScopedDocumentAction &) = delete;

private:
    DocumentAction m_action;
    DocumentActionHandler m_previous;
};
