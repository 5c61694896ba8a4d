#pragma once

// How the rest of the program opens the reference books, the code lists, the operation chooser
// and the organisation card. Each routine creates its window, shows it modally (through the
// dialog service) and frees it.
//
//     Main menu:    ShowRefBook(mainWindow, RefBook::Klien, app);
//                   ShowOrganisationCard(p1, app);            // then rebuild the title
//     Card field:   ReturnedParams r = ChooseFromRefBook(card, RefBook::Klien, app, {{"KLIEN", eKLIEN->value()}},
//                                                        RefBookCaller::DocumentCard, oper);
//                   if (!r.get("KLIEN").isNull()) eKLIEN->setValue(r.get("KLIEN"));

#include "common/ReturnedParams.h"
#include "refbooks/RefBookInfo.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

class AppContext;
class AppData;
class ProgramDatasets;
class QWidget;
class RefBookList;

// The list window of `book`: SubAccountList, KbkList, OktmoList, ClientList or PurposeList.
RefBookList *NewRefBookList(QWidget *owner, RefBook book, AppContext &app, const QVariantMap &current,
                            const QVariant &stsFilter, int mode);

// Maintenance of a book from the main menu: mode 0, every row. Returns the modal result.
int ShowRefBook(QWidget *owner, RefBook book, AppContext &app);

// Choosing a value for a card field: the caller's mode and status filter (see RefBookCaller);
// `current` positions the list. The result holds each result column of the book; every one is
// NULL when nothing was chosen.
ReturnedParams ChooseFromRefBook(QWidget *owner, RefBook book, AppContext &app, const QVariantMap &current,
                                 RefBookCaller caller, const QString &oper = QString());

// A code of the fixed lists ("S" payer status, "O" basis, "T" payment type); NULL when nothing
// was chosen.
QVariant ChooseCode(QWidget *owner, ProgramDatasets &dm, const QVariant &current, const QString &kind);

// The kind of a new document ("kp", "kt", "dt", "dp"); empty when the user declined.
QString ChooseOperation(QWidget *owner, const QString &listName = QStringLiteral("RADUR"));

// The organisation card on qS_OFFIC, centred over `anchor`. Returns the modal result; the caller
// rebuilds the main window's title from the stored NAMEP afterwards, saved or not.
int ShowOrganisationCard(QWidget *anchor, AppContext &app);
