#pragma once

// The filter of the document list: the five parameters of RADUR_SEL (and of RADUR_SUM), held
// by the list's dataset, edited by the filter card, read by the totals card, the printed list,
// the exports and radur-cli. NULL in a parameter means no restriction.
//
//     DocumentFilter f;
//     f.DF_ = QDate(2015, 1, 1);  f.DT_ = QDate(2015, 1, 31);  f.STS_ = 1;
//     f.applyTo(dm.qRADUR);                 // then open or refresh the list
//     f.caption();                          // " [ 01.01.15-31.01.15,,,с меткой ]"
//     DocumentFilter::fromDataset(dm.qRADUR) == f;

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Dataset;

struct DocumentFilter {
    QVariant DF_;    // first book date shown (QDate) or NULL
    QVariant DT_;    // last book date shown (QDate) or NULL
    QVariant KLIEN_; // client code or NULL
    QVariant SCHET_; // correspondent sub-account code or NULL
    QVariant STS_;   // 1 marked only, 0 unmarked only, NULL both

    // "DF_", "DT_", "KLIEN_", "SCHET_", "STS_".
    static const QStringList &ParamNames();

    // The dataset's current parameters.
    static DocumentFilter fromDataset(const Dataset &ds);
    // Sets the five parameters of the dataset (they take effect when it is opened again).
    void applyTo(Dataset &ds) const;

    // The same filter with a blank code taken as NULL, the dates as QDate and the mark as 0
    // or 1 (any other mark: NULL).
    DocumentFilter normalized() const;

    // True when no parameter restricts.
    bool isEmpty() const;
    // True when neither client, sub-account nor mark restricts (the period may).
    bool periodOnly() const;

    // The caption of the list over its grid: " [ ", the first date "dd.mm.yy" and "-", the last
    // date and ",", the client code and ",", the sub-account as shown ("51." shows 51) and ",",
    // "с меткой " or "без метки ", "]"; a NULL parameter leaves its text out but not its
    // separator. Empty when no parameter restricts.
    QString caption() const;

    bool operator==(const DocumentFilter &other) const;
    bool operator!=(const DocumentFilter &other) const { return !(*this == other); }
};

// The choices of the filter card's mark field, in order, with their keys: "с меткой" = "1",
// "без метки" = "0", "все" = "" (no restriction).
struct MarkChoice {
    QString text;
    QString key;
};
const QList<MarkChoice> &MarkChoices();
// STS_ for a key of MarkChoices: 1, 0, or NULL for the empty key (and anything else).
QVariant MarkFromKey(const QVariant &key);
// The key that shows STS_ in the mark field: "1", "0", or "" for NULL.
QString KeyFromMark(const QVariant &mark);
