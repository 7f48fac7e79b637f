/*
 * Tests the preference stores behind one interface: a shared suite runs on the in-memory and the
 * SQLite store, and the rest drive the SQLite store against real files. A typical test writes
 * through one store, lets it close, changes or inspects the file by other means (raw bytes or a
 * separate SQLite connection), then opens a new store on the same path and compares. The fixtures
 * supply a temporary folder and a simulated clock, whose fixed time makes the names of moved-aside
 * files predictable. Tests that drop privileges or lower process limits run in a forked child,
 * which leaves the test process as it was.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preference_store.h"
#include "platform/sqlite_preference_store.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

// Collects log lines for the life of the object.
class LogCapture {
public:
    LogCapture() {
        // The sink holds `this`, so the object must stay at one address while it is installed. The
        // text is copied because a string_view does not own the characters it points to.
        previous_ = Log::setSink([this](LogLevel level, std::string_view message) {
            lines_.push_back({level, std::string(message)});
        });
    }
    // Puts back the sink that was active before. Nested captures therefore have to end in reverse
    // order of creation, which scoping gives them.
    ~LogCapture() { Log::setSink(std::move(previous_)); }

    [[nodiscard]] int count(LogLevel level) const {
        int n = 0;
        for (const auto& line : lines_) n += line.level == level;
        return n;
    }
    // Level and fragment must match on the same line; a fragment logged at another level does not
    // count.
    [[nodiscard]] bool has(LogLevel level, std::string_view fragment) const {
        for (const auto& line : lines_) {
            if (line.level == level && line.text.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
    [[nodiscard]] std::string all() const {
        std::string text;
        for (const auto& line : lines_) text += line.text + "\n";
        return text;
    }
    void clear() { lines_.clear(); }

private:
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines_;
    Log::Sink previous_;
};

// A fresh folder under /tmp, removed with everything in it at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "sg-store-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs the string's
        // own writable buffer, and `pattern` holds the real path only after this call.
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempDir() {
        // The overloads taking an error_code report failures through it instead of throwing, which
        // matters in a destructor: an exception leaving it would end the whole test program.
        std::error_code error;
        // Give back any permission a test took away, so that everything can be removed.
        for (auto it = fs::recursive_directory_iterator(path_, error); !error && it != fs::end(it);
             it.increment(error)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(path_, error);
    }
    [[nodiscard]] const fs::path& path() const { return path_; }
    [[nodiscard]] std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// A missing file reads as an empty string, the same as an empty file. walCommits relies on this
// when there is no journal.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::string& bytes) {
    // Truncating first means that shorter content leaves no tail of the old file behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The first column of the first row, or "error: ..." when the query fails.
std::string rawQuery(const std::string& path, const std::string& sql) {
    // A connection of its own, opened read-only, sees only what has been committed to the file.
    // Tests use it to tell saved values from those a store merely holds in memory.
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        result = std::string("error: ") + sqlite3_errmsg(db);
    } else {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            result = std::string("error: ") + sqlite3_errmsg(db);
        } else {
            const int code = sqlite3_step(statement);
            if (code == SQLITE_ROW) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
                // A column holding SQL NULL comes back as a null pointer and is shown as "NULL". A
                // query without rows ends with SQLITE_DONE and leaves the result empty, so the two
                // can be told apart.
                result = text ? text : "NULL";
            } else if (code != SQLITE_DONE) {
                result = std::string("error: ") + sqlite3_errmsg(db);
            }
        }
        sqlite3_finalize(statement);
    }
    // Reached on every path, because a failed open can still hand out a connection that has to be
    // closed. The error text belongs to the connection, so it is copied into the result before
    // this point.
    sqlite3_close(db);
    return result;
}

void rawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // The CREATE flag lets the damage cases remove a store and build an unrelated database under
    // the same name.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(code, SQLITE_OK) << (error ? error : "");
    // sqlite3_exec allocates the message, so SQLite's own free must release it. A null pointer, as
    // left after success, is accepted.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Commit frames of the current WAL generation: one per committed transaction.
int walCommits(const std::string& dbPath) {
    const std::string wal = readBytes(dbPath + "-wal");
    // Shorter than the WAL header, or no journal at all: nothing has been committed to it.
    if (wal.size() < 32) return 0;
    // Reads a big-endian number. Each char goes through uint8_t first, since a signed char of 0x80
    // or more would otherwise spread its sign bit over the higher bytes. Example: 00 00 10 00
    // gives 4096.
    auto be32 = [&wal](std::size_t at) {
        return (std::uint32_t(std::uint8_t(wal[at])) << 24) | (std::uint32_t(std::uint8_t(wal[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(wal[at + 2])) << 8) | std::uint32_t(std::uint8_t(wal[at + 3]));
    };
    const std::uint32_t pageSize = be32(8);
    const std::uint32_t salt1 = be32(16), salt2 = be32(20);
    int commits = 0;
    // Each frame is a 24-byte header followed by one page. With 4096-byte pages the frames start
    // at 32, 4152, 8272 and so on; a frame cut off at the end of the file is not counted.
    for (std::size_t at = 32; at + 24 + pageSize <= wal.size(); at += 24 + pageSize) {
        // A restarted WAL is overwritten from the beginning under new salts. Frames from before
        // the restart can remain behind the new ones, and their old salts mark where the current
        // generation ends.
        if (be32(at + 8) != salt1 || be32(at + 12) != salt2) break;
        // This field is nonzero only in the last frame of a transaction, so a transaction that
        // writes ten pages adds one, not ten.
        commits += be32(at + 4) != 0;
    }
    return commits;
}

// Runs `body` in a child process; with `withoutOverride`, a root child first becomes "nobody"
// so that file permissions apply to it. Failures inside the child fail the test.
void runInChild(bool withoutOverride, const std::function<void()>& body) {
    // Output still in the buffer at the fork would be copied into the child and printed twice.
    std::fflush(stdout);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group has to change first: once the user is no longer root, setgid would be refused.
        // Exit code 3 sets a failed switch apart from failed checks, which give 1.
        if (withoutOverride && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        // A fatal assertion in `body` only returns from `body`, so the child still goes on to
        // report the failure through its exit code.
        body();
        // _exit neither flushes stdio nor runs the destructors of the enclosing frames. Buffered
        // failure messages must be written out here, and the fixture's TempDir stays in place for
        // the parent to remove.
        std::fflush(stdout);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The exit code below has a meaning only if the child ended normally, so a death by signal
    // stops the check here.
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the checks inside the child process failed (see above)";
}

SystemTime at(std::string_view iso) {
    SystemTime time;
    EXPECT_TRUE(parseIsoUtc(iso, time)) << iso;
    return time;
}

std::vector<std::string> asideFiles(const fs::path& folder, std::string_view base = "prefs.db") {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The prefix includes the base name, so asking for "image.db" does not list files set
        // aside for "prefs.db". Names with a further ending, such as "-wal" or "-1", are included.
        if (name.starts_with(std::string(base) + ".corrupt-")) names.push_back(name);
    }
    // Directory order is unspecified, while callers compare the whole list with an expected one.
    std::sort(names.begin(), names.end());
    return names;
}

// ---------------------------------------------------------------------------------------------
// Behaviour both stores share.

struct StoreKind {
    // Becomes the last part of the test name, so it may contain only letters, digits and
    // underscores.
    const char* name;
    // Both arguments are passed for every kind to keep one signature; the in-memory store ignores
    // them.
    std::function<std::unique_ptr<PreferenceStore>(const TempDir&, const Clock&)> open;
};

class AnyStore : public ::testing::TestWithParam<StoreKind> {
protected:
    TempDir dir;
    SimulatedClock clock{at("2026-12-23T10:00:00Z")};
    // Set up before the test body opens its store, so lines logged during opening are captured
    // too.
    LogCapture log;
};

TEST_P(AnyStore, ReadsGiveWhatWasWrittenAndDefaultsOtherwise) {
    auto store = GetParam().open(dir, clock);
    EXPECT_EQ(store->getInt("absent", 42), 42);
    EXPECT_EQ(store->getString("absent", "dflt"), "dflt");
    store->setInt("n", -7);
    store->setString("s", "text");
    EXPECT_EQ(store->getInt("n", 0), -7);
    EXPECT_EQ(store->getString("s", ""), "text");
    store->setInt("n", 8);
    EXPECT_EQ(store->getInt("n", 0), 8);
    EXPECT_TRUE(store->flush());
    // Reading an absent key is normal use and must not log anything, unlike reading a value of the
    // other kind.
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0) << log.all();
}

TEST_P(AnyStore, AValueReadAsTheOtherKindGivesTheDefaultAndAWarningNamingTheKey) {
    auto store = GetParam().open(dir, clock);
    store->setInt("DiamondsCount", 30);
    store->setString("SelectedLanguage", "de");
    EXPECT_EQ(store->getString("DiamondsCount", "none"), "none");
    // The fragment includes the quotation marks, so the warning has to print the key in quotes.
    EXPECT_TRUE(log.has(LogLevel::Warning, "\"DiamondsCount\"")) << log.all();
    EXPECT_EQ(store->getInt("SelectedLanguage", 5), 5);
    EXPECT_TRUE(log.has(LogLevel::Warning, "\"SelectedLanguage\"")) << log.all();

    // Writing the other kind replaces the kind too.
    store->setString("DiamondsCount", "lots");
    EXPECT_EQ(store->getString("DiamondsCount", ""), "lots");
    // The earlier 30 must be gone: if the integer were kept beside the text, this would return it
    // instead of -1.
    EXPECT_EQ(store->getInt("DiamondsCount", -1), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, AnyStore,
    ::testing::Values(StoreKind{"Memory", [](const TempDir&, const Clock&) { return makeMemoryPreferenceStore(); }},
                      StoreKind{"Sqlite",
                                [](const TempDir& dir, const Clock& clock) {
                                    return openSqlitePreferenceStore(dir.file("prefs.db"), clock);
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The SQLite store.

class SqliteStore : public ::testing::Test {
protected:
    // Every call builds a new store on the same path. Tests that check what was saved let the
    // previous store go out of scope or reset it first, since closing is what writes pending
    // values.
    std::unique_ptr<PreferenceStore> open() { return openSqlitePreferenceStore(path, clock); }

    TempDir dir;
    // Uses `dir`, which must therefore stay declared above it: members are initialised in order of
    // declaration.
    std::string path = dir.file("prefs.db");
    // Stamps moved-aside files: this time appears in their names as 20261223T100000Z.
    SimulatedClock clock{at("2026-12-23T10:00:00Z")};
    LogCapture log;
};

TEST_F(SqliteStore, ValuesAndTheirKindsSurviveReopening) {
    // The explicit length is needed because building from the literal alone would stop at the zero
    // byte and give just "a".
    const std::string withNul("a\0b", 3);
    {
        auto store = open();
        store->setInt("min", std::numeric_limits<int>::min());
        store->setInt("max", std::numeric_limits<int>::max());
        store->setInt("zero", 0);
        store->setString("empty", "");
        store->setString("unicode", "صباح الخير — ü");
        store->setString("nul", withNul);
        store->setString("looks like a number", "12");
        store->setString("Chap0Part1Node2Choice3", "x");
        EXPECT_TRUE(store->flush());
    }
    EXPECT_EQ(rawQuery(path, "SELECT typeof(value) FROM prefs WHERE key = 'max'"), "integer");
    // The digits must stay text in the file. Stored as an integer, the value would come back as
    // the other kind and getString would return its default.
    EXPECT_EQ(rawQuery(path, "SELECT typeof(value) FROM prefs WHERE key = 'looks like a number'"), "text");

    auto store = open();
    EXPECT_EQ(store->getInt("min", 1), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getInt("max", 1), std::numeric_limits<int>::max());
    EXPECT_EQ(store->getInt("zero", 1), 0);
    EXPECT_EQ(store->getString("empty", "d"), "");
    EXPECT_EQ(store->getString("unicode", ""), "صباح الخير — ü");
    EXPECT_EQ(store->getString("nul", ""), withNul);
    EXPECT_EQ(store->getString("looks like a number", ""), "12");
    EXPECT_EQ(store->getInt("looks like a number", -1), -1);
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
}

TEST_F(SqliteStore, TheLastWritesAreSavedWhenTheStoreCloses) {
    {
        auto store = open();
        store->setInt("a", 1);
        ASSERT_TRUE(store->flush());
        // From here the file holds 1 and only memory holds 2, so reading 2 after the reopen shows
        // that closing saves what no flush has written.
        store->setInt("a", 2);
        store->setString("b", "never flushed");
    }
    auto store = open();
    EXPECT_EQ(store->getInt("a", 0), 2);
    EXPECT_EQ(store->getString("b", ""), "never flushed");
}

TEST_F(SqliteStore, MissingFoldersAndFileAreCreated) {
    const std::string deep = dir.file("one/two/three/progress.db");
    {
        auto store = openSqlitePreferenceStore(deep, clock);
        store->setInt("k", 3);
        EXPECT_TRUE(store->flush());
    }
    EXPECT_TRUE(fs::is_regular_file(deep));
    // WAL mode is recorded in the database file itself, so a separate connection still sees it
    // after the store has closed.
    EXPECT_EQ(rawQuery(deep, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(openSqlitePreferenceStore(deep, clock)->getInt("k", 0), 3);
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
}

TEST_F(SqliteStore, AFlushCommitsEveryPendingWriteInOneTransaction) {
    auto store = open();
    EXPECT_EQ(rawQuery(path, "PRAGMA journal_mode"), "wal");
    // Taken after opening, so that commits made while the store set itself up do not count against
    // the flush.
    const int before = walCommits(path);
    // About 30,000 bytes of values, far more than one 4096-byte page, so the single expected
    // commit covers many page frames.
    for (int i = 0; i < 300; ++i) store->setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    store->setInt("key7", 7);  // rewritten before the flush: one row, last value
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(walCommits(path), before + 1);
    // 300 and not 301: the later write to key7 replaces its pending text instead of adding a row.
    EXPECT_EQ(rawQuery(path, "SELECT count(*) FROM prefs"), "300");
    EXPECT_EQ(rawQuery(path, "SELECT value FROM prefs WHERE key = 'key7'"), "7");

    // Nothing pending: nothing is written.
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(walCommits(path), before + 1);

    store->setInt("key1", 1);
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(walCommits(path), before + 2);
}

TEST_F(SqliteStore, AnEmptyFileIsTakenAsANewStore) {
    writeBytes(path, "");
    {
        auto store = open();
        store->setInt("k", 1);
        EXPECT_TRUE(store->flush());
    }
    // SQLite treats a file of zero bytes as a new database, so nothing here is worth setting
    // aside.
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    EXPECT_EQ(open()->getInt("k", 0), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
}

// ---------------------------------------------------------------------------------------------
// Damaged files: each is moved aside unchanged, the problem is logged and defaults are used.

struct Damage {
    const char* name;
    // Called on a healthy store that has been closed, and must leave the damaged file under the
    // same path.
    std::function<void(const std::string& path)> apply;
};

// Fills a store with enough rows to span several pages, with one recognisable text value.
void writeHealthyStore(const std::string& path, const Clock& clock) {
    auto store = openSqlitePreferenceStore(path, clock);
    // 120 values of 150 bytes make 18,000 bytes, more than four 4096-byte pages, so cutting the
    // file in half or overwriting page 2 hits pages in use.
    for (int i = 0; i < 120; ++i) store->setString("filler" + std::to_string(i), std::string(150, 'f'));
    store->setString("marker", "MARKER-TEXT-VALUE");
    // 999 differs from the default of 25 that later checks pass, so a value leaking out of a
    // damaged file would show.
    store->setInt("DiamondsCount", 999);
    ASSERT_TRUE(store->flush());
}

void overwriteAt(const std::string& path, std::size_t offset, std::string_view bytes) {
    std::string content = readBytes(path);
    // Keeps the replacement within the file, so its size never changes and only the chosen bytes
    // differ.
    ASSERT_LE(offset + bytes.size(), content.size());
    content.replace(offset, bytes.size(), bytes);
    writeBytes(path, content);
}

const Damage damages[] = {
    {"GarbageBytes",
     [](const std::string& path) {
         // The fixed seed gives the same bytes on every run, so a failure can be repeated.
         std::mt19937 random(7);
         // Same size as the healthy file, so only the content can give the damage away.
         std::string bytes(readBytes(path).size(), '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         writeBytes(path, bytes);
     }},
    {"TextFile", [](const std::string& path) { writeBytes(path, "DiamondsCount=1000000\n"); }},
    {"TruncatedInsideAPage",
     [](const std::string& path) { fs::resize_file(path, fs::file_size(path) / 2 + 1000); }},
    {"TruncatedInsideTheHeader", [](const std::string& path) { fs::resize_file(path, 60); }},
    {"ValueBytesMutatedUnderAValidHeader",
     [](const std::string& path) {
         // Every copy (a page split leaves stale ones in free space), one letter each.
         std::string content = readBytes(path);
         std::size_t where = content.find("MARKER-TEXT-VALUE");
         ASSERT_NE(where, std::string::npos);
         for (; where != std::string::npos; where = content.find("MARKER-TEXT-VALUE", where + 1)) {
             // Beyond the 100-byte database header, which this case has to leave valid.
             ASSERT_GT(where, 100u);
             // "MARKER-" is 7 characters long, so this turns MARKER-TEXT-VALUE into
             // MARKER-XEXT-VALUE. The length stays the same, which leaves the page structure
             // intact and changes only the stored content.
             content[where + 7] = 'X';
         }
         writeBytes(path, content);
     }},
    {"PageHeaderMutatedUnderAValidHeader",
     [](const std::string& path) {
         // The first bytes of page 2 (a b-tree page header): its type and cell pointers.
         overwriteAt(path, 4096, std::string("\x07\x33\x44\x55\x66\x77\x01\x02", 8));
     }},
    {"AnotherProgramsDatabase",
     [](const std::string& path) {
         fs::remove(path);
         rawExec(path, "CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'hi');");
     }},
    {"SameTableNameOtherColumns",
     [](const std::string& path) {
         // The old file has to go first, or CREATE TABLE would meet the existing prefs table. The
         // new row holds 5, so a store that trusted the table by its name would return 5 instead
         // of the default 25.
         fs::remove(path);
         rawExec(path,
                 "PRAGMA application_id=1936150642; PRAGMA user_version=1; "
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES ('DiamondsCount', 5);");
     }},
    {"ANewerSchemaVersion", [](const std::string& path) { rawExec(path, "PRAGMA user_version=2;"); }},
    {"AnUnsupportedSchemaFormatInTheHeader",
     [](const std::string& path) {
         // SQLite refuses it with a plain error rather than as damage (found by the store fuzzer):
         // left in place, it kept every later save from happening.
         overwriteAt(path, 44, std::string("\x00\x00\x00\x05", 4));  // schema format 5: past the 4 SQLite knows
     }},
    {"AValueOfAnotherType",
     [](const std::string& path) {
         // Written past the table's own check, as a damaged page could hold it.
         rawExec(path, "PRAGMA ignore_check_constraints=ON; UPDATE prefs SET value = 'x' WHERE key = 'DiamondsCount';");
     }},
};

class DamagedFile : public ::testing::TestWithParam<Damage> {
protected:
    TempDir dir;
    std::string path = dir.file("prefs.db");
    SimulatedClock clock{at("2026-12-23T10:00:00Z")};
};

TEST_P(DamagedFile, IsMovedAsideUnchangedAndTheStoreStartsFromDefaults) {
    writeHealthyStore(path, clock);
    // With no journal beside it, the main file holds all the data, so `apply` cannot be undone by
    // a replay.
    ASSERT_FALSE(fs::exists(path + "-wal")) << "a cleanly closed store leaves no journal";
    GetParam().apply(path);
    // Read after the damage and before the store opens: this is the exact content the moved-aside
    // file must have.
    const std::string damaged = readBytes(path);

    // Starts only now, so lines from writing the healthy store cannot satisfy the checks below.
    LogCapture log;
    {
        auto store = openSqlitePreferenceStore(path, clock);
        EXPECT_TRUE(log.has(LogLevel::Error, path)) << log.all();
        EXPECT_TRUE(log.has(LogLevel::Error, "prefs.db.corrupt-20261223T100000Z")) << log.all();
        // Neither the healthy 999 nor any value planted by the damage may come through.
        EXPECT_EQ(store->getInt("DiamondsCount", 25), 25);
        EXPECT_EQ(store->getString("marker", "none"), "none");
        store->setInt("DiamondsCount", 26);
        EXPECT_TRUE(store->flush());
    }
    // Comparing the whole list also proves that no second file, such as a journal, was set aside.
    ASSERT_EQ(asideFiles(dir.path()), std::vector<std::string>{"prefs.db.corrupt-20261223T100000Z"});
    EXPECT_TRUE(readBytes(dir.file("prefs.db.corrupt-20261223T100000Z")) == damaged)
        << "the moved-aside file differs from the damaged one";

    // The new file is sound and is used from now on.
    log.clear();
    // Reading 26 shows that the store wrote to a new file under the original name, and that this
    // file opens without being set aside again.
    EXPECT_EQ(openSqlitePreferenceStore(path, clock)->getInt("DiamondsCount", 0), 26);
    EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// Copies the files of an open store, as a crash would leave them (the WAL not yet checkpointed).
void copyCrashImage(const std::string& from, const std::string& to) {
    // Needs a store that is open and has flushed: closing it would remove the journal, and
    // copy_file throws when the source is missing. The -shm file is left out because SQLite can
    // rebuild it from the WAL.
    fs::copy_file(from, to);
    fs::copy_file(from + "-wal", to + "-wal");
}

TEST_F(SqliteStore, ADamagedFileTakesItsJournalAlongAndAJournalWithoutItsFileIsNotReplayed) {
    const std::string image = dir.file("image.db");
    writeHealthyStore(path, clock);
    {
        auto store = open();
        // Once flushed, 500 is only in the journal while the main file still has 999. The value
        // read later therefore tells whether the journal was applied.
        store->setInt("DiamondsCount", 500);
        ASSERT_TRUE(store->flush());
        ASSERT_GT(fs::file_size(path + "-wal"), 0u);
        copyCrashImage(path, image);
        fs::copy_file(path + "-wal", dir.file("orphan.db-wal"));
    }
    // A sound crash image keeps what its journal holds.
    copyCrashImage(image, dir.file("copy.db"));
    EXPECT_EQ(openSqlitePreferenceStore(dir.file("copy.db"), clock)->getInt("DiamondsCount", 0), 500);

    // The change only touched a table page, so the journal does not hold page 1 and a damaged
    // header is seen. The file moves with its journal, both unchanged.
    overwriteAt(image, 0, "garbage, not a database header");
    // Both are read before the store opens, because opening moves them.
    const std::string damagedMain = readBytes(image), damagedWal = readBytes(image + "-wal");
    {
        auto store = openSqlitePreferenceStore(image, clock);
        EXPECT_EQ(store->getInt("DiamondsCount", 25), 25);
    }
    // The plain name sorts ahead of the same name with "-wal", which fixes the order of the
    // expected list.
    EXPECT_EQ(asideFiles(dir.path(), "image.db"), (std::vector<std::string>{"image.db.corrupt-20261223T100000Z",
                                                                            "image.db.corrupt-20261223T100000Z-wal"}));
    const std::string aside = dir.file("image.db.corrupt-20261223T100000Z");
    EXPECT_TRUE(readBytes(aside) == damagedMain);
    EXPECT_TRUE(readBytes(aside + "-wal") == damagedWal);

    // A journal whose database is gone is moved aside, not replayed into the new database.
    const std::string orphan = dir.file("orphan.db");
    const std::string orphanWal = readBytes(orphan + "-wal");
    log.clear();
    {
        auto store = openSqlitePreferenceStore(orphan, clock);
        // 500 here would mean that the orphaned journal had been replayed into the new database.
        EXPECT_EQ(store->getInt("DiamondsCount", 25), 25);
        store->setInt("fresh", 1);
        EXPECT_TRUE(store->flush());
    }
    EXPECT_TRUE(log.has(LogLevel::Warning, "orphan.db-wal")) << log.all();
    const auto moved = asideFiles(dir.path(), "orphan.db");
    // Only the journal was there to move, so there is one name and no main file.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(readBytes(dir.file(moved[0])) == orphanWal);
    EXPECT_EQ(rawQuery(orphan, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(openSqlitePreferenceStore(orphan, clock)->getInt("fresh", 0), 1);
}

// Byte 18 of the header past 2 (a write format SQLite does not know): SQLite still reads the
// file but refuses every write, so left in place it kept every later save from happening.
TEST_F(SqliteStore, AFileWhoseHeaderForbidsWritingIsMovedAsideAndItsValuesAreSavedAnew) {
    const struct {
        const char* name;
        std::function<void(const std::string& path)> make;
        int diamonds;  // what the store reads from it
    } cases[] = {
        {"saved",
         [&](const std::string& file) {
             auto store = openSqlitePreferenceStore(file, clock);
             store->setInt("DiamondsCount", 999);
         },
         999},
        {"empty", [](const std::string& file) { rawExec(file, "CREATE TABLE t (x); DROP TABLE t;"); }, 25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string base = std::string(c.name) + ".db", file = dir.file(base);
        // `make` leaves a closed database under this name. The "empty" case creates and drops a
        // table so that the file has a real header to alter, yet holds no values.
        c.make(file);
        ASSERT_FALSE(fs::exists(file + "-wal"));
        // Only the write format changes; the read format in byte 19 stays valid, so the contents
        // can still be read.
        overwriteAt(file, 18, "\x03");
        const std::string damaged = readBytes(file);
        log.clear();
        {
            auto store = openSqlitePreferenceStore(file, clock);
            EXPECT_TRUE(log.has(LogLevel::Error, base + ".corrupt-20261223T100000Z")) << log.all();
            // Unlike the cases in DamagedFile, the values are read out before the file is moved:
            // 999 for "saved", and the default 25 where there was nothing to read.
            EXPECT_EQ(store->getInt("DiamondsCount", 25), c.diamonds);
            store->setInt("progress", 5);
            EXPECT_TRUE(store->flush()) << log.all();
        }
        ASSERT_EQ(asideFiles(dir.path(), base), std::vector<std::string>{base + ".corrupt-20261223T100000Z"});
        EXPECT_TRUE(readBytes(dir.file(base + ".corrupt-20261223T100000Z")) == damaged);
        log.clear();
        auto reopened = openSqlitePreferenceStore(file, clock);
        // The test set only "progress" after the move, so finding 999 here shows that the values
        // rescued from the old file were written to the new one as well.
        EXPECT_EQ(reopened->getInt("DiamondsCount", 25), c.diamonds);
        EXPECT_EQ(reopened->getInt("progress", 0), 5);
        EXPECT_EQ(log.count(LogLevel::Error), 0) << log.all();
    }
}

TEST_F(SqliteStore, TwoDamagedFilesInTheSameSecondGetDistinctNames) {
    for (int round = 0; round < 2; ++round) {
        writeBytes(path, "not a database " + std::to_string(round));
        // The returned store is dropped at once and so closes before the next round. The simulated
        // clock is not advanced, so both rounds produce the same time stamp and the second needs
        // the "-1" ending.
        open();
    }
    EXPECT_EQ(asideFiles(dir.path()), (std::vector<std::string>{"prefs.db.corrupt-20261223T100000Z",
                                                                "prefs.db.corrupt-20261223T100000Z-1"}));
    // Round 1 is in the second name, so the file set aside in round 0 was not overwritten.
    EXPECT_EQ(readBytes(dir.file("prefs.db.corrupt-20261223T100000Z-1")), "not a database 1");
}

TEST_F(SqliteStore, AFileLockedByAnotherProgramIsLeftAloneAndReadOnceFree) {
    {
        auto store = open();
        store->setInt("saved", 11);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Holds the database exclusively, so the store under test can neither read nor write it.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const std::string before = readBytes(path);

    auto store = open();
    EXPECT_TRUE(log.has(LogLevel::Error, "could not open")) << log.all();
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    // The file has 11, but the store could not read it and falls back to the caller's default.
    EXPECT_EQ(store->getInt("saved", 0), 0);
    store->setInt("new", 12);

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // COMMIT alone is not enough: in exclusive locking mode the connection keeps its lock until it
    // closes.
    sqlite3_close(other);
    EXPECT_TRUE(readBytes(path) == before);
    // The store was never reopened by the test, so this flush has to open the file itself, merge
    // in its values and save "new".
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(store->getInt("saved", 0), 11) << "values only the file has are taken in once it opens";
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("saved", 0), 11);
    EXPECT_EQ(reopened->getInt("new", 0), 12);
}

// ---------------------------------------------------------------------------------------------
// Failing flushes: logged, false, and the values stay in memory for the next flush.

TEST_F(SqliteStore, AReadOnlyFileFailsTheFlushUntilItIsWritableAgain) {
    fs::permissions(dir.path(), fs::perms::all);  // the unprivileged child must be able to use it
    runInChild(true, [&] {
        // Made inside the child, whose memory is separate from the parent's, so its checks must
        // also run there.
        LogCapture childLog;
        {
            auto store = open();
            store->setInt("kept", 1);
            ASSERT_TRUE(store->flush());
        }
        // Done after the first store has closed, so the value 1 is already in the main file and
        // can be read without write access.
        fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        auto store = open();
        EXPECT_EQ(store->getInt("kept", 0), 1);
        store->setInt("kept", 2);
        store->setString("added", "yes");
        // Reading works but saving cannot. The values written above stay pending, which the reads
        // below and the later successful flush confirm.
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(childLog.has(LogLevel::Error, path)) << childLog.all();
        EXPECT_EQ(store->getInt("kept", 0), 2);
        EXPECT_EQ(store->getString("added", ""), "yes");
        EXPECT_FALSE(store->flush()) << "still read-only";

        // SQLite gave the -shm file it made the database's permissions, so it is fixed too.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            fs::permissions(path + suffix, fs::perms::owner_read | fs::perms::owner_write);
        }
        EXPECT_TRUE(store->flush()) << childLog.all();
        // Closing first makes the next reads come from the file, not from this store's memory.
        store.reset();
        auto reopened = open();
        EXPECT_EQ(reopened->getInt("kept", 0), 2);
        EXPECT_EQ(reopened->getString("added", ""), "yes");
        EXPECT_TRUE(asideFiles(dir.path()).empty());
    });
}

TEST_F(SqliteStore, AnUnreadableFileIsMovedAside) {
    fs::permissions(dir.path(), fs::perms::all);
    runInChild(true, [&] {
        LogCapture childLog;
        {
            auto store = open();
            store->setInt("DiamondsCount", 77);
        }
        // Has to be read before the permissions go, since the child could not open the file
        // afterwards.
        const std::string original = readBytes(path);
        // Renaming depends on the permissions of the folder, not of the file, so a file that
        // cannot be read can still be moved.
        fs::permissions(path, fs::perms::none);
        {
            auto store = open();
            EXPECT_TRUE(childLog.has(LogLevel::Error, "prefs.db.corrupt-20261223T100000Z")) << childLog.all();
            EXPECT_EQ(store->getInt("DiamondsCount", 25), 25);
        }
        const std::string aside = dir.file("prefs.db.corrupt-20261223T100000Z");
        // Read access is given back just for the comparison.
        fs::permissions(aside, fs::perms::owner_read);
        EXPECT_TRUE(readBytes(aside) == original);
    });
}

TEST_F(SqliteStore, AFullDiskFailsTheWholeFlushAndALaterFlushSavesIt) {
    // Root can stay root here, because the size limit applies to it as well. The limit and the
    // ignored signal affect a whole process, so they are confined to the child; unignored, SIGXFSZ
    // would kill it instead of letting the write fail.
    runInChild(false, [&] {
        LogCapture childLog;
        auto store = open();
        store->setInt("before", 1);
        ASSERT_TRUE(store->flush());

        // The file size limit stands in for a full disk: writes past it fail with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit saved = limit;
        // Only the soft limit is lowered, so it can be raised again later without privileges.
        // 20,000 spare bytes hold about four WAL frames of 4120 bytes, while the loop below queues
        // 200,000 bytes of values.
        limit.rlim_cur = fs::file_size(path + "-wal") + 20000;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        for (int i = 0; i < 200; ++i) store->setString("big" + std::to_string(i), std::string(1000, 'b'));
        store->setInt("before", 2);
        EXPECT_FALSE(store->flush());
        EXPECT_TRUE(childLog.has(LogLevel::Error, "could not save preferences")) << childLog.all();
        EXPECT_EQ(store->getString("big199", ""), std::string(1000, 'b'));
        EXPECT_EQ(store->getInt("before", 0), 2);
        EXPECT_FALSE(store->flush());

        // Nothing of the failed flush reached the file, and nothing before it was lost.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
        EXPECT_EQ(rawQuery(path, "SELECT count(*) FROM prefs WHERE key LIKE 'big%'"), "0");
        // Still 1, although memory already holds 2: the flush is one transaction, so a failure
        // part-way saves none of it.
        EXPECT_EQ(rawQuery(path, "SELECT value FROM prefs WHERE key = 'before'"), "1");
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(rawQuery(path, "SELECT count(*) FROM prefs WHERE key LIKE 'big%'"), "200");
        EXPECT_EQ(rawQuery(path, "SELECT value FROM prefs WHERE key = 'before'"), "2");
        EXPECT_EQ(rawQuery(path, "PRAGMA integrity_check"), "ok");
        EXPECT_TRUE(asideFiles(dir.path()).empty()) << "a full disk is no reason to give up the file";
    });
}

TEST_F(SqliteStore, AFileRemovedWhileRunningIsWrittenAgainWithEveryValue) {
    auto store = open();
    store->setInt("flushedEarlier", 1);
    store->setString("text", "kept");
    ASSERT_TRUE(store->flush());
    // Open descriptors outlive the removal, so without a check of the path SQLite could go on
    // writing to a file that no longer has a name.
    fs::remove(path);
    fs::remove(path + "-wal");
    fs::remove(path + "-shm");

    store->setInt("changedNow", 2);
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(log.has(LogLevel::Error, "removed or replaced")) << log.all();
    // This value was no longer pending when the file vanished. Finding it shows that the store
    // writes everything it holds to the new file, not just the latest change.
    EXPECT_EQ(rawQuery(path, "SELECT value FROM prefs WHERE key = 'flushedEarlier'"), "1");
    EXPECT_EQ(rawQuery(path, "SELECT value FROM prefs WHERE key = 'text'"), "kept");
    EXPECT_EQ(rawQuery(path, "SELECT value FROM prefs WHERE key = 'changedNow'"), "2");

    // The whole folder gone works the same way.
    store.reset();
    const std::string nested = dir.file("save/prefs.db");
    store = openSqlitePreferenceStore(nested, clock);
    store->setInt("a", 1);
    ASSERT_TRUE(store->flush());
    fs::remove_all(dir.file("save"));
    // Nothing is pending here, yet the flush must still notice the loss, create the folder again
    // and save the value.
    EXPECT_TRUE(store->flush());
    store.reset();
    EXPECT_EQ(openSqlitePreferenceStore(nested, clock)->getInt("a", 0), 1);
}

TEST_F(SqliteStore, WithNoUsableFolderTheStoreKeepsValuesInMemory) {
    writeBytes(dir.file("blocker"), "a file where a folder should be");
    // A regular file stands where the folder would be, so the path cannot be created even by root,
    // whom permissions alone would not stop.
    const std::string impossible = dir.file("blocker/prefs.db");
    auto store = openSqlitePreferenceStore(impossible, clock);
    EXPECT_TRUE(log.has(LogLevel::Error, impossible)) << log.all();
    store->setInt("k", 5);
    EXPECT_EQ(store->getInt("k", 0), 5);
    // Cleared so that the next check needs an error from the flush itself, not the one logged on
    // opening.
    log.clear();
    EXPECT_FALSE(store->flush());
    EXPECT_TRUE(log.has(LogLevel::Error, impossible)) << log.all();
    EXPECT_EQ(readBytes(dir.file("blocker")), "a file where a folder should be");

    // Nor is an empty name taken for SQLite's temporary database.
    log.clear();
    auto unnamed = openSqlitePreferenceStore("", clock);
    unnamed->setInt("k", 1);
    // SQLite takes an empty name as a request for a temporary database, where saving would appear
    // to succeed and the values would vanish on close.
    EXPECT_FALSE(unnamed->flush());
    EXPECT_TRUE(log.has(LogLevel::Error, "no preference file")) << log.all();

    // A folder in place of the file is not touched either.
    fs::create_directory(dir.file("folder.db"));
    auto other = openSqlitePreferenceStore(dir.file("folder.db"), clock);
    other->setInt("k", 1);
    EXPECT_FALSE(other->flush());
    // The folder still has its name, so it was neither moved aside like a damaged file nor
    // replaced.
    EXPECT_TRUE(fs::is_directory(dir.file("folder.db")));
}

}  // namespace
}  // namespace sg
