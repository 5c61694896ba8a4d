#include "refbooks/BankDirectory.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"
#include "refbooks/BankDirectoryReader.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
const QString SelectColumns =
    QStringLiteral("select BIK, NAMEP, TNP, NNP, PTTYPE, KORSC, DELETED, DATEOUT, RSTR from S_BANK");

BankInfo RowInfo(const FbStatement &st)
{
    BankInfo b;
    b.bik = st.value(0).toString().trimmed();
    b.name = st.value(1).toString();
    BankEntry place;
    place.placeType = st.value(2).toString();
    place.placeName = st.value(3).toString();
    b.place = place.placeText();
    b.treasury = st.value(4).toInt() == 52;
    b.account = st.value(5).toString();
    b.markedDeleted = st.value(6).toInt() != 0;
    b.closedOn = st.value(7).toDate();
    const QString rstr = st.value(8).toString();
    if (!rstr.isEmpty())
        b.restrictions = rstr.split(QLatin1Char(','));
    return b;
}

// The entries read on the reading thread, handed to the writing one in batches. At most a few
// batches wait, so a large directory is never held whole.
class EntryPipe
{
public:
    static constexpr std::size_t BatchSize = 256;
    struct Batch {
        BankDirectoryHeader header;
        std::vector<BankEntry> entries;
    };

    // Hands the batch over (leaving `entries` empty); false once the writer has stopped.
    bool put(const BankDirectoryHeader &header, std::vector<BankEntry> &entries)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stopped || m_batches.size() < MaxWaiting; });
        if (m_stopped)
            return false;
        m_batches.push_back(Batch{header, std::move(entries)});
        entries.clear();
        m_changed.notify_all();
        return true;
    }
    // No more batches will come.
    void finish()
    {
        const std::lock_guard lock(m_mutex);
        m_finished = true;
        m_changed.notify_all();
    }
    // The writer gives up: the reader's next put() fails.
    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_batches.clear();
        m_changed.notify_all();
    }
    // The next batch; false when the reading has finished and every batch was taken.
    bool take(Batch &batch)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_finished || !m_batches.empty(); });
        if (m_batches.empty())
            return false;
        batch = std::move(m_batches.front());
        m_batches.pop_front();
        m_changed.notify_all();
        return true;
    }

private:
    static constexpr std::size_t MaxWaiting = 8;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_batches;
    bool m_finished = false;
    bool m_stopped = false;
};

QVariant DateOrNull(const QDate &d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}
} // namespace

QString BankInfo::stateText() const
{
    return BankStateText(markedDeleted, closedOn, restrictions);
}

