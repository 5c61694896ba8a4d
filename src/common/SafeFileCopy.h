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
};

SafeCopyResult CopyFileLocked(const QString &source, const QString &target, const SafeCopyOptions &options = {});

// For tests: a hook called before each block written by CopyFileLocked (see
// PlatformFiles::CopyFaultHook); a non-zero result fails that write with that error. The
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
