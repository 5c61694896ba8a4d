/*
 * Decides from the text of the path edit whether a folder can take a new installation, an update
 * or neither. AnalysePath settles relative, missing and empty folders itself; a folder with
 * content goes to updateAnalysis with the refusal lines already set. updateAnalysis replaces those
 * lines as it gets further through the settings, the database file, the connection and the
 * version. Both flags start false, so an early return there permits nothing and leaves lines that
 * can be shown as they are.
 */
#include "setup/PathAnalysis.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "setup/SetupContext.h"
#include "setup/SetupIni.h"

#include <QDir>
#include <QFileInfo>

namespace
{

const QString kUnknownVersion = QStringLiteral("содержит программу неизвестной версии");
const QString kConfigure = QStringLiteral("Обновление невозможно. Настройте программу");
const QString kOtherProgram = QStringLiteral("содержит данные от другой программы");
const QString kNoUpdate = QStringLiteral("Обновление невозможно");
const QString kInUse = QStringLiteral("содержит программу, которая сейчас работает с базой данных");
const QString kCloseFirst = QStringLiteral("Обновление невозможно. Сначала закройте программу");

void setLines(PathAnalysis &a, const QString &first, const QString &second)
{
    a.line1 = first;
    a.line2 = second;
}

// The connection the installer opens on an installed database: the embedded engine for a local
// one, the server of its settings otherwise.
FbConnectParams installedDbParams(const SetupContext &context, const InstalledProgramIni &prog)
{
    FbConnectParams p;
    p.charset = QStringLiteral("WIN1251");
    p.user = QStringLiteral("SYSDBA");
    p.password = context.password;
    if (prog.localDatabase()) {
        p.database = prog.resolvedDbPath();
        p.embedded = true;
    } else {
        // Built as server/port:path, so "srv", "3050" and "/d/x.fdb" give "srv/3050:/d/x.fdb".
        p.database = prog.server + QLatin1Char('/') + prog.port + QLatin1Char(':') + prog.resolvedDbPath();
        p.embedded = false;
        p.connectTimeout = 15;
        p.callTimeout = 60;
    }
    return p;
}

// Hidden and system entries count as content. A plain file counts as not empty, so nothing is
// installed over it, and a missing path counts as empty.
bool folderIsEmpty(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (!info.isDir())
        return false;
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty();
}

// The version date of an older-generation installation; invalid when its data belong to
// another program.
QDate olderGenerationVersion(const QString &id, FbConnection &db)
{
    if (id == QLatin1String("radur") || id == QLatin1String("pelor"))
        return QDate(2009, 4, 1);
    if (id == QLatin1String("vinto"))
        return QDate(2009, 8, 1);
    if (id == QLatin1String("dravo")) {
        // A failed query and a DB_VER other than 2 both fall through to the invalid date, which
        // updateAnalysis reports as another program's data.
        try {
            const QVariant v = db.queryValue(QStringLiteral("select DB_VER from S_OFFIC"));
            if (v.toInt() == 2)
                return QDate(2009, 9, 1);
        } catch (const FbError &) {
        }
    }
    return QDate();
}

void updateAnalysis(const SetupContext &context, PathAnalysis &a)
{
    InstalledProgramIni prog(context.programId);
    const QFileInfo exe(a.installPath + QLatin1Char('/') + context.programId);
    // Returning here keeps the caller's "not empty" lines: without both the executable and its
    // settings there is no installed program to report on.
    if (!exe.isFile() || !prog.read(a.installPath))
        return;
    a.program = prog;

    // A missing local file gets its own message here, before the open could fail with a less
    // telling error.
    if (prog.localDatabase() && !QFileInfo(prog.resolvedDbPath()).isFile()) {
        setLines(a, QStringLiteral("содержит программу, база данных которой не найдена: %1").arg(prog.resolvedDbPath()),
                 kConfigure);
        return;
    }
    FbConnection db;
    try {
        db.open(installedDbParams(context, prog));
    } catch (const FbError &e) {
        if (e.isHeldByAnotherProcess())
            setLines(a, kInUse, kCloseFirst);
        else if (e.isNotADatabase())
            setLines(a,
                     QStringLiteral("содержит файл %1, который не является базой данных программы")
                         .arg(QFileInfo(prog.resolvedDbPath()).fileName()),
                     kConfigure);
        else
            setLines(a, kUnknownVersion, kConfigure);
        return;
    }

    const QString query = prog.versionQuery();
    QVariantMap row;
    // An empty query is treated like a failed one. For an older generation just the success
    // counts; the row is read in the newer branch below.
    bool queried = !query.isEmpty();
    if (queried) {
        try {
            row = db.queryRow(query);
        } catch (const FbError &) {
            queried = false;
        }
    }
    if (!queried) {
        setLines(a, kOtherProgram, kNoUpdate);
        return;
    }

    QDate installed;
    if (prog.olderGeneration()) {
        installed = olderGenerationVersion(context.programId, db);
    } else {
        const FamilyMember &m = prog.member();
        // Trimming and lower-casing let " RADUR " match "radur"; with another mark the date stays
        // invalid.
        const QString mark = row.value(m.markColumn).toString().trimmed().toLower();
        if (mark == context.programId)
            installed = row.value(QStringLiteral("VER")).toDate();
    }
    db.close();
    if (!installed.isValid()) {
        setLines(a, kOtherProgram, kNoUpdate);
        return;
    }
    a.installedVersion = installed;

    const QString found = QStringLiteral("содержит программу версии от ") + SetupDates::format(installed);
    // With 01.04.2024 on the media, an installed 01.05.2024 needs no update, and an installed
    // 01.03.2024 is updated if its database is local but refused if it is on a server. An equal
    // date passes for both, since RunUpdate runs its scripts on a local database only.
    if (installed > context.version) {
        setLines(a, found, QStringLiteral("Обновление не требуется"));
    } else if (prog.localDatabase() || installed == context.version) {
        setLines(a, found, QString());
        a.updatePossible = true;
    } else {
        setLines(a, found + QStringLiteral(" с базой данных на сетевом компьютере"),
                 QStringLiteral("Обновление запрещено"));
    }
}

} // namespace

QString PathAnalysis::buttonCaption() const
{
    return !installPossible && updatePossible ? QStringLiteral("Обновить") : QStringLiteral("Установить");
}

PathAnalysis AnalysePath(const SetupContext &context, const QString &text)
{
    PathAnalysis a;
    a.installPath = text;
    // The size test keeps "/" whole. One separator goes, so "/opt/x//" becomes "/opt/x/".
    if (a.installPath.size() > 1 && (a.installPath.endsWith(QLatin1Char('/')) || a.installPath.endsWith('\\')))
        a.installPath.chop(1);

    // A folder "with a drive part": an absolute path; a relative one would depend on where the
    // installer happens to be started.
    if (!QDir::isAbsolutePath(a.installPath)) {
        setLines(a, QStringLiteral("Каталог установки Программы ... ?"), QStringLiteral("Установка невозможна"));
        return a;
    }
    if (folderIsEmpty(a.installPath)) {
        a.installPossible = true;
        return a;
    }
    // Set before the call, because updateAnalysis may return without touching the lines.
    setLines(a, QStringLiteral("Каталог установки Программы не пуст"), QStringLiteral("Установка невозможна"));
    updateAnalysis(context, a);
    return a;
}
