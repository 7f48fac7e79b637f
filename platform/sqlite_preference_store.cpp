#include "platform/sqlite_preference_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/log.h"

namespace sg {

namespace {

namespace fs = std::filesystem;

using Value = std::variant<int, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// "sgPr": marks a database as this store's, so another program's database is not taken for one.
constexpr int applicationId = 0x73675072;
constexpr int schemaVersion = 1;
// Compared verbatim with what SQLite keeps in sqlite_schema: any other table layout is refused.
constexpr std::string_view createTableSql =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL, crc INTEGER NOT NULL, "
    "CHECK (typeof(value) IN ('integer', 'text'))) STRICT, WITHOUT ROWID";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// A failed SQLite call: its result code and a readable description.
struct Failure {
    int code = SQLITE_OK;
    std::string message;
};

Failure failure(sqlite3* db, int code, std::string_view what) {
    std::string message(what);
    message += ": ";
    message += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    message += " [" + std::to_string(code) + "]";
    return {code, std::move(message)};
}

// Whether a failure while reading a file shows the file itself to be unusable. Only what says
// nothing about the file (busy, locked, out of memory, a full disk while setting up the journal,
// an interrupted or failed write) leaves it where it is; everything else SQLite reports while
// reading a fixed, correct query comes from the file's bytes (damaged, not a database, an
// unsupported format, unreadable) and would otherwise keep every later save from happening.
bool showsDamage(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
        case SQLITE_READONLY:
            return false;
        case SQLITE_IOERR:
            return code == SQLITE_IOERR || code == SQLITE_IOERR_READ || code == SQLITE_IOERR_SHORT_READ;
        default:
            return true;
    }
}

// FNV-1a over key, kind and value: catches bytes that changed under an intact page structure.
std::int64_t checksum(std::string_view key, const Value& value) {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    add(key);
    if (const int* number = std::get_if<int>(&value)) {
        add(std::string_view("\0i", 2));
        add(std::to_string(*number));
    } else {
        add(std::string_view("\0t", 2));
        add(std::get<std::string>(value));
    }
    return std::bit_cast<std::int64_t>(hash);
}

std::optional<Failure> execute(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (code == SQLITE_OK) return std::nullopt;
    Failure result{code, std::string(sql) + ": " + (error ? error : sqlite3_errstr(code)) + " [" +
                             std::to_string(sqlite3_extended_errcode(db)) + "]"};
    sqlite3_free(error);
    return result;
}

std::optional<Failure> prepare(sqlite3* db, std::string_view sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
    out.reset(raw);
    if (code != SQLITE_OK) return failure(db, code, "preparing a statement");
    return std::nullopt;
}

// Runs a statement that yields a single value and returns it as text.
std::optional<Failure> queryText(sqlite3* db, const char* sql, std::string& out) {
    Statement statement;
    if (auto problem = prepare(db, sql, statement)) return problem;
    const int code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) return failure(db, code, sql);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    out = text ? text : "";
    return std::nullopt;
}

std::string textColumn(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))) : std::string();
}

void syncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string inQuotes(std::string_view text) { return "\"" + std::string(text) + "\""; }

class SqlitePreferenceStore final : public PreferenceStore {
public:
    SqlitePreferenceStore(std::string path, const Clock& clock) : path_(std::move(path)), clock_(clock) {
        connect();
    }

    ~SqlitePreferenceStore() override {
        flush();
        disconnect(true);
    }

    int getInt(std::string_view key, int defaultValue) override {
        const auto found = values_.find(key);
        if (found == values_.end()) return defaultValue;
        if (const int* value = std::get_if<int>(&found->second)) return *value;
        Log::warning("preference " + inQuotes(key) + " holds a text but is read as an integer; using the default");
        return defaultValue;
    }

    std::string getString(std::string_view key, std::string_view defaultValue) override {
        const auto found = values_.find(key);
        if (found == values_.end()) return std::string(defaultValue);
        if (const std::string* value = std::get_if<std::string>(&found->second)) return *value;
        Log::warning("preference " + inQuotes(key) + " holds an integer but is read as a text; using the default");
        return std::string(defaultValue);
    }

