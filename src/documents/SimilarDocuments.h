#pragma once

// The documents of the book an order about to be saved may repeat: the same client, the same
// amount and the same purpose (compared without regard to case, surrounding blanks and the
// number of blanks between words), on the same side of the account (an order or a debit
// entry of the statement, a request or a credit entry), dated at most 30 days before or after
// it. The payment order card asks before it saves an order that has such a twin; a twin is
// looked for only when the document is new or what makes it one (client, amount, purpose,
// date, operation) changed.
//
//     const QList<SimilarDocument> found = FindSimilarDocuments(db, SimilarDocumentQuery::of(qRADUR));
//     const QStringList q = SimilarDocumentQuestion(found);
//     // {"Похожий документ: п/п № 12 от 05.10.2015", "на 1000-00 и еще 2.", "Сохранить?"}

#include "ground/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Dataset;
class FbConnection;

// How many days apart (either way) two documents' dates may be for one to repeat the other.
constexpr int kSimilarDocumentDays = 30;

// The document being saved, as the lookup compares it.
struct SimilarDocumentQuery {
    QVariant nmr; // its key, left out of the lookup (NULL: none)
    QString oper; // its operation code; its first letter gives the side
    QString klien;
    QDate data;     // the document date; without one nothing is looked for
    QVariant summa; // NULL: nothing is looked for
    QString nazna;

    // The edited (or current) row of a document dataset.
    static SimilarDocumentQuery of(const Dataset &qRADUR);
};

// One document found.
struct SimilarDocument {
    int nmr = 0;
    QString oper;
    QString doku;
    QDate data;
    Money summa;
};

// The purpose as documents are compared by it: trimmed, every run of blanks (spaces, tabs, line
// breaks) as one blank, case folded. "  Оплата   ПО счету " and "оплата по Счету" are equal.
QString PurposeForComparison(const QString &purpose);

// The other documents of the book that `doc` repeats, the nearest in date first (equally near:
// the earlier, then the lower key). One query through the client's index entries and those of
// the document dates of the 61 days; the purposes are compared here. Database errors are thrown.
QList<SimilarDocument> FindSimilarDocuments(FbConnection &db, const SimilarDocumentQuery &doc);

// Whether saving the edited row of `qRADUR` needs the lookup: a new row, or an edited one whose
// operation, client, amount, purpose or document date differs from the row as read.
bool NeedsSimilarDocumentCheck(const Dataset &qRADUR);

// The question before the save, three lines for the yes/no question (default "Нет"), naming the
// first document found: {"Похожий документ: п/п № 12 от 05.10.2015", "на 1000-00.", "Сохранить?"}
// ("на 1000-00 и еще 2." when there are three). A request found is a "п/т", an order or an entry
// of the statement a "п/п"; a document without a number "б/н". Empty when nothing was found.
QStringList SimilarDocumentQuestion(const QList<SimilarDocument> &found);

// The question for saving the edited row of `qRADUR`: empty when the row needs no lookup or
// nothing was found.
QStringList SimilarDocumentSaveQuestion(const Dataset &qRADUR, FbConnection &db);
