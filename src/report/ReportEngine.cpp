#include "report/ReportEngine.h"

#include "report/ReportLayout.h"

#include <algorithm>

namespace report
{

namespace
{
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
    auto it = findByName(sources_, name);
    if (it != sources_.end())
        sources_.erase(it);
    if (source)
        sources_.push_back({name, source});
}

void Engine::clearSources()
{
    sources_.clear();
}

QStringList Engine::sourceNames() const
{
    QStringList out;
    for (const NamedSource &s : sources_)
        out << s.name;
    return out;
}

const DataSource *Engine::source(const QString &name) const
{
    auto it = findByName(sources_, name);
    return it == sources_.end() ? nullptr : it->source;
}

void Engine::setVariable(const QString &name, const QString &expression)
{
    auto it = findByName(variables_, name);
    if (it != variables_.end())
        it->expression = expression;
    else
        variables_.push_back({name, expression});
}

void Engine::clearVariables()
{
    variables_.clear();
}

QStringList Engine::variableNames() const
{
    QStringList out;
    for (const NamedVariable &v : variables_)
        out << v.name;
    return out;
}

QString Engine::variable(const QString &name) const
{
    auto it = findByName(variables_, name);
    return it == variables_.end() ? QString() : it->expression;
}

bool Engine::hasVariable(const QString &name) const
{
    return findByName(variables_, name) != variables_.end();
}

void Engine::registerFunction(const QString &name, Function f)
{
    auto it = findByName(functions_, name);
    if (it != functions_.end())
        it->function = std::move(f);
    else
        functions_.push_back({name, std::move(f)});
}

bool Engine::hasFunction(const QString &name) const
{
    return findByName(functions_, name) != functions_.end();
}

Prepared Engine::prepare(const Template &t) const
{
    LayoutRun run(t, sources_, variables_, functions_, now_.isValid() ? now_ : QDateTime::currentDateTime());
    return run.execute();
}

} // namespace report
