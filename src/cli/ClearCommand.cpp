#include "cli/ClearCommand.h"

#include "cli/ProgramFolderOptions.h"
#include "app/AppData.h"
#include "service/DataClearing.h"

int ClearCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliOptions opts({}, {});
    if (!ReadProgramFolderOptions(*this, args, {}, 1, 1, opts, err))
        return 2;
    ClearScope scope = ClearScope::Documents;
    if (!ParseClearScope(opts.positional().first(), scope)) {
        err << "Укажите DOC (все документы) или ALL (документы и справочники)\n"
            << "Использование: radur-cli " << name() << ' ' << usage() << '\n';
        return 2;
    }
    AppData dm(opts.value(QStringLiteral("--dir")));
    if (!ProgramFolderFound(dm, err))
        return 1;
    const AppData::ConnectResult connected = dm.ConnectDb();
    if (!connected.ok()) {
        err << connected.message << '\n';
        return 1;
    }
    const ClearOutcome r = ClearDataSafely(dm, nullptr, scope);
    if (!r.safetyCopy.isEmpty())
        out << "Прежние данные сохранены в резервной копии " << r.safetyCopy << '\n';
    if (!r.done) {
        err << r.error << '\n';
        return 1;
    }
    for (const ClearedTable &t : r.tables)
        out << t.caption << " (" << t.table << "): " << t.rows << '\n';
    out << (scope == ClearScope::All ? "Все документы и справочники удалены" : "Все документы удалены") << '\n';
    return 0;
}