    void setInt(std::string_view key, int value) override { set(key, value); }
    void setString(std::string_view key, std::string_view value) override { set(key, std::string(value)); }

    bool flush() override {
        if (db_ && !fileUnchanged()) {
            Log::error("the preference file " + path_ +
                       " was removed or replaced while the game was running; saving every preference again");
            disconnect(true);
            if (!connect()) return false;
        } else if (!db_ && !dirty_.empty()) {
            if (!connect()) return false;
        }
        if (dirty_.empty()) return true;
        if (auto problem = commitDirty()) {
            Log::error("could not save preferences to " + path_ + " (" + problem->message + "); " +
                       std::to_string(dirty_.size()) + " changed value(s) kept in memory for the next attempt");
            disconnect(false);
            return false;
        }
        dirty_.clear();
        return true;
    }

private:
    enum class OpenResult { Open, Damaged, Unavailable };

    void set(std::string_view key, Value value) {
        const auto found = values_.find(key);
        if (found != values_.end()) {
            found->second = std::move(value);
        } else {
            values_.emplace(std::string(key), std::move(value));
        }
        if (!dirty_.contains(key)) dirty_.emplace(key);
    }

    // Opens the file (creating or replacing it as needed) and merges its values with memory:
    // values only the file has are taken in, values that memory has differently are marked to
    // be written. Returns false, with the reason logged, when no file could be opened.
    bool connect() {
        if (path_.empty()) {
            // SQLite would take an empty name for a temporary database that vanishes on close.
            Log::error("no preference file was named; preferences are kept in memory only");
            return false;
        }
        ValueMap fileValues;
        std::error_code error;
        const fs::file_status status = fs::status(path_, error);
        if (fs::exists(status)) {
            if (!fs::is_regular_file(status)) {
                Log::error("the preference file " + path_ + " is not a regular file; preferences are not saved");
                return false;
            }
            Failure problem;
            switch (openExisting(fileValues, problem)) {
                case OpenResult::Open:
                    merge(fileValues);
                    return rememberFile();
                case OpenResult::Unavailable:
                    Log::error("could not open the preference file " + path_ + " (" + problem.message +
                               "); preferences are kept in memory for now");
                    merge(fileValues);  // what a sound file held before the failure, if anything
                    return false;
                case OpenResult::Damaged:
                    // Sound values of a file that is moved aside all the same are kept (memory wins).
                    values_.insert(fileValues.begin(), fileValues.end());
                    if (!moveAside(problem.message, !fileValues.empty())) return false;
                    break;
            }
        }
        if (auto problem = createFresh()) {
            Log::error("could not create the preference file " + path_ + " (" + problem->message +
                       "); preferences are kept in memory for now");
            disconnect(false);
            return false;
        }
        merge({});  // the new file holds nothing yet: every value is to be written
        return rememberFile();
    }

    void merge(const ValueMap& fileValues) {
        for (const auto& [key, value] : fileValues) {
            const auto found = values_.find(key);
            if (found == values_.end()) {
                values_.emplace(key, value);
            } else if (found->second != value && !dirty_.contains(key)) {
                dirty_.emplace(key);
            }
        }
        for (const auto& [key, value] : values_) {
            if (!fileValues.contains(key) && !dirty_.contains(key)) dirty_.emplace(key);
        }
    }

