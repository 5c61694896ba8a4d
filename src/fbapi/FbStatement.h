#pragma once

// A prepared SQL statement with :NAME parameters, its cursor and its current row.
//
//     FbStatement st(db, "select NMR, SUMMA from RADUR where DAT_R between :D1 and :D2 and :D1 is not null");
//     st.setParam("d1", QDate(2015, 1, 1));       // names are case-insensitive, may repeat
//     st.setParam("D2", QDate(2015, 12, 31));
//     st.execute();                                // a select opens its cursor
//     while (st.next())
//         total += st.value("SUMMA").value<Money>();
//
//     FbStatement p(db, "execute procedure RADUR_NXT(:OPER_)");
//     p.setParam("OPER_", "kp");
//     p.execute();                                 // committed; the output row is current
//     int n = p.value("NMR_").toInt();
//
// Parameter values follow the program's value rules (ground/Value.h): an invalid or null
// QVariant is NULL; QString, integers, double, bool, QDate, QTime, QDateTime (milliseconds
// kept), QByteArray and Money (exact, as NUMERIC with scale 2) are sent as such and the
// engine converts them to the parameter's type. A ':' inside string literals, quoted names,
// comments and in "::" is not a parameter.
//
// Column values: CHAR/VARCHAR and text BLOBs give QString (CHAR keeps its padding),
// OCTETS text and binary BLOBs QByteArray, SMALLINT/INTEGER int, BIGINT qlonglong,
// NUMERIC/DECIMAL with scale -1 or -2 Money (exact), with a smaller scale double (those
// cannot be held in kopecks), FLOAT/DOUBLE double, DATE QDate, TIME QTime, TIMESTAMP
// QDateTime (local time, milliseconds), BOOLEAN bool, NULL an invalid QVariant.
//
// Transactions: selects run on the connection's read transaction, everything else on its
// write transaction and is committed right after it ran (a select on the write transaction
// commits when its cursor is closed). setTransaction() picks another one.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class FbConnection;
class FbTransaction;

struct FbColumn {
    enum Type {
        Char,
        VarChar,
        SmallInt,
        Integer,
        BigInt,
        Numeric,
        Float,
        Double,
        Date,
        Time,
        Timestamp,
        Boolean,
        TextBlob,
        Blob,
        Other
    };
    QString name;     // alias as the query gives it (upper case unless quoted)
    QString field;    // underlying column, empty for expressions
    QString relation; // underlying table or procedure
    Type type = Other;
    int sqlType = 0; // Firebird SQL_* code, without the nullable bit
    int subType = 0;
    int length = 0; // bytes in the message (for text: characters x bytes per character)
    int scale = 0;  // negative for NUMERIC/DECIMAL
    int charSet = 0;
    bool nullable = true;
};

class FbStatement
{
public:
    enum ParamMode { NamedParams, NoParams };
    enum Kind { Select, Insert, Update, Delete, Ddl, ExecProcedure, Other };

    explicit FbStatement(FbConnection &db);
    FbStatement(FbConnection &db, const QString &sql);
    ~FbStatement();
    FbStatement(const FbStatement &) = delete;
    FbStatement &operator=(const FbStatement &) = delete;

    // Prepares the statement. NamedParams turns each :NAME into a parameter; NoParams sends
    // the text as it is (DDL, PSQL bodies with :variables), '?' markers stay positional.
    void prepare(const QString &sql, ParamMode mode = NamedParams);
    QString sql() const;
    bool isPrepared() const;
    Kind kind() const;

    // nullptr (the default) = automatic choice, see above.
    void setTransaction(FbTransaction *transaction);
    FbTransaction *transaction() const;

    // Parameters: the distinct names in order of first appearance, upper case.
    QStringList paramNames() const;
    bool hasParam(const QString &name) const;
    // Throws FbError (code 0) for an unknown name.
    void setParam(const QString &name, const QVariant &value);
    // By position of the distinct parameter (0-based); for NoParams the '?' markers.
    void setParam(int index, const QVariant &value);
    // Sets each given name; throws for an unknown name.
    void setParams(const QVariantMap &values);
    QVariant param(const QString &name) const;
    void clearParams(); // all NULL
    int paramCount() const;

    // Runs the statement. A select opens its cursor (call next()); an executable procedure
    // makes its output row current; everything else reports rowsAffected().
    void execute();
    // Moves to the next row: true when there is one. After an executable procedure the
    // first call gives its output row. At the end the cursor is closed.
    bool next();
    // Closes the cursor (committing an automatic write transaction).
    void close();
    bool isOpen() const; // cursor open
    bool hasRow() const; // a current row can be read
    qint64 rowsAffected() const;

    // Output columns.
    int columnCount() const;
    const FbColumn &column(int index) const;
    QString columnName(int index) const;
    int columnIndex(const QString &name) const; // case-insensitive, -1 when unknown

    // Values of the current row (an invalid QVariant when there is no row).
    QVariant value(int index) const;
    QVariant value(const QString &name) const; // throws FbError for an unknown column
    bool isNull(int index) const;
    // The bytes of a CHAR/VARCHAR column of the current row as the connection's Windows-1251
    // text, without decoding them (for callers that keep the bytes, such as the dataset's row
    // store). False when the column is not such a text or the row is not in the buffer; the
    // pointer is valid until the next fetch. Check isNull() first.
    bool rawText(int index, const char **data, int *size) const;
    // The integer a SMALLINT, INTEGER, BIGINT, NUMERIC/DECIMAL (unscaled: see column().scale),
    // DATE (its Julian day number, as QDate counts) or BOOLEAN (0/1) column of the current row
    // holds, without building a value; for callers that keep numbers as integers. False for
    // other types or when the row is not in the buffer. Check isNull() first.
    bool rawInteger(int index, qint64 *out) const;

private:
    friend class FbConnection;
    void releaseHandles();   // the connection closes
    void forgetConnection(); // the connection is destroyed

    struct Private;
    std::unique_ptr<Private> d;
};
