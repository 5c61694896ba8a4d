// The floors the benchmarks set their figures beside: what the Firebird interface itself costs,
// with nothing of the program in between. Time the whole process (it prints its own figures of
// the work after the attachment too).
//
//   bench_floor fetch DATABASE SQL [VALUE...]
//       every row of SQL fetched into the statement's one reused message buffer, nothing
//       converted; '?' parameters get the VALUEs as texts (the engine converts them).
//   bench_floor insert DATABASE SQL FILE
//       SQL (an INSERT with '?' parameters) prepared once and run for every line of FILE, in one
//       transaction committed at the end. FILE holds one row a line, the values separated by tabs,
//       as Windows-1251 texts the engine converts to the parameters' types; \N is NULL.
//
//   bench_floor book DOCUMENTS [CLIENTS]
//       makes the kept book of DOCUMENTS documents (BigBook.h) when it is missing and prints its
//       program folder; clients 2000 when not given.
//
// The database is opened with the embedded engine (a file path) or on a server
// ("host/port:path"), user SYSDBA, password $RADUR_DB_PASSWORD when set, connection character set
// WIN1251. Output: "rows N  wall S s  cpu S s" on stdout; exit status 0 on success.

#include "BigBook.h"

#include "app/AppData.h"
#include "fbapi/FbConnection.h"
#include "ground/CodePages.h"
#include "fbapi/FbError.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>

#include <firebird/Interface.h>

#include "fbapi/FbClient.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{

using namespace Firebird;

double processCpu()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct Failed {
    QString text;
};

// One status for every call; a failure ends the run with the engine's message.
class Status
{
public:
    Status() : m_status(FbClient::master()->getStatus()), m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    CheckStatusWrapper *get() { return &m_wrapper; }
    void check()
    {
        if (!(m_status->getState() & IStatus::STATE_ERRORS))
            return;
        char text[2048];
        FbClient::master()->getUtilInterface()->formatStatus(text, sizeof text, m_status);
        throw Failed{QString::fromLocal8Bit(text)};
    }

private:
    IStatus *m_status;
    CheckStatusWrapper m_wrapper;
};

constexpr unsigned kWin1251 = 52; // the engine's number of the WIN1251 character set
constexpr unsigned kMaxText = 4000;

// The input message as texts: every parameter a VARCHAR the engine converts to its own type.
struct TextInput {
    IMessageMetadata *meta = nullptr;
    std::vector<unsigned> offsets, nullOffsets;
    std::vector<unsigned char> buffer;

    TextInput(Status &st, IStatement *stmt)
    {
        IMessageMetadata *native = stmt->getInputMetadata(st.get());
        st.check();
        const unsigned count = native->getCount(st.get());
        IMetadataBuilder *b = native->getBuilder(st.get());
        st.check();
        for (unsigned i = 0; i < count; ++i) {
            b->setType(st.get(), i, SQL_VARYING + 1);
            b->setSubType(st.get(), i, 0);
            b->setScale(st.get(), i, 0);
            b->setCharSet(st.get(), i, kWin1251);
            b->setLength(st.get(), i, kMaxText);
            st.check();
        }
        meta = b->getMetadata(st.get());
        st.check();
        b->release();
        native->release();
        for (unsigned i = 0; i < count; ++i) {
            offsets.push_back(meta->getOffset(st.get(), i));
            nullOffsets.push_back(meta->getNullOffset(st.get(), i));
        }
        buffer.assign(meta->getMessageLength(st.get()), 0);
        st.check();
    }
    ~TextInput() { meta->release(); }
    unsigned count() const { return unsigned(offsets.size()); }

    // Value i from `len` bytes at `p`, or NULL.
    void set(unsigned i, const char *p, unsigned len, bool isNull)
    {
        *reinterpret_cast<short *>(&buffer[nullOffsets[i]]) = isNull ? -1 : 0;
        if (isNull)
            return;
        len = std::min(len, kMaxText);
        *reinterpret_cast<unsigned short *>(&buffer[offsets[i]]) = static_cast<unsigned short>(len);
        std::memcpy(&buffer[offsets[i] + 2], p, len);
    }
};