    OpenResult openExisting(ValueMap& fileValues, Failure& problem) {
        // Reading a database may create an empty -wal and a -shm; those that were not there
        // before are removed again when the file turns out unusable, so that what is moved
        // aside is exactly what was found.
        std::error_code error;
        const bool hadWal = fs::exists(path_ + "-wal", error);
        const bool hadShm = fs::exists(path_ + "-shm", error);
        // `keepValues`: the values read are sound and go on into the new file.
        const auto classify = [&](Failure found, bool keepValues = false) {
            problem = std::move(found);
            disconnect(false);
            if (!showsDamage(problem.code)) return OpenResult::Unavailable;
            if (!keepValues) fileValues.clear();
            if (!hadWal && fs::file_size(path_ + "-wal", error) == 0) fs::remove(path_ + "-wal", error);
            if (!hadShm) fs::remove(path_ + "-shm", error);
            return OpenResult::Damaged;
        };
        sqlite3* raw = nullptr;
        const int code = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        db_.reset(raw);
        if (code != SQLITE_OK) return classify(failure(db_.get(), code, "opening"));
        // Read-only before anything is read: the system refuses writes (permissions, a read-only
        // volume), which may pass.
        const bool systemReadOnly = sqlite3_db_readonly(db_.get(), "main") == 1;
        // Until the file has proved sound nothing may be written to it, not even a checkpoint.
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_extended_result_codes(db_.get(), 1);
        sqlite3_busy_timeout(db_.get(), 2000);

        if (auto found = checkIntegrity()) return classify(std::move(*found));
        // Read-only only once the header has been read: its write version is one SQLite cannot
        // write, so no save would ever reach this file.
        const bool headerReadOnly = !systemReadOnly && sqlite3_db_readonly(db_.get(), "main") == 1;
        const Failure unwritable{SQLITE_FORMAT, "its header marks it as writable only by a newer SQLite"};
        std::string id, version, objects;
        if (auto found = queryText(db_.get(), "PRAGMA application_id", id)) return classify(std::move(*found));
        if (auto found = queryText(db_.get(), "PRAGMA user_version", version)) return classify(std::move(*found));
        if (auto found = queryText(db_.get(), "SELECT count(*) FROM sqlite_schema", objects)) {
            return classify(std::move(*found));
        }
        if (id == "0" && version == "0" && objects == "0") {
            // An empty database (a file created but never given its table): set it up.
            if (headerReadOnly) return classify(unwritable);
            if (auto found = initialize()) return classify(std::move(*found));
            return OpenResult::Open;
        }
        if (id != std::to_string(applicationId) || version != std::to_string(schemaVersion)) {
            return classify({SQLITE_FORMAT, "not a preference database of this game (application id " + id +
                                                 ", version " + version + ")"});
        }
        if (auto found = checkSchema()) return classify(std::move(*found));
        if (auto found = loadRows(fileValues)) return classify(std::move(*found));
        if (headerReadOnly) return classify(unwritable, true);

        if (systemReadOnly) {
            Log::error("the preference file " + path_ + " is read-only; changes cannot be saved until it is writable");
        } else if (auto found = configure()) {
            return classify(std::move(*found));
        }
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        if (auto found = prepareUpsert()) return classify(std::move(*found));
        return OpenResult::Open;
    }

