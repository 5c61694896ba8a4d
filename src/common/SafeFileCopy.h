#pragma once

// Copying a database file so that nothing is lost whatever fails: the source is read "without
// sharing" (locked exclusively, see PlatformFiles::LockedFile), so a file that a database
// engine or server still has open is refused instead of copied half-written; the copy is
// written under a temporary name in the target's folder, flushed to the disk and only then
// renamed over the target in one step. After any failure the target is as it was (or absent)
// and no partly written file is left behind.
//
//   SafeCopyResult r = CopyFileLocked(dbPath, backupDir + "/radur2015100517.fdb");
//   if (!r.ok()) show(r.message);            // Russian, with the path and the reason
//
// Used by the backup copies, their restore, the archive copies of the program and the
// installer.

#include "common/PlatformFiles.h"

#include <QString>

struct SafeCopyResult {
    enum Status {
        Ok,
        SourceBusy, // another process (an engine, a server) has the source open
        TargetBusy, // the file being replaced is open in another process
        SameFile,   // source and target are one file
        KeepFailed, // the file being replaced could not be kept (keepReplacedAs); nothing replaced
        Failed      // could not read, write or rename; `message` says why
    };
    Status status = Failed;
    QString message; // empty when Ok
    int error = 0;   // the system's error number when there is one
    bool ok() const { return status == Ok; }
};

struct SafeCopyOptions {
    // The file being replaced must not be open in another process either: it is locked like the
    // source until it has been replaced (restoring over a working database).
    bool lockTarget = false;
    // The copy takes the owner and mode of the file it replaces (a server running under its own
    // user must open the restored database); otherwise the mode of the source.
    bool keepTargetMode = false;
    // A new copy takes the source's mode less the user's umask (a file the user makes); a
    // working copy that is to take the source's place keeps the source's mode as it is.
    bool keepSourceMode = false;
    // The file being replaced lives on under this path (a name that does not exist yet): once the
    // copy is on the disk, the old file gets this second name and the copy then takes the
    // target's name, so the old data stay as an independent file without being copied. Where a
    // second name cannot be given (another file system, a file of another user) the old file is
    // copied there instead, flushed like any copy. Either way it is made before the target is
    // replaced, and without it nothing is replaced (KeepFailed); a replacement that fails after it
    // removes it again. Needs lockTarget and an existing target. The kept file is the user's: its
    // mode less the umask, the time it was kept.
    QString keepReplacedAs;
};

SafeCopyResult CopyFileLocked(const QString &source, const QString &target, const SafeCopyOptions &options = {});

// For tests: a hook called before each block written by CopyFileLocked (see
// PlatformFiles::CopyFaultHook); a non-zero result fails that write with that error. It is
// called with -2 just before the replaced file is kept (keepReplacedAs) and with -1 just before
// the copy takes the target's name; a non-zero result then fails that step with that error. The
// previous hook is put back when the object goes.
class ScopedCopyFault
{
public:
    explicit ScopedCopyFault(PlatformFiles::CopyFaultHook hook);
    ~ScopedCopyFault();
    ScopedCopyFault(const ScopedCopyFault &) = delete;
    ScopedCopyFault &operator=(const ScopedCopyFault &) = delete;

private:
    PlatformFiles::CopyFaultHook m_previous;
};
