#pragma once
// The preference store kept in a SQLite file (WAL journal, synchronous=FULL).
//
// Every value is read into memory when the store opens, so reads never touch the disk; writes
// change memory at once and flush() commits all of them since the last flush in one
// transaction. Each row carries a checksum, so bytes changed under a valid database header are
// noticed even where SQLite's own checks cannot see them.
//
// A file that cannot be used (not a database, damaged, another schema, unreadable) is never
// written over: it is renamed, with its -wal and -shm files, to "<name>.corrupt-<UTC stamp>",
// the problem is logged as an error and the store starts from defaults. A sound file whose
// header lets SQLite read it but never write it is moved aside the same way, and the values it
// holds are saved to the new file. A flush that fails (full disk, read-only file) logs an error,
// returns false and keeps the changes in memory for the next flush; a file removed while the
// game runs is created again with every value.

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/preference_store.h"

namespace sg {

// Opens or creates the store at `path` (missing folders are created). Never fails: when no
// file can be used the store keeps its values in memory and keeps trying at each flush.
// `clock` names moved-aside files; the store keeps a weak handle to it.
std::unique_ptr<PreferenceStore> openSqlitePreferenceStore(const std::string& path, const Clock& clock);

}  // namespace sg