    std::optional<Failure> checkIntegrity() {
        Statement statement;
        if (auto problem = prepare(db_.get(), "PRAGMA integrity_check(10)", statement)) return problem;
        std::string report;
        int code;
        while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
            if (!report.empty()) report += "; ";
            report += textColumn(statement.get(), 0);
        }
        if (code != SQLITE_DONE) return failure(db_.get(), code, "checking integrity");
        if (report != "ok") return Failure{SQLITE_CORRUPT, "integrity check: " + report};
        return std::nullopt;
    }

    std::optional<Failure> checkSchema() {
        Statement statement;
        if (auto problem = prepare(db_.get(), "SELECT type, name, sql FROM sqlite_schema", statement)) return problem;
        int code;
        int objects = 0;
        bool found = false;
        while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
            ++objects;
            found = found || (textColumn(statement.get(), 0) == "table" && textColumn(statement.get(), 1) == "prefs" &&
                              textColumn(statement.get(), 2) == createTableSql);
        }
        if (code != SQLITE_DONE) return failure(db_.get(), code, "reading the schema");
        if (!found || objects != 1) return Failure{SQLITE_FORMAT, "the database does not have the expected table"};
        return std::nullopt;
    }

    // Fills `out` only when every row is sound.
    std::optional<Failure> loadRows(ValueMap& out) {
        ValueMap rows;
        Statement statement;
        if (auto problem = prepare(db_.get(), "SELECT key, value, crc FROM prefs", statement)) return problem;
        int code;
        while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = statement.get();
            std::string key = textColumn(row, 0);
            Value value;
            if (sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
                const sqlite3_int64 number = sqlite3_column_int64(row, 1);
                if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
                    return Failure{SQLITE_CORRUPT, "the value of " + inQuotes(key) + " is out of range"};
                }
                value = static_cast<int>(number);
            } else if (sqlite3_column_type(row, 1) == SQLITE_TEXT) {
                value = textColumn(row, 1);
            } else {
                return Failure{SQLITE_CORRUPT, "the value of " + inQuotes(key) + " is neither an integer nor a text"};
            }
            if (sqlite3_column_type(row, 2) != SQLITE_INTEGER || sqlite3_column_int64(row, 2) != checksum(key, value)) {
                return Failure{SQLITE_CORRUPT, "the value of " + inQuotes(key) + " fails its checksum"};
            }
            rows.insert_or_assign(std::move(key), std::move(value));
        }
        if (code != SQLITE_DONE) return failure(db_.get(), code, "reading the values");
        out = std::move(rows);
        return std::nullopt;
    }

    std::optional<Failure> configure() {
        std::string mode;
        if (auto problem = queryText(db_.get(), "PRAGMA journal_mode=WAL", mode)) return problem;
        if (mode != "wal") return Failure{SQLITE_BUSY, "the journal could not be switched to WAL (" + mode + ")"};
        return execute(db_.get(), "PRAGMA synchronous=FULL");
    }

    // Gives an empty database its table and marks; the open connection stays in use.
    std::optional<Failure> initialize() {
        if (auto problem = configure()) return problem;
        if (auto problem = execute(db_.get(), "BEGIN IMMEDIATE")) return problem;
        const std::string setup = std::string(createTableSql) + "; PRAGMA application_id=" +
                                  std::to_string(applicationId) + "; PRAGMA user_version=" +
                                  std::to_string(schemaVersion) + "; COMMIT";
        if (auto problem = execute(db_.get(), setup.c_str())) {
            if (!sqlite3_get_autocommit(db_.get())) execute(db_.get(), "ROLLBACK");
            return problem;
        }
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return prepareUpsert();
    }

    std::optional<Failure> createFresh() {
        const fs::path file(path_);
        std::error_code error;
        if (file.has_parent_path()) {
            fs::create_directories(file.parent_path(), error);
            if (error) return Failure{SQLITE_CANTOPEN, "creating its folder: " + error.message()};
        }
        // A journal left without its database would be replayed into the new one, so it is moved
        // aside (it may hold the last changes); a leftover -shm is only an index and goes.
        for (const char* suffix : {"-wal", "-journal"}) {
            if (fs::exists(path_ + suffix, error) && !moveAsideOne(path_ + suffix, suffix)) {
                return Failure{SQLITE_CANTOPEN, std::string("a leftover ") + suffix + " file is in the way"};
            }
        }
        fs::remove(path_ + "-shm", error);
        sqlite3* raw = nullptr;
        const int code =
            sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db_.reset(raw);
        if (code != SQLITE_OK) return failure(db_.get(), code, "creating");
        sqlite3_extended_result_codes(db_.get(), 1);
        sqlite3_busy_timeout(db_.get(), 2000);
        if (auto problem = initialize()) return problem;
        syncFolder(file.parent_path());
        return std::nullopt;
    }

    std::optional<Failure> prepareUpsert() {
        return prepare(db_.get(),
                       "INSERT INTO prefs (key, value, crc) VALUES (?1, ?2, ?3) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value, crc = excluded.crc",
                       upsert_);
    }

    std::optional<Failure> commitDirty() {
        sqlite3* db = db_.get();
        if (auto problem = execute(db, "BEGIN IMMEDIATE")) return problem;
        for (const std::string& key : dirty_) {
            const Value& value = values_.find(key)->second;
            sqlite3_stmt* statement = upsert_.get();
            sqlite3_reset(statement);
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (const int* number = std::get_if<int>(&value)) {
                sqlite3_bind_int(statement, 2, *number);
            } else {
                const std::string& text = std::get<std::string>(value);
                sqlite3_bind_text(statement, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            sqlite3_bind_int64(statement, 3, checksum(key, value));
            const int code = sqlite3_step(statement);
            sqlite3_reset(statement);
            if (code != SQLITE_DONE) {
                Failure problem = failure(db, code, "writing " + inQuotes(key));
                execute(db, "ROLLBACK");
                return problem;
            }
        }
        if (auto problem = execute(db, "COMMIT")) {
            if (!sqlite3_get_autocommit(db)) execute(db, "ROLLBACK");
            return problem;
        }
        return std::nullopt;
    }

    void disconnect(bool checkpoint) {
        upsert_.reset();
        if (!db_) return;
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, checkpoint ? 0 : 1, nullptr);
        db_.reset();
    }

    bool rememberFile() {
        struct stat info {};
        if (::stat(path_.c_str(), &info) != 0) return true;  // noticed as removed at the next flush
        fileDevice_ = info.st_dev;
        fileInode_ = info.st_ino;
        return true;
    }

    bool fileUnchanged() const {
        struct stat info {};
        return ::stat(path_.c_str(), &info) == 0 && info.st_dev == fileDevice_ && info.st_ino == fileInode_;
    }

    std::string corruptStamp() const {
        const SystemTime now = clock_ ? clock_->utcNow()
                                      : std::chrono::time_point_cast<std::chrono::microseconds>(
                                            std::chrono::system_clock::now());
        std::string stamp;
        for (const char c : formatIsoUtc(now)) {
            if (c != '-' && c != ':') stamp += c;
        }
        return stamp;
    }

    // A free name "<path>.corrupt-<stamp>[-n]" for which no companion file exists either.
    std::string freeAsideName() const {
        const std::string base = path_ + ".corrupt-" + corruptStamp();
        std::string candidate = base;
        std::error_code error;
        for (int n = 1; fs::exists(candidate, error) || fs::exists(candidate + "-wal", error) ||
                        fs::exists(candidate + "-shm", error) || fs::exists(candidate + "-journal", error);
             ++n) {
            candidate = base + "-" + std::to_string(n);
        }
        return candidate;
    }

    bool moveAsideOne(const std::string& from, const char* suffix) {
        const std::string to = freeAsideName() + suffix;
        std::error_code error;
        fs::rename(from, to, error);
        if (error) {
            Log::error("could not move the leftover file " + from + " aside: " + error.message());
            return false;
        }
        Log::warning("moved the leftover file " + from + " without its database to " + to);
        syncFolder(fs::path(path_).parent_path());
        return true;
    }

    // Moves the damaged file and its journals aside, journals first: a journal left next to a
    // new database would be replayed into it. Either all of them move or none does.
    // `valuesCarried`: the file's values were read soundly and go into the new file.
    bool moveAside(const std::string& problem, bool valuesCarried) {
        const std::string aside = freeAsideName();
        std::vector<std::pair<std::string, std::string>> moves;
        std::error_code error;
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            if (fs::exists(path_ + suffix, error)) moves.emplace_back(path_ + suffix, aside + suffix);
        }
        moves.emplace_back(path_, aside);
        for (std::size_t done = 0; done < moves.size(); ++done) {
            fs::rename(moves[done].first, moves[done].second, error);
            if (!error) continue;
            Log::error("the preference file " + path_ + " cannot be used (" + problem + ") and " + moves[done].first +
                       " could not be moved aside (" + error.message() +
                       "); it is left untouched and preferences are kept in memory for now");
            while (done-- > 0) fs::rename(moves[done].second, moves[done].first, error);
            return false;
        }
        syncFolder(fs::path(path_).parent_path());
        // At start memory is empty; later (a file damaged while running) it holds every value.
        Log::error("the preference file " + path_ + " cannot be used (" + problem + "); it was moved to " + aside +
                   (valuesCarried     ? " and the values it holds are saved to a new file"
                    : values_.empty() ? " and the game starts from default preferences"
                                      : " and the values in memory are saved to a new file"));
        return true;
    }

    std::string path_;
    Ref<const Clock> clock_;
    Database db_;
    Statement upsert_;  // declared after db_: finalized before the database closes
    dev_t fileDevice_ = 0;
    ino_t fileInode_ = 0;
    ValueMap values_;
    std::set<std::string, std::less<>> dirty_;
};

}  // namespace

std::unique_ptr<PreferenceStore> openSqlitePreferenceStore(const std::string& path, const Clock& clock) {
    return std::make_unique<SqlitePreferenceStore>(path, clock);
}

}  // namespace sg
