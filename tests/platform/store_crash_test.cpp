// Kills a process that is writing to the SQLite preference store at random moments and checks
// that every write whose flush() had returned survived, and that the file is always sound.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/sqlite_preference_store.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

constexpr int textKeys = 10;

std::string textKey(int sequence) { return "text" + std::to_string(sequence % textKeys); }
std::string textValue(int sequence) { return "value-" + std::to_string(sequence) + std::string(200, 'x'); }

// The child: continues the sequence stored in the file, one flushed batch per step, and
// reports each returned flush. `steps` batches, then a clean close, unless killed first.
[[noreturn]] void writeInChild(const std::string& path, int reportFd, int steps) {
    SimulatedClock clock(SystemTime{});
    auto store = openSqlitePreferenceStore(path, clock);
    int sequence = store->getInt("seq", 0);
    for (int step = 0; step < steps; ++step) {
        ++sequence;
        // One batch, one transaction: these must never be seen apart.
        store->setInt("seq", sequence);
        store->setInt("copyA", sequence);
        store->setString(textKey(sequence), textValue(sequence));
        store->setInt("copyB", sequence);
        if (!store->flush()) ::_exit(2);
        if (::write(reportFd, &sequence, sizeof sequence) != sizeof sequence) ::_exit(3);
    }
    store.reset();
    ::_exit(0);
}

std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// A folder under /tmp for the round's files, and the warnings and errors logged meanwhile.
class StoreCrash : public ::testing::Test {
protected:
    void SetUp() override {
        folder = (fs::temp_directory_path() / "sg-crash-XXXXXX").string();
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        previousSink = Log::setSink([this](LogLevel level, std::string_view message) {
            if (level >= LogLevel::Warning) problems.emplace_back(message);
        });
    }
    void TearDown() override {
        Log::setSink(std::move(previousSink));
        std::error_code error;
        fs::remove_all(folder, error);
    }

    std::string folder;
    std::vector<std::string> problems;
    Log::Sink previousSink;
};

TEST_F(StoreCrash, EveryReturnedFlushSurvivesAKillAtARandomMoment) {
    const std::string path = folder + "/prefs.db";

    std::mt19937 random(20261223);
    int stored = 0;  // the sequence the file held after the previous round
    int killedMidway = 0, endedByThemselves = 0;
    for (int round = 0; round < 200 && !::testing::Test::HasFailure(); ++round) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const int steps = std::uniform_int_distribution<int>(1, 150)(random);
        const auto killAfter = std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30'000)(random));
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            writeInChild(path, report[1], steps);
        }
        ::close(report[1]);
        // Every 40th writer is left to finish, so clean closes are covered however busy the
        // machine is; the others are killed at a random moment.
        if (round % 40 != 39) {
            std::this_thread::sleep_for(killAfter);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "round " << round << ": the writer failed on its own (status " << status << ")";

        int acknowledged = stored, sequence = 0, reports = 0;
        while (::read(report[0], &sequence, sizeof sequence) == sizeof sequence) {
            acknowledged = std::max(acknowledged, sequence);
            ++reports;
        }
        ::close(report[0]);
        if (WIFSIGNALED(status) && reports > 0) ++killedMidway;
        if (WIFEXITED(status)) ++endedByThemselves;

        // A writer killed before it got to create the file leaves nothing to check (it reported
        // nothing either); on a busy machine that happens in the first rounds.
        if (!fs::exists(path)) {
            ASSERT_EQ(reports, 0) << "round " << round << ": flushes were reported but no file exists";
            ASSERT_EQ(stored, 0) << "round " << round << ": the file of earlier rounds vanished";
            continue;
        }
        ASSERT_EQ(integrityOf(path), "ok") << "round " << round;
        {
            SimulatedClock clock(SystemTime{});
            auto store = openSqlitePreferenceStore(path, clock);
            const int seq = store->getInt("seq", 0);
            // Every reported flush is there; at most one more, committed just before the kill.
            ASSERT_GE(seq, acknowledged) << "round " << round << ": a reported flush was lost";
            ASSERT_LE(seq, acknowledged + 1) << "round " << round;
            ASSERT_EQ(store->getInt("copyA", 0), seq) << "round " << round << ": a flush was torn";
            ASSERT_EQ(store->getInt("copyB", 0), seq) << "round " << round << ": a flush was torn";
            for (int key = 0; key < textKeys; ++key) {
                // The last write of this key at or before `seq`.
                int last = seq - ((seq - key) % textKeys + textKeys) % textKeys;
                const std::string expected = last >= 1 ? textValue(last) : "absent";
                ASSERT_EQ(store->getString(textKey(key), "absent"), expected) << "round " << round;
            }
            stored = seq;
        }
        ASSERT_TRUE(problems.empty()) << "round " << round << ": " << problems.front();
    }

    // Kills must have landed while writing (how many depends on the machine's speed), and
    // some writers must have closed cleanly.
    EXPECT_GE(killedMidway, 10);
    EXPECT_GE(endedByThemselves, 5);
    EXPECT_GE(stored, 200);
    std::printf("%d writers killed while writing, %d closed by themselves, %d flushed batches\n", killedMidway,
                endedByThemselves, stored);
}

}  // namespace
}  // namespace sg
