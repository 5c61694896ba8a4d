/*
 * Stores sources, variables and functions in lists searched by name, and hands them to a LayoutRun
 * that produces the pages. Setting an entry affects later calls of prepare, which itself leaves
 * the engine unchanged, so one setup can serve several templates.
 */
#include "report/ReportEngine.h"

#include "report/ReportLayout.h"

#include <algorithm>

namespace report
{

namespace
{
// Returns the first match without regard to case, or end(). Replacing on a match in the setters is
// what keeps names unique.
template <typename T> auto findByName(T &list, const QString &name)
{
    return std::find_if(list.begin(), list.end(),
                        [&](const auto &e) { return e.name.compare(name, Qt::CaseInsensitive) == 0; });
}
} // namespace

Engine::Engine() = default;
Engine::~Engine() = default;

void Engine::setSource(const QString &name, const DataSource *source)
{
    // The old entry is erased first, so a replaced source moves to the end of sourceNames(),
    // whereas a variable set again keeps its place.
    auto it = findByName(m_sources, name);
    if (it != m_sources.end())
        m_sources.erase(it);
    if (source)
        m_sources.push_back({name, source});
}

void Engine::clearSources()
{
    m_sources.clear();
}

QStringList Engine::sourceNames() const
{
    QStringList out;
    for (const NamedSource &s : m_sources)
        out << s.name;
    return out;
}

const DataSource *Engine::source(const QString &name) const
{
    auto it = findByName(m_sources, name);
    return it == m_sources.end() ? nullptr : it->source;
}

void Engine::setVariable(const QString &name, const QString &expression)
{
    auto it = findByName(m_variables, name);
    if (it != m_variables.end())
        it->expression = expression;
    else
        m_variables.push_back({name, expression});
}

void Engine::clearVariables()
{
    m_variables.clear();
}

QStringList Engine::variableNames() const
{
    QStringList out;
    for (const NamedVariable &v : m_variables)
        out << v.name;
    return out;
}

QString Engine::variable(const QString &name) const
{
    auto it = findByName(m_variables, name);
    // An unknown name and a stored empty expression look alike here; hasVariable tells them apart.
    return it == m_variables.end() ? QString() : it->expression;
}

bool Engine::hasVariable(const QString &name) const
{
    return findByName(m_variables, name) != m_variables.end();
}

void Engine::registerFunction(const QString &name, Function f)
{
    auto it = findByName(m_functions, name);
    if (it != m_functions.end())
        it->function = std::move(f);
    else
        m_functions.push_back({name, std::move(f)});
}

bool Engine::hasFunction(const QString &name) const
{
    return findByName(m_functions, name) != m_functions.end();
}

Prepared Engine::prepare(const Template &t) const
{
    // Without a valid m_now the clock is read once for each call, and the run receives that single
    // moment.
    LayoutRun run(t, m_sources, m_variables, m_functions, m_now.isValid() ? m_now : QDateTime::currentDateTime());
    return run.execute();
}

} // namespace report
