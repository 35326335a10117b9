#pragma once

#include <QMetaType>

// What a store is in and what it tells, named apart from the store so that
// its parts and both kinds of store use them without the store itself.

enum class SheetStoreState
{
    Closed,
    OnDisk,
    ReadOnly,       // opened for reading only: the command line
    MemoryOnly,     // no usable file: everything in memory
    ReadOnlyFolder, // the file is read, new calculations wait in memory
    CarryingOver,   // a damaged file's rows are being carried into a fresh
                    // one; new calculations wait in memory meanwhile
};

enum class SheetStoreNotice
{
    MovedAside,        // the file was damaged; path: where it was moved to
    NewerVersion,      // a newer program's file, left alone; path: the file
    Unavailable,       // no file could be opened or created; path: the file
    WriteFailed,       // a calculation could not be kept yet; path: the file
    ReadOnly,          // the folder cannot be written (on a server: the role may
                       // only read): new items wait in memory
    ServerUnreachable, // the server cannot be reached or refused the
                       // connection: new items wait in memory; path: the server
    CarriedIn          // the programs' own files of an earlier version were
                       // carried into the shared one; path: the shared file
};

// How a file opened for reading only is looked at first: every page (a large
// file takes a while), or its header, size and tables only, leaving damage
// elsewhere to be found by the reads.
enum class SheetReadCheck
{
    Whole,
    Light
};

// What a row read carries: everything, or what an export writes (without the
// inputs, the time and the symbolic formula, which only the window shows).
enum class SheetRowDetail
{
    Full,
    Export
};

// What copying a project from another store did; ok false: nothing.
struct SheetCopyReport
{
    bool ok = false;
    int sections = 0;
    int items = 0;
    int rows = 0;
};

// The version of the file's tables this program writes.
constexpr int SheetSchemaVersion = 4;

Q_DECLARE_METATYPE(SheetStoreNotice)
