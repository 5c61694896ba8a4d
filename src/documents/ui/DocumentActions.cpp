/*
 * Keeps at most one handler per action in a single table for the whole program, which registering,
 * asking and running all share.
 */
#include "documents/ui/DocumentActions.h"

#include <QHash>

namespace
{

QHash<int, DocumentActionHandler> &handlers()
{
    // Built on first use, so registration does not depend on the order of static initialisation.
    static QHash<int, DocumentActionHandler> table;
    return table;
}

} // namespace

DocumentActionHandler SetDocumentActionHandler(DocumentAction action, DocumentActionHandler handler)
{
    // Empty when nothing was registered; passing it back later then removes the entry again.
    DocumentActionHandler previous = handlers().value(int(action));
    if (handler)
        handlers().insert(int(action), std::move(handler));
    else
        handlers().remove(int(action));
    return previous;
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
}
