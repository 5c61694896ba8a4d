/*
 * Looks a procedure up in the system tables and wraps it in one prepared EXECUTE PROCEDURE
 * statement. Setting the name reads the parameter lists and prepares the call; after that, input
 * names are translated to marker positions, while outputs are read through the statement's column
 * names. Until a name is set there is no statement, and running the procedure or reading an output
 * throws.
 */
#include "FbProcedure.h"

#include "FbConnection.h"
#include "FbError.h"
#include "FbStatement.h"

namespace
{

int indexOfName(const QStringList &names, const QString &name)
{
    const QString n = name.trimmed();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(n, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

struct FbProcedure::Private {
    FbConnection *db = nullptr;
    QString name;
    QStringList inputs;
    QStringList outputs;
    std::unique_ptr<FbStatement> stmt;
};

FbProcedure::FbProcedure(FbConnection &db) : d(std::make_unique<Private>())
{
    d->db = &db;
}

FbProcedure::FbProcedure(FbConnection &db, const QString &name) : FbProcedure(db)
{
    setProcedureName(name);
}

FbProcedure::~FbProcedure() = default;

void FbProcedure::setProcedureName(const QString &name)
{
    QString n = name.trimmed();
    // The size check keeps a lone quote, which both starts and ends with itself, from counting as
    // a quoted name. `"a""b"` becomes a"b with its case kept.
    if (n.startsWith(QLatin1Char('"')) && n.endsWith(QLatin1Char('"')) && n.size() > 1)
        n = n.mid(1, n.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    else
        n = n.toUpper();

    if (d->db
            ->queryValue(QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :N "
                                        "and RDB$PACKAGE_NAME is null"),
                         {{QStringLiteral("N"), n}})
            .toInt() == 0)
        throw FbError(QStringLiteral("Unknown procedure %1").arg(name));

    QStringList inputs;
    QStringList outputs;
    // Ordering by parameter number makes an input's index in `inputs` the index of its '?' marker,
    // which setParam() relies on.
    FbStatement q(*d->db, QStringLiteral("select RDB$PARAMETER_NAME, RDB$PARAMETER_TYPE from RDB$PROCEDURE_PARAMETERS "
                                         "where RDB$PROCEDURE_NAME = :N and RDB$PACKAGE_NAME is null "
                                         "order by RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"));
    q.setParam(QStringLiteral("N"), n);
    q.execute();
    while (q.next())
        (q.value(1).toInt() == 0 ? inputs : outputs) << q.value(0).toString().trimmed();

    QStringList markers;
    for (int i = 0; i < inputs.size(); ++i)
        markers << QStringLiteral("?");
    // Quotes inside the name are doubled again, so a"b is written as "a""b".
    QString sql =
        QStringLiteral("execute procedure \"%1\"").arg(QString(n).replace(QLatin1String("\""), QLatin1String("\"\"")));
    if (!markers.isEmpty())
        sql += QLatin1Char('(') + markers.join(QLatin1String(", ")) + QLatin1Char(')');
    // Prepared in a local first: if this throws, the object still holds its previous name, lists
    // and statement.
    auto stmt = std::make_unique<FbStatement>(*d->db);
    stmt->prepare(sql, FbStatement::NoParams);
    d->name = n;
    d->inputs = inputs;
    d->outputs = outputs;
    d->stmt = std::move(stmt);
}

QString FbProcedure::procedureName() const
{
    return d->name;
}
QStringList FbProcedure::inputNames() const
{
    return d->inputs;
}
QStringList FbProcedure::outputNames() const
{
    return d->outputs;
}

FbStatement &FbProcedure::statement()
{
    if (!d->stmt)
        throw FbError(QStringLiteral("No procedure name set"));
    return *d->stmt;
}

void FbProcedure::setParam(const QString &name, const QVariant &value)
{
    const int i = indexOfName(d->inputs, name);
    if (i < 0)
        throw FbError(QStringLiteral("Procedure %1 has no input parameter %2").arg(d->name, name));
    statement().setParam(i, value);
}

QVariant FbProcedure::param(const QString &name) const
{
    const int i = indexOfName(d->inputs, name);
    // A NoParams statement names its markers "1", "2" and so on, hence the first input, index 0,
    // is asked for as "1".
    return i < 0 || !d->stmt ? QVariant() : d->stmt->param(QString::number(i + 1));
}

void FbProcedure::clearParams()
{
    if (d->stmt)
        d->stmt->clearParams();
}

void FbProcedure::execute()
{
    statement().execute();
}

QVariant FbProcedure::value(const QString &name) const
{
    if (!d->stmt)
        throw FbError(QStringLiteral("No procedure name set"));
    return d->stmt->value(name);
}
