#include "FbClient.h"

#include "FbError.h"
#include "FbLockFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace
{

struct ClientState {
    std::mutex mutex;
    void *handle = nullptr;
    Firebird::IMaster *master = nullptr;
    QString path;
    FbClient::SqlCodeFn sqlCode = nullptr;
    FbClient::SqlStateFn sqlState = nullptr;
    std::function<void()> restoreSignals;
};

ClientState &state()
{
    static ClientState s;
    return s;
}

QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before (or without) a QCoreApplication: the folder of the running executable.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
}

} // namespace

QString FbClient::bundledLibraryPath()
{
    return QDir(programFolder()).filePath(QStringLiteral("fb/libfbclient.so.2"));
}

Firebird::IMaster *FbClient::master()
{
    // Fast path without the lock: set once, never changed afterwards.
    static std::atomic<Firebird::IMaster *> loaded{nullptr};
    if (Firebird::IMaster *m = loaded.load(std::memory_order_acquire))
        return m;
    ClientState &s = state();
    std::lock_guard lock(s.mutex);
    if (s.master)
        return s.master;
    Firebird::IMaster *m = loadLocked(&s);
    loaded.store(m, std::memory_order_release);
    return m;
}

Firebird::IMaster *FbClient::loadLocked(void *statePtr)
{
    ClientState &s = *static_cast<ClientState *>(statePtr);

    // The engine reads its lock folder when it starts: the user's own one is set before.
    FbLockFolder::ensure();

    QStringList tried;
    QString path = bundledLibraryPath();
    void *handle = nullptr;
    if (QFileInfo::exists(path)) {
        // An installed program carries the engine beside the library (configuration, messages,
        // the embedded engine's plugin, character sets): fb/ is then the engine's root folder,
        // unless the user named one.
        const QString root = QFileInfo(path).absolutePath();
        if (qEnvironmentVariableIsEmpty("FIREBIRD") && QFileInfo::exists(root + QStringLiteral("/firebird.conf")))
            qputenv("FIREBIRD", QFile::encodeName(root));
        handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            tried << QString::fromLocal8Bit(dlerror());
    }
    if (!handle) {
        path = QStringLiteral("libfbclient.so.2");
        handle = dlopen("libfbclient.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            tried << QString::fromLocal8Bit(dlerror());
    }
    if (!handle)
        throw FbError(QStringLiteral("Firebird client library not found (%1)").arg(tried.join(QStringLiteral("; "))));

    using MasterFn = Firebird::IMaster *(*)();
    auto getMaster = reinterpret_cast<MasterFn>(dlsym(handle, "fb_get_master_interface"));
    if (!getMaster) {
        dlclose(handle);
        throw FbError(
            QStringLiteral("%1 is not a Firebird 3 client library: fb_get_master_interface is missing").arg(path));
    }
    s.master = getMaster();
    if (!s.master) {
        dlclose(handle);
        throw FbError(QStringLiteral("%1 gave no master interface").arg(path));
    }
    s.handle = handle;
    s.path = path;
    s.sqlCode = reinterpret_cast<SqlCodeFn>(dlsym(handle, "isc_sqlcode"));
    s.sqlState = reinterpret_cast<SqlStateFn>(dlsym(handle, "fb_sqlstate"));
    // The library stays loaded until the process ends: the engine keeps threads and
    // static state that must not be unmapped under them.
    return s.master;
}

QString FbClient::libraryPath()
{
    ClientState &s = state();
    std::lock_guard lock(s.mutex);
    return s.path;
}

FbClient::SqlCodeFn FbClient::sqlCodeFunction()
{
    ClientState &s = state();
    std::lock_guard lock(s.mutex);
    return s.sqlCode;
}

FbClient::SqlStateFn FbClient::sqlStateFunction()
{
    ClientState &s = state();
    std::lock_guard lock(s.mutex);
    return s.sqlState;
}

void FbClient::setSignalHandlerRestorer(std::function<void()> restore)
{
    ClientState &s = state();
    std::lock_guard lock(s.mutex);
    s.restoreSignals = std::move(restore);
}

void FbClient::restoreSignalHandlers()
{
    std::function<void()> restore;
    {
        ClientState &s = state();
        std::lock_guard lock(s.mutex);
        restore = s.restoreSignals;
    }
    if (restore)
        restore();
}
