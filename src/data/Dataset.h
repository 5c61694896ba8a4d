#pragma once

// A dataset: the rows of one select statement, with a cursor, browse/edit/insert states,
// post and cancel, re-reading one row by its key, and display fields computed for every
// row when it is fetched, re-read or posted.
//
//   Dataset ds(&conn);
//   ds.setSelectSql("select * from RADUR_SEL(:DF_, :DT_, :KLIEN_, :SCHET_, :STS_)");
//   ds.setRefreshSql("select * from RADUR_REF(:NMR)");
//   ds.setParam("DF_", QDate(2015, 1, 1));
//   ds.open();
//   for (bool ok = ds.first(); ok; ok = ds.next()) ds.value("SUMMA");
//   ds.edit(); ds.setValue("NAZNA", "..."); ds.post();   // committed at once
//
// Every change runs its statement on the connection's write transaction and is committed
// at once; reads use the read transaction. A statement parameter :NAME takes the value of
// the field NAME of the row being written (insert, update, delete, refresh).

#include "data/RowStore.h"
#include "fbapi/FbError.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class FbConnection;

// A change that found no row to change: another user deleted the record meanwhile.
class RecordDeletedError : public FbError
{
public:
    RecordDeletedError();
    static const QString Message; // "Запись удалена другим пользователем"
};

