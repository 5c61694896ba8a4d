#pragma once

// The program's long-lived datasets with their statements and display fields. None is
// opened here: each window sets the parameters of the dataset it needs and opens it.

#include "data/Dataset.h"

#include <QObject>

class FbConnection;

class ProgramDatasets : public QObject
{
    Q_OBJECT
public:
    explicit ProgramDatasets(FbConnection *db, QObject *parent = nullptr);

    Dataset qS_OFFIC;
    Dataset qRADUR;
    Dataset qBANKB;
    Dataset qS_SCHET;
    Dataset qS_NAZNA;
    Dataset qS_KLIEN;
    Dataset qS_KBK;
    Dataset qS_OKATO;
    Dataset qKLIEN;
    Dataset qS_STT;
    Dataset qPR_SALDO;
    Dataset qPR_OPERA;
    Dataset qPR_OBORO;
    Dataset qPR_RASH;
    Dataset qPR_REGIS;
    Dataset qCurrentTime;

    // Every dataset with its name ("qRADUR"...), for the report data sources and tests.
    QList<QPair<QString, Dataset *>> datasets();

    // The column lists of the tables written through the datasets, in statement order.
    static const QStringList RadurColumns;
    static const QStringList BankbColumns;

    // The insert, update and delete statements of a table with the key NMR.
    static QString insertSql(const QString &table, const QStringList &columns);
    static QString updateSql(const QString &table, const QStringList &columns);
    static QString deleteSql(const QString &table);
};
