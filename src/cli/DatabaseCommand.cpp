#include "cli/DatabaseCommand.h"

#include "app/AppData.h"
#include "cli/ProgramFolderOptions.h"
#include "common/FileMessages.h"
#include "exchange/ExchangeError.h"

namespace
{

const QString kDir = QStringLiteral("--dir");

} // namespace

DatabaseCommand::DatabaseCommand() : m_options({}, {}) {}

DatabaseCommand::~DatabaseCommand() = default;

int DatabaseCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    m_options = CliOptions(args, valueOptions() + QStringList{kDir}, flags());
    QString error = m_options.error();
    if (!error.isEmpty() || !readArguments(m_options, error)) {
        if (!error.isEmpty())
            err << error << '\n';
        err << "Использование: " << usageLine() << '\n';
        return 2;
    }
    m_appData = std::make_unique<AppData>(m_options.value(kDir));
    const int status = connect(err) ? guarded(out, err) : 1;
    // The connection ends with the command, as it would with the process.
    m_appData.reset();
    return status;
}

FbConnection &DatabaseCommand::db()
{
    return m_appData->db();
}

QString DatabaseCommand::usageLine() const
{
    const QString folder = usage().contains(kDir) ? QString() : QStringLiteral("[--dir ПАПКА_ПРОГРАММЫ] ");
    return QStringLiteral("radur-cli ") + folder + name() + QLatin1Char(' ') + usage();
}

bool DatabaseCommand::connect(QTextStream &err)
{
    // A missing folder is said before anything reads it: reading would make its temp folder.
    if (!ProgramFolderFound(*m_appData, err))
        return false;
    if (changesNothing())
        m_appData->config().setMakesTempDir(false);
    const AppData::ConnectResult r = m_appData->ConnectDb();
    if (!r.ok())
        err << r.message << '\n';
    return r.ok();
}

int DatabaseCommand::guarded(QTextStream &out, QTextStream &err)
{
    // The file routines tell their troubles (a folder that cannot be made) through this.
    const FileMessages::Handler previous =
        FileMessages::setHandler([&err](const QString &message) { err << message << '\n'; });
    int status = 1;
    try {
        status = work(out, err);
    } catch (const ExchangeError &e) {
        err << e.message() << '\n';
    } catch (const std::exception &e) {
        err << m_appData->DbErrorMessage(e) << '\n';
    }
    FileMessages::setHandler(previous);
    return status;
}