BankLoadResult LoadBankDirectory(FbConnection &db, const QString &path)
{
    BankLoadResult result;
    {
        FbTransaction tr(db, FbTransaction::Write); // rolled back unless committed
        FbStatement clear(db);
        clear.prepare(QStringLiteral("delete from S_BANK"));
        clear.setTransaction(&tr);
        FbStatement remove(db);
        remove.prepare(QStringLiteral("delete from S_BANK where BIK = :BIK"));
        remove.setTransaction(&tr);
        // A full directory goes into an emptied table; a change replaces the row of its BIK.
        const QString columns = QStringLiteral("S_BANK (BIK, NAMEP, TNP, NNP, PTTYPE, KORSC, DELETED, DATEOUT, RSTR, "
                                               "DLOAD) values (:BIK, :NAMEP, :TNP, :NNP, :PTTYPE, :KORSC, :DELETED, "
                                               ":DATEOUT, :RSTR, :DLOAD)");
        FbStatement insert(db);
        insert.prepare(QStringLiteral("insert into ") + columns);
        insert.setTransaction(&tr);
        FbStatement replace(db);
        replace.prepare(QStringLiteral("update or insert into ") + columns + QStringLiteral(" matching (BIK)"));
        replace.setTransaction(&tr);
        tr.start();

        // Reading the XML takes about as long as writing the rows, so the file is read on a thread
        // of its own and its entries are written here, in batches, as they come: the load then
        // takes about as long as the writing alone. The engine is used from this thread only.
        BankDirectoryReader reader;
        EntryPipe pipe;
        bool read = false;
        std::exception_ptr readingFailure;
        std::thread reading([&] {
            try {
                std::vector<BankEntry> batch;
                read = reader.read(path, [&](const BankEntry &e) {
                    batch.push_back(e);
                    return batch.size() < EntryPipe::BatchSize || pipe.put(reader.header(), batch);
                });
                if (read && !batch.empty())
                    read = pipe.put(reader.header(), batch);
            } catch (...) {
                read = false;
                readingFailure = std::current_exception();
            }
            pipe.finish();
        });

        bool cleared = false;
        std::exception_ptr failure;
        try {
            EntryPipe::Batch batch;
            while (pipe.take(batch)) {
                for (const BankEntry &e : batch.entries) {
                    // The header is known once the first entry arrives: a full directory
                    // replaces every row.
                    if (!cleared) {
                        cleared = true;
                        if (!batch.header.changesOnly)
                            clear.execute();
                    }
                    if (e.change == BankEntry::Change::Deleted) {
                        remove.setParam(0, e.bik);
                        remove.execute();
                        result.deleted += int(remove.rowsAffected());
                        continue;
                    }
                    FbStatement &write = batch.header.changesOnly ? replace : insert;
                    write.setParam(0, e.bik);
                    write.setParam(1, e.name.left(160));
                    write.setParam(2, e.placeType.left(5));
                    write.setParam(3, e.placeName.left(25));
                    write.setParam(4, e.participantType);
                    write.setParam(5, e.orderAccount().left(20));
                    write.setParam(6, e.markedDeleted ? 1 : 0);
                    write.setParam(7, DateOrNull(e.closedOn));
                    write.setParam(8, e.restrictions.join(QLatin1Char(',')).left(60));
                    write.setParam(9, DateOrNull(batch.header.businessDay));
                    write.execute();
                    ++result.loaded;
                }
            }
        } catch (...) {
            failure = std::current_exception();
            pipe.stop(); // the reading ends at its next entry
        }
        reading.join();
        if (!failure)
            failure = readingFailure;
        if (failure)
            std::rethrow_exception(failure);
        result.changesOnly = reader.header().changesOnly;
        result.businessDay = reader.header().businessDay;
        if (!read) {
            result.error = reader.errorText();
            result.loaded = result.deleted = 0;
            return result; // the transaction rolls back
        }
        if (!cleared && !result.changesOnly)
            clear.execute(); // a full directory without entries empties the book
        tr.commit();
        result.ok = true;
    }
    return result;
}

std::optional<BankInfo> FindBank(FbConnection &db, const QString &bik)
{
    FbStatement st(db, SelectColumns + QStringLiteral(" where BIK = :BIK"));
    st.setParam(0, bik.trimmed());
    st.execute();
    if (!st.next())
        return std::nullopt;
    return RowInfo(st);
}

QList<BankInfo> SearchBanks(FbConnection &db, const QString &text)
{
    const QString t = text.trimmed();
    FbStatement st(db);
    if (t.isEmpty()) {
        st.prepare(SelectColumns + QStringLiteral(" order by BIK"));
    } else {
        // Separate parameters, so that each takes the type of its own column.
        st.prepare(SelectColumns + QStringLiteral(" where BIK starting with :B or NAMEP containing :N order by BIK"));
        st.setParam(0, t.left(9));
        st.setParam(1, t.left(160));
    }
    st.execute();
    QList<BankInfo> banks;
    while (st.next())
        banks << RowInfo(st);
    return banks;
}

bool BankDirectoryLoaded(FbConnection &db)
{
    return db.queryValue(QStringLiteral("select first 1 1 from S_BANK")).isValid();
}
