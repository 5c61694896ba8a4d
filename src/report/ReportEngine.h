#pragma once

// The report engine: it holds the named data sources, the variables and the user functions,
// and lays a template out into pages.
//
//     report::Engine engine;
//     engine.setSource("frxPR_OPERA", &operaSource);          // the caller keeps it alive
//     engine.setVariable("DF_", report::textLiteral("01.01.2015"));
//     engine.registerFunction("VeskSummaString", amountInWords);
//     report::Prepared pages = engine.prepare(report::Template::load(path));
//
// A variable's value is an expression (text is handed over as a literal, see textLiteral);
// it is evaluated where a template uses it. Names of sources, fields, variables and functions
// are compared without regard to case. Every fault is a ReportError with a message for the
// user: an unknown name is found before the first row is read. Needs a QGuiApplication.

#include "report/Prepared.h"
#include "report/ReportDataSource.h"
#include "report/ReportTemplate.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace report
{

class Engine
{
public:
    // Arguments and result follow the program's value rules (Money exact, QDate, QString ...).
    using Function = std::function<QVariant(const QVariantList &args)>;

    Engine();
    ~Engine();

    // Sources are not owned; a source of the same name is replaced; nullptr removes it.
    void setSource(const QString &name, const DataSource *source);
    void clearSources();
    QStringList sourceNames() const;
    const DataSource *source(const QString &name) const;

    void setVariable(const QString &name, const QString &expression);
    void clearVariables();
    QStringList variableNames() const;
    QString variable(const QString &name) const; // the expression; empty when unknown
    bool hasVariable(const QString &name) const;

    void registerFunction(const QString &name, Function f);
    bool hasFunction(const QString &name) const;

    // The moment `Date`, `Time` and `Now` show (default: the clock at preparation).
    void setNow(const QDateTime &now) { m_now = now; }

    // Lays the template out into pages. Throws ReportError.
    Prepared prepare(const Template &t) const;

    struct NamedSource {
        QString name;
        const DataSource *source;
    };
    struct NamedVariable {
        QString name;
        QString expression;
    };
    struct NamedFunction {
        QString name;
        Function function;
    };

private:
    std::vector<NamedSource> m_sources;
    std::vector<NamedVariable> m_variables;
    std::vector<NamedFunction> m_functions;
    QDateTime m_now;
};

} // namespace report
