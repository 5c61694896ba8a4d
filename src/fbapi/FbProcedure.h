#pragma once

// Calls an executable stored procedure by name, with inputs and outputs by name:
//
//     FbProcedure sp(db, "RADUR_NXT");
//     sp.setParam("OPER_", "kp");          // inputs not set are NULL
//     sp.execute();                        // on the write transaction, committed at once
//     int number = sp.value("NOM").toInt();
//
// The statement is built from the procedure's input parameters in their declared order,
// read once from the system tables when the name is set.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class FbConnection;
class FbStatement;

class FbProcedure
{
public:
    explicit FbProcedure(FbConnection &db);
    FbProcedure(FbConnection &db, const QString &name);
    ~FbProcedure();

    // Throws FbError when the procedure does not exist. An unquoted name is upper-cased.
    void setProcedureName(const QString &name);
    QString procedureName() const;
    QStringList inputNames() const;
    QStringList outputNames() const;

    void setParam(const QString &name, const QVariant &value); // throws FbError for an unknown input
    QVariant param(const QString &name) const;
    void clearParams();

    void execute();
    QVariant value(const QString &name) const; // output of the last execute; throws for an unknown name

    FbStatement &statement();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
