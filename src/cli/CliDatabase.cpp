/*
 * Lets a command hold its own database connection: connect() comes first and reports its failure
 * on `err`, then the work goes through guarded(), which turns exceptions into a message and a
 * status.
 */
#include "cli/CliDatabase.h"

#include "cli/ProgramFolderOptions.h"

#include "exchange/ExchangeError.h"
#include "common/FileMessages.h"

CliDatabase::CliDatabase(const QString &programDir) : m_dm(programDir) {}

bool CliDatabase::connect(QTextStream &err)
{
    if (!ProgramFolderFound(m_dm, err))
        return false;
    const AppData::ConnectResult r = m_dm.ConnectDb();
    if (!r.ok())
        err << r.message << '\n';
    return r.ok();
}

int CliDatabase::guarded(QTextStream &err, const std::function<int()> &work)
{
    // The file routines tell their troubles (a folder that cannot be made) through this.
    const FileMessages::Handler previous =
        FileMessages::setHandler([&err](const QString &message) { err << message << '\n'; });
    // Keeps its 1 when work() throws, because the assignment below is then not reached.
    int status = 1;
    try {
        status = work();
    } catch (const ExchangeError &e) {
        err << e.message() << '\n';
    } catch (const std::exception &e) {
        err << m_dm.DbErrorMessage(e) << '\n';
    }
    FileMessages::setHandler(previous);
    return status;
}
