/*
 * Carries the user's changes to report templates through an update by comparing three checksums:
 * of the installed file, of the manifest's record and of the new file. prepare() turns them into a
 * Plan, install() skips the names the Plan leaves in place, and report() words its list of kept
 * files. Nothing is remembered between calls except in the Plan and on disk, so prepare() has to
 * see the old manifest and the old templates before install() and writeManifest() replace them.
 */
#include "setup/ReportTemplates.h"

#include "common/FileMessages.h"
#include "common/FileRoutines.h"
#include "ground/SafeFile.h"
#include "setup/SetupContext.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace
{

QString join(const QString &folder, const QString &name)
{
    return FileRoutines::NativePath(folder) + QLatin1Char('/') + name;
}

// An empty result means the file could not be read; an empty file still has a 64-digit checksum.
// The digits are lower-case, the form readManifest() brings its sums to.
QByteArray fileChecksum(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return QByteArray();
    return hash.result().toHex();
}

// The name a changed template is kept under beside the new one: "<name>.изменен.fr3", or with a
// number when that name holds another file already. A file of that name with the same content
// is taken as it is (the change was kept at an earlier update).
QString besideName(const QString &reportsDir, const QString &name, const QByteArray &checksum, bool &exists)
{
    const QString stem = QFileInfo(name).completeBaseName();
    // For "pr_opera.fr3" the names tried are "pr_opera.изменен.fr3", "pr_opera.изменен.2.fr3" and
    // so on, until one is free or holds the same content.
    for (int n = 1;; ++n) {
        const QString candidate = stem + QStringLiteral(".изменен") +
                                  (n == 1 ? QString() : QLatin1Char('.') + QString::number(n)) + QStringLiteral(".fr3");
        const QString path = join(reportsDir, candidate);
        // exists() follows links and says no for a dangling one; the link test keeps such a name
        // from passing as free.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            exists = false;
            return candidate;
        }
        if (QFileInfo(path).isFile() && fileChecksum(path) == checksum) {
            exists = true;
            return candidate;
        }
    }
}

} // namespace

QString ReportTemplates::manifestPath(const QString &reportsDir)
{
    return join(reportsDir, QStringLiteral("shipped.sha256"));
}

// An unreadable template stays in the map with an empty checksum, which lets writeManifest() name
// it in its error.
QMap<QString, QByteArray> ReportTemplates::checksums(const QString &reportsDir)
{
    QMap<QString, QByteArray> sums;
    QStringList names;
    FileRoutines::ListFiles(
        FileRoutines::AddTrailingSeparator(FileRoutines::NativePath(reportsDir)) + QStringLiteral("*.fr3"), names);
    for (const QString &name : std::as_const(names))
        sums.insert(name, fileChecksum(join(reportsDir, name)));
    return sums;
}

QMap<QString, QByteArray> ReportTemplates::readManifest(const QString &reportsDir)
{
    QMap<QString, QByteArray> sums;
    QFile f(manifestPath(reportsDir));
    if (!f.open(QIODevice::ReadOnly))
        return sums;
    // The 67 below is 64 digits, two separator characters and at least one character of name.
    for (const QByteArray &line : f.readAll().split('\n')) {
        // "<64 hex digits>  <name>"; anything else is not ours and is passed over.
        if (line.size() < 67 || line.at(64) != ' ' || (line.at(65) != ' ' && line.at(65) != '*'))
            continue;
        const QByteArray sum = line.left(64).toLower();
        // fromHex() skips characters that are not hex digits, so the round trip gives a different
        // text when there was one.
        if (QByteArray::fromHex(sum).toHex() != sum)
            continue;
        QByteArray name = line.mid(66);
        // With CR LF line ends the '\r' would stay on the name and no template would match it.
        if (name.endsWith('\r'))
            name.chop(1);
        sums.insert(QString::fromUtf8(name), sum);
    }
    return sums;
}

