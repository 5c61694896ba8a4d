/*
 * Opens the reference books, code lists, operation chooser and organisation card as modal windows
 * and hands back a modal result or the chosen value. The two book routines share NewRefBookList,
 * which picks the window class, and differ in the mode, filter and position they pass. Results are
 * read from the window after exec returns and before it is destroyed.
 */
#include "refbooks/ui/RefBookWindows.h"

#include "app/AppContext.h"
#include "data/Columns.h"
#include "data/ProgramDatasets.h"
#include "uikit/DialogService.h"
#include "refbooks/ui/OperationChooser.h"
#include "refbooks/ui/KbkList.h"
#include "refbooks/ui/ClientList.h"
#include "refbooks/ui/PurposeList.h"
#include "refbooks/ui/OrganisationCard.h"
#include "refbooks/ui/OktmoList.h"
#include "refbooks/ui/SubAccountList.h"
#include "refbooks/ui/CodeListWindow.h"

#include <memory>

RefBookList *NewRefBookList(QWidget *owner, RefBook book, AppContext &app, const QVariantMap &current,
                            const QVariant &stsFilter, int mode)
{
    const QStringList &fields = refBookInfo(book).positionFields;
    // QList::value and QMap::value give defaults for a missing entry, so an empty `current` yields
    // a null QVariant here, not an error.
    const QVariant first = current.value(fields.value(0));
    switch (book) {
    case RefBook::Schet:
        return new SubAccountList(owner, app, first, stsFilter, mode);
    case RefBook::Kbk:
        return new KbkList(owner, app, first, stsFilter, mode);
    case RefBook::Okato:
        return new OktmoList(owner, app, current.value(col::Oktmo), current.value(col::Okato), stsFilter, mode);
    case RefBook::Klien:
        return new ClientList(owner, app, first, stsFilter, mode);
    // Nazna leaves the switch for the return below it, which gives the function a result on every
    // path.
    case RefBook::Nazna:
        break;
    }
    return new PurposeList(owner, app, first, stsFilter, mode);
}

int ShowRefBook(QWidget *owner, RefBook book, AppContext &app)
{
    // The unique_ptr deletes the list on return although it has a Qt owner; that also runs the
    // destructor that closes the book's dataset.
    std::unique_ptr<RefBookList> list(
        NewRefBookList(owner, book, app, {}, QVariant(), RefBookMode(RefBookCaller::MainMenu)));
    return DialogService::exec(*list);
}

ReturnedParams ChooseFromRefBook(QWidget *owner, RefBook book, AppContext &app, const QVariantMap &current,
                                 RefBookCaller caller, const QString &oper)
{
    std::unique_ptr<RefBookList> list(
        NewRefBookList(owner, book, app, current, StatusFilter(caller, book, oper), RefBookMode(caller)));
    // The modal result is not passed on: callers recognise a declined choice by the null columns
    // in Prms, which is copied out before the list is destroyed.
    DialogService::exec(*list);
    return list->Prms;
}

QVariant ChooseCode(QWidget *owner, ProgramDatasets &dm, const QVariant &current, const QString &kind)
{
    CodeListWindow list(owner, dm, current, kind);
    DialogService::exec(list);
    return list.Prms.get(col::ListCode);
}

QString ChooseOperation(QWidget *owner, const QString &listName)
{
    OperationChooser chooser(owner, listName);
    DialogService::exec(chooser);
    return chooser.Result;
}

int ShowOrganisationCard(QWidget *anchor, AppContext &app)
{
    return ExecCard(new OrganisationCard(anchor, &app.dm().qS_OFFIC), 0, 0, anchor);
}