int fetch(IAttachment *att, const QByteArray &sql, const QList<QByteArray> &values, double *wall, double *cpu)
{
    Status st;
    QElapsedTimer t;
    const double cpu0 = processCpu();
    t.start();
    ITransaction *tra = att->startTransaction(st.get(), 0, nullptr);
    st.check();
    IStatement *stmt = att->prepare(st.get(), tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    TextInput in(st, stmt);
    if (in.count() != unsigned(values.size()))
        throw Failed{
            QStringLiteral("the statement has %1 parameters, %2 values given").arg(in.count()).arg(values.size())};
    for (unsigned i = 0; i < in.count(); ++i)
        in.set(i, values[int(i)].constData(), unsigned(values[int(i)].size()), false);
    IMessageMetadata *out = stmt->getOutputMetadata(st.get());
    st.check();
    std::vector<unsigned char> row(out->getMessageLength(st.get()));
    IResultSet *rs = stmt->openCursor(st.get(), tra, in.meta, in.buffer.data(), out, 0);
    st.check();
    int rows = 0;
    while (rs->fetchNext(st.get(), row.data()) == IStatus::RESULT_OK)
        ++rows;
    st.check();
    rs->close(st.get());
    st.check();
    out->release();
    stmt->free(st.get());
    st.check();
    tra->commit(st.get());
    st.check();
    *wall = t.nsecsElapsed() / 1e9;
    *cpu = processCpu() - cpu0;
    return rows;
}

int insert(IAttachment *att, const QByteArray &sql, const QString &file, double *wall, double *cpu)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw Failed{QStringLiteral("cannot read %1").arg(file)};
    Status st;
    QElapsedTimer t;
    const double cpu0 = processCpu();
    t.start();
    ITransaction *tra = att->startTransaction(st.get(), 0, nullptr);
    st.check();
    IStatement *stmt = att->prepare(st.get(), tra, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    TextInput in(st, stmt);
    int rows = 0;
    char line[65536];
    for (;;) {
        const qint64 n = f.readLine(line, sizeof line);
        if (n <= 0)
            break;
        qint64 end = n;
        while (end > 0 && (line[end - 1] == '\n' || line[end - 1] == '\r'))
            --end;
        if (end == 0)
            continue;
        unsigned i = 0;
        qint64 from = 0;
        for (qint64 k = 0; k <= end && i < in.count(); ++k) {
            if (k == end || line[k] == '\t') {
                const unsigned len = unsigned(k - from);
                in.set(i++, line + from, len, len == 2 && line[from] == '\\' && line[from + 1] == 'N');
                from = k + 1;
            }
        }
        for (; i < in.count(); ++i)
            in.set(i, nullptr, 0, true);
        stmt->execute(st.get(), tra, in.meta, in.buffer.data(), nullptr, nullptr);
        st.check();
        ++rows;
    }
    stmt->free(st.get());
    st.check();
    tra->commit(st.get());
    st.check();
    *wall = t.nsecsElapsed() / 1e9;
    *cpu = processCpu() - cpu0;
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc >= 3 && std::strcmp(argv[1], "book") == 0) {
        const bench::BigBook book = bench::bigBook(std::atoi(argv[2]), argc > 3 ? std::atoi(argv[3]) : 2000);
        std::printf("%s\n", qPrintable(book.folder));
        return 0;
    }
    if (argc < 4 || (std::strcmp(argv[1], "fetch") != 0 && std::strcmp(argv[1], "insert") != 0) ||
        (std::strcmp(argv[1], "insert") == 0 && argc != 5)) {
        std::fprintf(stderr, "usage: bench_floor fetch DATABASE SQL [VALUE...]\n"
                             "       bench_floor insert DATABASE SQL FILE\n"
                             "       bench_floor book DOCUMENTS [CLIENTS]\n");
        return 2;
    }
    try {
        FbConnectParams p;
        p.database = QString::fromLocal8Bit(argv[2]);
        p.embedded = !FbConnectParams::isRemoteName(p.database);
        p.password = qEnvironmentVariable("RADUR_DB_PASSWORD", AppData::DefaultDbPassword);
        FbConnection db;
        db.open(p);
        // The statement travels as the connection's Windows-1251 text.
        const QByteArray sql = CodePages::ToWindows1251(QString::fromLocal8Bit(argv[3]));
        double wall = 0, cpu = 0;
        int rows = 0;
        if (std::strcmp(argv[1], "fetch") == 0) {
            QList<QByteArray> values;
            for (int i = 4; i < argc; ++i)
                values << CodePages::ToWindows1251(QString::fromLocal8Bit(argv[i]));
            rows = fetch(db.handle(), sql, values, &wall, &cpu);
        } else {
            rows = insert(db.handle(), sql, QString::fromLocal8Bit(argv[4]), &wall, &cpu);
        }
        std::printf("rows %d  wall %.3f s  cpu %.3f s\n", rows, wall, cpu);
        return 0;
    } catch (const Failed &e) {
        std::fprintf(stderr, "%s\n", e.text.toLocal8Bit().constData());
    } catch (const FbError &e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
    }
    return 1;
}