class Dataset : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    struct Field {
        QString name;
        RowStore::Kind kind;
        int size = 0; // characters of a text, decimals of a number
        bool calculated = false;
    };

    explicit Dataset(FbConnection *connection = nullptr, QObject *parent = nullptr);
    ~Dataset() override;

    void setConnection(FbConnection *connection) { m_connection = connection; }
    FbConnection *connection() const { return m_connection; }

    void setSelectSql(const QString &sql) { selectSql_ = sql; }
    void setRefreshSql(const QString &sql) { refreshSql_ = sql; }
    void setInsertSql(const QString &sql) { insertSql_ = sql; }
    void setUpdateSql(const QString &sql) { updateSql_ = sql; }
    void setDeleteSql(const QString &sql) { m_deleteSql = sql; }
    QString selectSql() const { return selectSql_; }
    QString refreshSql() const { return refreshSql_; }
    QString insertSql() const { return insertSql_; }
    QString updateSql() const { return updateSql_; }
    QString deleteSql() const { return m_deleteSql; }
    // The key column used to find a row again (NMR for every table of the program).
    void setKeyField(const QString &name) { m_keyField = name; }
    QString keyField() const { return m_keyField; }

    // Parameters of the select statement, by name (case-insensitive). A parameter that
    // was never set is NULL.
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const;
    const QHash<QString, QVariant> &params() const { return m_params; }

    // Display fields: declared before open; `calc` fills them for one row through
    // setCalcValue(). It runs when a row is first read after it was fetched, and when it is
    // re-read or posted (a list of 100 000 rows computes those of the rows it shows).
    void addCalcField(const QString &name, RowStore::Kind kind, int size);
    void setCalcHandler(std::function<void(Dataset &)> calc) { calc_ = std::move(calc); }
    void setCalcValue(const QString &name, const QVariant &value);
    // The row whose display fields are being computed, or -1.
    int calcRow() const { return m_calcRow; }

    // Opening fetches every row; errors of the database are thrown as FbError. When the query
    // itself fails (a connection gone), the rows shown before stay.
    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    // Closes and opens again, trying to stay on the row with the same key.
    void reopen();

    // Fields: data columns in select order, then the display fields.
    int fieldCount() const { return int(m_fields.size()); }
    const Field &field(int index) const { return m_fields[index]; }
    int fieldIndex(const QString &name) const; // -1 when there is no such field
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    QStringList fieldNames() const;

    // Cursor. recNo() is 0-based; -1 when the dataset is empty.
    int recordCount() const { return m_store.rowCount(); }
    bool isEmpty() const { return m_store.rowCount() == 0; }
    int recNo() const { return m_cur; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    // Each returns true when the cursor moved.
    bool first();
    bool last();
    bool next();
    bool prior();
    bool moveTo(int row);
    // Moves to the first row whose fields equal the values (texts compared without regard
    // to case when asked, or by their beginning when `partial`); false leaves the cursor.
    bool locate(const QStringList &fieldNames, const QVariantList &values, bool caseInsensitive = false,
                bool partial = false);
    bool locate(const QString &fieldName, const QVariant &value) { return locate(QStringList{fieldName}, {value}); }

    // The current row's value (the edit buffer in edit and insert state). NULL when empty.
    QVariant value(const QString &name) const;
    QVariant value(int field) const;
    // Any row, as fetched (not the edit buffer).
    QVariant valueAt(int row, int field) const;

    // Editing.
    void edit();
    // A new empty row before the current one; the cursor moves onto it.
    void insert();
    // A new empty row at the end.
    void append();
    void setValue(const QString &name, const QVariant &value);
    // Runs the insert or update statement, commits, re-reads the row by its key and
    // computes its display fields. On a database error the state and the typed values stay
    // as they were, so nothing the user typed is lost. An update that finds no row (another
    // user deleted it) throws RecordDeletedError. An insert repeated after the connection broke
    // while it ran becomes an update when the first attempt did reach the database.
    void post();
    void cancel();
    // Deletes the current row in the database (committed) and from the list.
    void remove();
    // Re-reads the current row by its key with the refresh statement. A row that no longer
    // exists (deleted by another user) is taken out of the list: false then.
    bool refresh();

    // Fields with calculated==false only: texts become "", numbers 0, the rest NULL.
    void clearNewRecord();

    const RowStore &store() const { return m_store; }

signals:
    // Every change of the rows is announced before it is made (for table models, which must
    // tell their views first) and reported after it: aboutToReset, then opened or closed (also
    // when opening fails); rowAboutToBeInserted, then rowsInserted; rowAboutToBeRemoved, then
    // rowRemoved.
    void aboutToReset();
    void opened();
    void closed();
    void rowAboutToBeInserted(int row);
    void rowsInserted(int row);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentChanged(int row);
    void stateChanged();

private:
    void addField(const QString &name, RowStore::Kind kind, int size, bool calculated);
    void beginInsert(bool atEnd);
    void setCursor(int row);
    void runCalc(int row);
    void ensureCalc(int row) const; // computes the row's display fields unless it has them
    int calcSlot(int row) const;    // the row's place in m_calc, -1 before they were computed
    QVariant calcCell(int row, int field) const;
    bool refreshRow(int row); // false: the key found no row
    bool keyExists();         // the row being inserted is in the database already
    QVariant bufferOrRow(int field) const;
    QVariant paramValueFor(const QString &name) const;
    qint64 writeRow(const QString &sql); // rows changed
    void requireConnection() const;

    FbConnection *m_connection = nullptr;
    QString selectSql_, refreshSql_, insertSql_, updateSql_, m_deleteSql;
    QString m_keyField = QStringLiteral("NMR");
    QHash<QString, QVariant> m_params; // upper-case names
    std::vector<Field> m_fields;
    QHash<QString, int> m_fieldIndex; // upper-case names
    std::vector<Field> m_calcDecl;
    std::function<void(Dataset &)> calc_;
    RowStore m_store;            // the columns of the select, then m_calcFlag
    RowStore m_calc;             // the display fields of the rows that were read, one row each
    int m_dataCount = 0;         // fields of the select; the display fields follow
    RowStore::Sizes m_lastSizes; // what the store held when it was last closed
    State m_state = State::Inactive;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    QVector<QVariant> m_buffer; // edit and insert state
    int m_calcRow = -1;         // row being computed, or -1
    int m_calcFlag = -1;        // store column: the row's place in m_calc + 1, 0 before it has one
    bool m_insertedRow = false;
    bool m_insertInterrupted = false; // the last insert failed with a broken connection
};
