#pragma once

// The few file operations that need the operating system itself: a file opened "without
// sharing" (an exclusive, non-blocking lock that fails while another process, a database engine
// in particular, holds the file open with its own lock), a copy between two open files done by
// the kernel where it can, flushing a file and a folder to the disk, and the Russian text of a
// system error. The rest of the program uses SafeFileCopy.h over these.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace PlatformFiles
{

// A file opened for reading (or reading and writing) and locked exclusively while the object
// lives. The Firebird engine locks its database files the same way, so a database that an
// engine (embedded in any process, or a server) has open cannot be locked here.
class LockedFile
{
public:
    enum Status { Closed, Locked, Busy, Failed };

    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile &) = delete;
    LockedFile &operator=(const LockedFile &) = delete;

    // Locked: open and locked. Busy: another open file holds a lock on it. Failed: it could not
    // be opened (error() says why).
    Status open(const QString &path);
    void close();

    int fd() const { return m_fd; }
    int error() const { return m_error; }
    Status status() const { return m_status; }

private:
    int m_fd = -1;
    int m_error = 0;
    Status m_status = Closed;
};

// Called before each block of a copy with the bytes written so far; a non-zero result is taken
// as the error of that write (tests simulate a full disk with ENOSPC).
using CopyFaultHook = std::function<int(qint64 written)>;

// Copies everything from the current position of `in` to `out`. Returns 0 or the error number;
// `written` counts the bytes written.
int CopyContent(int in, int out, qint64 &written, const CopyFaultHook &fault);

// Size of an open file, -1 on error.
qint64 FileSize(int fd);
// The owner and mode of the file at path (false when it cannot be read).
struct FileMode {
    uint owner = 0;
    uint group = 0;
    uint mode = 0;
};
bool ReadFileMode(const QString &path, FileMode &mode);
// Gives the open file the mode, and the owner when allowed (kept as is otherwise). 0 or errno.
int ApplyFileMode(int fd, const FileMode &mode, bool owner);

// The process's file-creation mask (the umask), read without changing it.
uint CreationMask();
// Takes the bits the umask forbids off the file's mode (a file made by another component with a
// fixed mode, such as the database engine's new database). 0 or errno.
int ApplyCreationMask(const QString &path);

// Writes the file's data to the disk; 0 or errno.
int SyncFile(int fd);
// Writes the folder's entries (a rename in it) to the disk; 0 or errno.
int SyncFolder(const QString &folder);

// Renames in one step, replacing an existing target; 0 or errno.
int RenameOver(const QString &from, const QString &to);

// Gives the open file `fd` (found at `path`) the second name `link`, which must not exist; 0 or
// errno. Refused with EXDEV when the name given at `path` is no longer the open file.
int HardLink(int fd, const QString &path, const QString &link);
// Removes a name of a file; 0 or errno.
int RemoveName(const QString &path);
// Whether the open file belongs to the user the process runs as.
bool OwnedByProcessUser(int fd);
// The mode bits (07777) of an open file, or -1.
int OpenFileMode(int fd);
// Sets the open file's modification time to now; 0 or errno.
int TouchFile(int fd);

// The reason of a system error in Russian ("нет места на диске"): systemErrorText().
QString ErrorText(int error);

// Starts `program` with `args` in `workingDir` as a process of its own that outlives this one
// (not a child to wait for, in a session of its own). It inherits no open file of this process
// but standard input, output and error: the database file the embedded engine holds open (and
// locks) in particular, which the started program would otherwise keep, so that this program
// could neither copy its database nor open it again until that one ended. 0 and the process id
// in `pid`, or the errno of the failure (the program could not be executed, among others).
int StartDetached(const QString &program, const QStringList &args, const QString &workingDir, qint64 *pid = nullptr);

} // namespace PlatformFiles
