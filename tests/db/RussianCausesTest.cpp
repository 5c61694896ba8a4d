// What the user reads when a file fails him says the cause in Russian: the system's, Qt's and
// the engine's English stays in the error log. Every failure here is a real one (real files,
// the real embedded engine).

#include "app/AppData.h"
#include "exchange/ExchangeError.h"
#include "exchange/StatementReader.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <unistd.h>

namespace
{

// The Latin words of `text` apart from names: paths (whatever holds a slash), "Firebird" and
// the exchange format's marker.
QStringList latinWords(QString text)
{
    static const QRegularExpression path(QStringLiteral("\\S*/\\S*"));
    text.remove(path);
    text.remove(QStringLiteral("1CClientBankExchange"));
    text.remove(QStringLiteral("Firebird"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList words;
    for (auto it = word.globalMatch(text); it.hasNext();)
        words << it.next().captured();
    return words;
}

QString readLog(const ProgramFolder &pf)
{
    QFile f(pf.filePath("radur.err"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray randomBytes(int size)
{
    std::mt19937 gen(7);
    QByteArray out(size, '\0');
    for (char &c : out)
        c = char(gen() & 0xFF);
    return out;
}

// Makes `path` a file the engine may read but not write: read-only for an ordinary user; for
// root, who writes anyway, immutable. False when neither works here.
bool makeReadOnly(const QString &path)
{
    if (geteuid() != 0)
        return QFile::setPermissions(path, QFile::ReadOwner);
    return QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path}) == 0;
}

void undoReadOnly(const QString &path)
{
    if (geteuid() == 0)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path});
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

TEST(RussianCauses, ADatabaseThatFailsToOpenSaysWhyInRussian)
{
    using Outcome = AppData::ConnectResult::Outcome;
    struct Case {
        const char *what;
        std::function<bool(const QString &db)> make; // false: cannot be made here
        const char *message;                         // %1: the database file
        const char *logged;                          // the engine's text kept in the log
    };
    const Case cases[] = {
        {"an empty file",
         [](const QString &db) {
             writeFile(db, {});
             return true;
         },
         "Файл %1 не является базой данных программы", "File size is less than expected"},
        {"a text file",
         [](const QString &db) {
             writeFile(db, "this is not a database\n");
             return true;
         },
         "Файл %1 не является базой данных программы", "File size is less than expected"},
        {"a file of random bytes",
         [](const QString &db) {
             writeFile(db, randomBytes(64 * 1024));
             return true;
         },
         "Файл %1 не является базой данных программы", "is not a valid database"},
        {"a folder", [](const QString &db) { return QDir().mkpath(db); },
         "Путь к базе данных %1 указывает на папку, а не на файл", "Is a directory"},
        {"a read-only database",
         [](const QString &db) {
             writeFile(db, {});
             QFile::remove(db);
             return QFile::copy(ProgramFolder().dbPath(), db) && makeReadOnly(db);
         },
         "Нет права записи в файл базы данных %1", "no permission for read-write access"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramFolder pf(false);
        QDir(pf.path()).mkpath("data");
        const QString db = pf.dbPath();
        if (!c.make(db)) {
            std::printf("  [skipped here: %s]\n", c.what);
            undoReadOnly(db);
            continue;
        }
        AppData dm(pf.path());
        const auto r = dm.ConnectDb();
        undoReadOnly(db);
        EXPECT_EQ(r.outcome, Outcome::ConnectFailed);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message).arg(db));
        EXPECT_EQ(latinWords(r.message), QStringList());
        EXPECT_TRUE(r.logged);
        EXPECT_TRUE(readLog(pf).contains(QLatin1String(c.logged))) << readLog(pf).toStdString();
    }
}

TEST(RussianCauses, AStatementThatFailsToReadSaysWhyInRussian)
{
    QTemporaryDir dir;
    struct Case {
        const char *what;
        std::function<void(const QString &path)> make;
        const char *message; // %1: the file
    };
    const Case cases[] = {
        {"a missing file", [](const QString &) {}, "Файл '%1' не найден."},
        {"a folder", [](const QString &path) { QDir().mkpath(path); },
         "Файл '%1' не открывается: это папка, а не файл"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QString::fromUtf8(c.what).replace(' ', '_'));
        c.make(path);
        QString message;
        try {
            StatementReader(ClientBank::CodePage::Windows).readFile(path, [](const StatementSection &) {});
        } catch (const ExchangeError &e) {
            message = e.message();
        }
        EXPECT_EQ(message, QString::fromUtf8(c.message).arg(path));
        EXPECT_EQ(latinWords(message), QStringList());
    }
}
