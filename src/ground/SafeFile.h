#pragma once

// Writing files so that they are never cut short. A full disk, a quota or a size limit makes a
// write fail part-way; the program's files must then stay as they were, and the caller must
// learn that it failed. Every file the program writes goes through here, except the copies of
// database files, which SafeFileCopy.h makes with the same steps around a copy the kernel does.
//
//     SafeFile::Writer file;
//     if (!file.open(path) || !file.write(header) || !file.write(rows) || !file.commit())
//         throw Error(file.errorText());       // "Не удалось записать файл …: нет места на диске"
//
//     QString why;
//     if (!SafeFile::replace(iniPath, bytes, &why)) report(why);   // the old file stays whole
//     SafeFile::append(logPath, entry);                              // whole entry, or none of it
//
// Writer writes under a temporary name beside the file (made anew, never an existing one), checks
// every write, flushes the data to the disk and closes the file checking each step, and only
// then renames it over the target and flushes the folder. Whatever fails, the temporary file is
// removed and the earlier file is left byte for byte as it was. A new file gets the mode the
// user's umask allows (0666 less the umask), a replaced one keeps its mode. replace() is a
// Writer with one write. append() adds to the end of the file without reading or rewriting it:
// any number of processes may append to the same file, each entry lands whole (the file is
// locked for the moment of the write) and an entry that did not fit is taken back again.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

namespace SafeFile
{

class Writer
{
public:
    Writer() = default;
    // Removes the temporary file unless commit() put it in place.
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Makes the temporary file beside `path`. False: see errorText().
    bool open(const QString &path);
    // The mode the file gets instead (a copy takes its source's); only after open().
    bool setMode(uint mode);
    // The modification time the file gets when committed (a copy keeps its source's).
    void setModificationTime(const QDateTime &time) { m_modified = time; }
    // Adds bytes (kept in a buffer of the writer's own and written in large pieces). After a
    // failure every further call is false and the file will not be committed.
    bool write(const char *data, qint64 size);
    bool write(const QByteArray &bytes) { return write(bytes.constData(), bytes.size()); }
    // The number of bytes written so far.
    qint64 size() const { return m_written + m_buffer.size(); }
    // Writes over bytes written before, from `offset` on: a header whose figures are known only
    // after what follows it (a zip member's sizes and checksum). The bytes must lie within size();
    // a failure is as for write().
    bool overwrite(qint64 offset, const char *data, qint64 size);
    // Writes what is left, flushes it to the disk, closes and renames the file over the target.
    // False: the target is as it was and the temporary file is gone.
    bool commit();
    // Gives up: the temporary file is removed, the target stays.
    void cancel();

    bool isOpen() const { return m_fd >= 0; }
    // The file being written, as given to open().
    QString path() const { return m_path; }

    // After a failure: the system's error number, the reason in Russian ("нет места на диске"),
    // the whole message naming the file ("Не удалось записать файл /x/y.txt: нет места на
    // диске") and the system's own text of the error for the error log.
    int error() const { return m_error; }
    QString reason() const;
    QString errorText() const;
    QString systemText() const;

private:
    bool fail(int error);
    bool flushBuffer();
    void removeTemporary();

    QString m_path;   // as given
    QString m_target; // the file renamed over (a symbolic link's target)
    QString m_temporary;
    QByteArray m_buffer;
    qint64 m_written = 0; // handed to the system; the buffer follows
    int m_fd = -1;
    int m_error = 0;
    QDateTime m_modified;
};

// The file's whole new content. False (errorText: Writer::errorText(), the file and the reason in
// Russian) leaves the old file.
bool replace(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

// Appends `bytes` to the file, made when missing. False (errorText: the reason) leaves the file
// as it was before the call.
bool append(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

// For tests: the steps of Writer at which a fault can be made, the hook called at each of them
// (a non-zero result fails the step with that error number) and its scope; the previous hook is
// put back when the object goes.
enum class Step { Create, Write, Sync, Close, Rename };
using FaultHook = std::function<int(Step)>;
class ScopedFault
{
public:
    explicit ScopedFault(FaultHook hook);
    ~ScopedFault();
    ScopedFault(const ScopedFault &) = delete;
    ScopedFault &operator=(const ScopedFault &) = delete;

private:
    FaultHook m_previous;
};

} // namespace SafeFile
