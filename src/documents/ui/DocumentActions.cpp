#include "documents/ui/DocumentActions.h"

#include "uikit/CloseDialog.h"

#include <QHash>

namespace
{

QHash<int, DocumentActionHandler> &handlers()
{
    static QHash<int, DocumentActionHandler> table;
    return table;
}

} // namespace

void SetDocumentActionHandler(DocumentAction action, DocumentActionHandler handler)
{
    if (handler)
        handlers().insert(int(action), std::move(handler));
    else
        handlers().remove(int(action));
}

bool HasDocumentActionHandler(DocumentAction action)
{
    return handlers().contains(int(action));
}

void RunDocumentAction(DocumentAction action, DocumentActionContext &context)
{
    // A copy: the handler may register another one while it runs.
    const DocumentActionHandler handler = handlers().value(int(action));
    if (handler)
        handler(context);
    else
        ShowNotAvailableYet(context.anchor);
}

QString NotAvailableYetText()
{
    return QStringLiteral("Функция будет доступна в следующей версии");
}

void ShowNotAvailableYet(QWidget *anchor)
{
    ShowClose(anchor, QString(), NotAvailableYetText(), QString());
}