bool ReportTemplates::writeManifest(const QString &shippedDir, const QString &reportsDir, QString *error)
{
    QByteArray text;
    // The sums come from the shipped folder, not the installed one: a template left in place is
    // then recorded as shipped, and the next update still sees the user's file as changed.
    const QMap<QString, QByteArray> sums = checksums(shippedDir);
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (it.value().isEmpty() || it.key().contains(QLatin1Char('\n'))) {
            if (error)
                *error = QStringLiteral("невозможно прочитать файл ") + join(shippedDir, it.key());
            return false;
        }
        text += it.value() + "  " + it.key().toUtf8() + '\n';
    }
    return SafeFile::replace(manifestPath(reportsDir), text, error);
}

bool ReportTemplates::prepare(const QString &shippedDir, const QString &reportsDir, Plan &plan)
{
    plan = Plan();
    const QMap<QString, QByteArray> shipped = readManifest(reportsDir);
    const QMap<QString, QByteArray> fresh = checksums(shippedDir);
    bool ok = true;
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        const QString name = it.key();
        const QString installed = join(reportsDir, name);
        if (!QFileInfo(installed).isFile())
            continue;
        const QByteArray current = fileChecksum(installed);
        if (current == it.value())
            continue;
        // Say the record is A. Installed A with new B is replaced without a copy; installed U with
        // new A stays; installed U with new B is saved beside it. Without a record U is saved too,
        // with known false.
        const auto before = shipped.constFind(name);
        const bool known = before != shipped.cend();
        if (known && current == before.value())
            continue; // as it was shipped: the new one replaces it
        if (known && before.value() == it.value()) {
            // Changed by the user, and this version brings the same template again.
            plan.leaveInPlace << name;
            plan.kept.append({name, QString(), true});
            continue;
        }
        bool exists = false;
        const QString saved = besideName(reportsDir, name, current, exists);
        if (!exists && !FileRoutines::CopyFile(installed, join(reportsDir, saved))) {
            FileMessages::show(QStringLiteral("Ошибка при копировании файла ") + name + QLatin1Char('.'));
            // The loop goes on so that one run names each template that fails; the false result
            // makes RunUpdate stop before install().
            ok = false;
            continue;
        }
        plan.kept.append({name, saved, known});
    }
    return ok;
}

bool ReportTemplates::install(const QString &shippedDir, const QString &reportsDir, const Plan &plan)
{
    const QString from = FileRoutines::AddTrailingSeparator(FileRoutines::NativePath(shippedDir));
    QString to = FileRoutines::NativePath(reportsDir);
    if (!FileRoutines::EnsureFolder(to))
        return false;
    bool ok = true;
    QStringList names;
    FileRoutines::ListFiles(from, names);
    for (const QString &name : std::as_const(names)) {
        if (plan.leaveInPlace.contains(name))
            continue;
        if (!FileRoutines::CopyFile(from + name, join(to, name))) {
            FileMessages::show(QStringLiteral("Ошибка при копировании файла ") + name + QLatin1Char('.'));
            ok = false;
        }
    }
    // Folders below it (none ship today) are copied whole, as before.
    QStringList folders;
    FileRoutines::ListFolders(from, folders);
    // CopyTree() stands before ok so that a folder is still copied after an earlier failure.
    for (const QString &folder : std::as_const(folders))
        ok = FileRoutines::CopyTree(from + folder + QLatin1Char('/'), join(to, folder), true) && ok;
    return ok;
}

void ReportTemplates::report(const Plan &plan, ProgressLog &log)
{
    for (const Kept &k : plan.kept) {
        log.add(QString());
        // Tested first, because an entry left in place has known set as well.
        if (k.saved.isEmpty())
            log.step(QStringLiteral("Шаблон ") + k.name +
                     QStringLiteral(" изменен пользователем и оставлен: новая версия его не меняет"));
        else if (k.known)
            log.step(QStringLiteral("Шаблон ") + k.name +
                     QStringLiteral(" изменен пользователем: установлен новый, измененный сохранен как ") + k.saved);
        else
            log.step(QStringLiteral("Шаблон ") + k.name +
                     QStringLiteral(" отличается от нового (возможно, изменен пользователем): установлен новый, "
                                    "прежний сохранен как ") +
                     k.saved);
    }
}
