#pragma once

// The Firebird client library, loaded at run time. The program folder's own copy
// (<program folder>/fb/libfbclient.so.2) wins over the system's libfbclient.so.2; the
// library is loaded once per process, on first use, from any thread. When fb/ also holds a
// firebird.conf it is the engine's root folder (FIREBIRD), so that an installed program runs
// the embedded engine it carries.
//
//     Firebird::IMaster *master = FbClient::master();   // throws FbError when missing
//
// Only fbapi touches Firebird:: types; the rest of the program never needs this class
// except to show which library is in use.

#include <QString>

#include <cstdint>
#include <functional>

namespace Firebird
{
class IMaster;
}

class FbClient
{
public:
    // The master interface of the loaded client library; loads the library on first use.
    // Throws FbError (code 0) when no client library can be loaded.
    static Firebird::IMaster *master();

    // The file the library was loaded from ("libfbclient.so.2" for the system's one);
    // empty before the first successful load.
    static QString libraryPath();

    // The path that would be tried first: <program folder>/fb/libfbclient.so.2.
    static QString bundledLibraryPath();

    // Optional entry points of the classic API, used for SQLCODE and SQLSTATE of errors;
    // null when the library lacks them or is not loaded.
    using SqlCodeFn = long (*)(const intptr_t *);
    using SqlStateFn = void (*)(char *, const intptr_t *);
    static SqlCodeFn sqlCodeFunction();
    static SqlStateFn sqlStateFunction();

    // The client library puts its own SIGINT and SIGTERM handlers in place at its first
    // attachment; they shut every connection down and leave the program running on without
    // them. A program with handlers of its own registers here what puts them back: it runs
    // after every attachment and creation of a database (whether it succeeded or not).
    static void setSignalHandlerRestorer(std::function<void()> restore);
    // For fbapi: called after each attachment attempt.
    static void restoreSignalHandlers();

private:
    static Firebird::IMaster *loadLocked(void *state);
};
