/*
 * Exercises the SQLite database file through what can happen to it: a clean close, a killed
 * process, damage, a lock held by another connection, and a disk that fails, fills up or is
 * read-only. The tests follow one pattern: put a file in a known state, open it again, and compare
 * the progress, the log lines and the bytes on disk. Damaged files must be moved aside and
 * replaced by a fresh database, while healthy files that cannot be opened for writing must stay
 * untouched and the run go on in memory. Kills are real: a forked child writes, reports through a
 * pipe and gets SIGKILL. Opening a file to read its progress can change it, so byte comparisons
 * come before that.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <thread>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"
#include "tests/engine/store/FaultyDisk.h"
#include "tests/engine/store/SmallFileSystem.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine {
namespace {

using List = std::vector<std::string>;

// The values the tests save, as a pair of stores shows them (nullopt: missing).
struct Progress {
    // Optional, so that a value that is missing differs from a saved 0 or an empty list.
    std::optional<int32_t> hearts;
    std::optional<int32_t> diamonds;
    std::optional<List> board;
    bool operator==(const Progress&) const = default;
};

// gtest finds this by argument lookup, so it must stay in the namespace of Progress; failed
// comparisons then print the values.
void PrintTo(const Progress& progress, std::ostream* out) {
    *out << "hearts " << testing::PrintToString(progress.hearts) << ", diamonds "
         << testing::PrintToString(progress.diamonds) << ", board " << testing::PrintToString(progress.board);
}

// Must match what WriteProgress saves.
const Progress SAVED{2, 120, List{"", "광산", "", "마왕성"}};
// Must match WriteLaterProgressAndDie, which changes the hearts to 1 and the diamonds to 150 and
// leaves the board of the first run alone.
const Progress SAVED_THEN_LOGGED{1, 150, List{"", "광산", "", "마왕성"}};

Progress ProgressIn(const PreferenceStore& preferences, const SaveStore& saves) {
    Progress progress;
    // Asked first because GetInt answers a missing key with a default, which would look like a
    // saved 0.
    if (preferences.HasKey("HeartAmount")) {
        progress.hearts = preferences.GetInt("HeartAmount");
    }
    // Loading a missing save logs a line, so existence is checked before the load to keep the
    // captured log undisturbed.
    if (saves.Exists("diamondAmount")) {
        progress.diamonds = saves.LoadInt("diamondAmount");
    }
    if (saves.Exists("blockByLevelType3")) {
        progress.board = saves.LoadList("blockByLevelType3");
    }
    return progress;
}

// Reads through the stores the running game would use, whether they stand on the file or in
// memory.
Progress ProgressOfTheRun() { return ProgressIn(Services::Preferences(), Services::Saves()); }

// What a child process run by KillChildWhenReady tells its parent.
class DyingChild {
public:
    explicit DyingChild(int readyPipe) : readyPipe(readyPipe) {}
    // The parent may kill it from now on, while it keeps working.
    void Ready() const { (void)!write(readyPipe, "k", 1); }
    // Ready, and waits right here, so that what the child opened is still open when it dies.
    [[noreturn]] void ReadyToBeKilled() const {
        Ready();
        // pause returns when a signal handler has run, so it is called again and again; SIGKILL
        // ends the process without returning here.
        for (;;) {
            pause();
        }
    }

private:
    // The write end of the pipe, left open until the process dies.
    int readyPipe;
};

// Runs body in a child process and kills it once it is ready. The body never returns: returning would close
// its database (checkpointing and removing the log) before the kill.
void KillChildWhenReady(const std::function<void(const DyingChild&)>& body) {
    int ready[2];
    // Made before the fork, so that parent and child share the same pipe.
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        body(DyingChild(ready[1]));
        // Reached only if body returns. _exit skips destructors and exit handlers, so the child
        // cannot go on to run the rest of the test program as a second copy.
        _exit(2);
    }
    // The parent must give up its own write end: while it is open, a child that dies early would
    // not end the pipe and the read below would wait forever.
    close(ready[1]);
    char byte = 0;
    // Blocks until the child has sent its byte; 0 means that the child ended and closed the pipe
    // without sending one.
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child died before it was ready";
    close(ready[0]);
    // SIGKILL cannot be caught, so no destructor in the child gets to close the database.
    kill(child, SIGKILL);
    int status = 0;
    // Once the child is reaped, its file handles and locks are gone and the parent can open the
    // file without competing with it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before it was killed";
}

class SqliteDatabaseTest : public testing::Test {
protected:
    // Each test starts from the default services, not from stores an earlier test put in place.
    void SetUp() override { Services::InstallDefaults(); }
    // Closes what a real installation opened in the directory.
    void TearDown() override { Services::InstallDefaults(); }

    // Follows dataDir, so a test that moves the data directory moves every helper built on this
    // with it.
    [[nodiscard]] std::filesystem::path File() const { return dataDir / SqliteDatabase::FILE_NAME; }

    // The moved-aside database files in the directory, without their log files.
    [[nodiscard]] std::vector<std::filesystem::path> MovedAside() const {
        std::vector<std::filesystem::path> found;
        std::string prefix = std::string(SqliteDatabase::FILE_NAME) + ".corrupt-";
        for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
            std::string name = entry.path().filename().string();
            // The log and index of a moved file carry its name plus SQLite's suffixes; counted
            // here, one moved database would look like several.
            if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // A player's progress, written and closed the way the game does it.
    void WriteProgress() const {
        // Declared in the function's scope, so the last reference goes on return. That closes the
        // database and leaves the values in the main file with no log beside it.
        std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
        ASSERT_NE(database, nullptr);
        SqlitePreferenceStore(database).SetInt("HeartAmount", 2);
        SqliteSaveStore(database).SaveInt("diamondAmount", 120);
        SqliteSaveStore(database).SaveList("blockByLevelType3", {"", "광산", "", "마왕성"});
    }
    // Later progress that only the log holds: the game was killed before the log was copied into the file.
    void WriteLaterProgressAndDie() const {
        ASSERT_NO_FATAL_FAILURE(KillChildWhenReady([&](const DyingChild& child) {
            std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
            if (!database) {
                // A gtest assertion in the child would not reach the parent's results. Exiting
                // instead ends the pipe, and the parent reports that the child died too early.
                _exit(1);
            }
            SqlitePreferenceStore(database).SetInt("HeartAmount", 1);
            SqliteSaveStore(database).SaveInt("diamondAmount", 150);
            // Does not return, so the database variable is still alive, and its log not yet
            // copied, when the kill comes.
            child.ReadyToBeKilled();
        }));
        // If the writes had already reached the main file, tests that tell reading with the log
        // from reading without it would prove nothing.
        ASSERT_TRUE(LogHoldsCommits()) << "the killed run's writes must be in the log alone";
    }
    [[nodiscard]] Progress ProgressInFile() const {
        std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
        if (!database) {
            // ASSERT macros return nothing and so cannot be used in a function with a result; the
            // failure is recorded and an empty Progress returned.
            ADD_FAILURE() << "cannot open " << File();
            return {};
        }
        SqlitePreferenceStore preferences(database);
        SqliteSaveStore saves(database);
        return ProgressIn(preferences, saves);
    }
    // The name is spelled out here and in Saved, so both must change if FILE_NAME does.
    [[nodiscard]] std::filesystem::path LogFile() const { return dataDir / "dicesiege.db-wal"; }
    [[nodiscard]] bool LogHoldsCommits() const {
        // On an error file_size returns the largest possible number, which is also greater than
        // 32, so the error code has to be checked as well. A missing log thus counts as holding
        // nothing.
        std::error_code error;
        // Past the log's 32-byte header.
        return std::filesystem::file_size(LogFile(), error) > 32 && !error;
    }
    // The file, its log and the log's index, which nothing may change or create while the disk fails: each
    // one's size and a hash of its bytes.
    [[nodiscard]] std::string Saved() const {
        std::string saved;
        for (const char* name : {"dicesiege.db", "dicesiege.db-wal", "dicesiege.db-shm"}) {
            std::filesystem::path path = dataDir / name;
            std::string bytes = TempDirectory::ReadFile(path);
            // A missing file gives "none" and an empty one "0 bytes", so a file that appears while
            // the disk fails changes the result even if nothing was written to it.
            saved += std::string(name) + (std::filesystem::exists(path)
                                              ? ": " + std::to_string(bytes.size()) + " bytes, hash " +
                                                    std::to_string(std::hash<std::string>()(bytes)) + "\n"
                                              : ": none\n");
        }
        return saved;
    }
    // The one line an open that keeps the file where it is logs, and what it says of the read-only read.
    void ExpectLeftInPlaceLine(std::string_view cause, std::string_view read) const {
        // Counts every captured line, so the caller must clear the log before the open and call
        // this before anything else can log.
        auto lines = Log::Lines();
        // Fatal, because the checks below read lines[0].
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(File().string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(cause), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("the file is left as it is"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(read), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("kept in memory only"), std::string::npos) << lines[0];
    }
    // The run keeps its own changes, in memory: nothing reaches the file.
    static void PlayARound() {
        // These values differ from both SAVED and SAVED_THEN_LOGGED (4 hearts against 2 and 1, 7
        // diamonds against 120 and 150), so one that reached the file would be noticed.
        Services::Preferences().SetInt("HeartAmount", 4);
        Services::Saves().SaveInt("diamondAmount", 7);
        Services::Saves().SaveList("blockByLevelType3", {"용병"});
        EXPECT_EQ(Services::Preferences().GetInt("HeartAmount", 5), 4);
        EXPECT_EQ(Services::Saves().LoadInt("diamondAmount"), 7);
        EXPECT_EQ(Services::Saves().LoadList("blockByLevelType3"), (List{"용병"}));
    }

public:
    // Builds a file with the raw library, as another program (or an older game) might have left it.
    void WriteWithSqlite(const std::string& sql) const {
        // Public, unlike the helpers above, because the damage functions call it from outside the
        // class.
        sqlite3* handle = nullptr;
        // Creates the file if there is none yet.
        ASSERT_EQ(sqlite3_open(File().c_str(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
        sqlite3_close(handle);
    }

protected:
    // Must be declared before dataDir, whose initial value is taken from it.
    TempDirectory directory;
    // The data directory: the temp directory unless a test says otherwise.
    std::filesystem::path dataDir = directory.Path();
};

TEST_F(SqliteDatabaseTest, ValuesSurviveClosingAndReopening) {
    {
        auto database = SqliteDatabase::Open(File());
        ASSERT_NE(database, nullptr);
        // Both stores work on this one database, as they would in the game.
        std::shared_ptr<SqliteDatabase> shared = std::move(database);
        SqlitePreferenceStore preferences(shared);
        SqliteSaveStore saves(shared);
        preferences.SetInt("HeartAmount", 2);
        preferences.SetInt("LevelStar 3", 3);
        saves.SaveList("blockByLevelType3", {"", "광산", "", "마왕성"});
        saves.SaveInt("diamondAmount", 120);
    }
    std::shared_ptr<SqliteDatabase> reopened = SqliteDatabase::Open(File());
    ASSERT_NE(reopened, nullptr);
    SqlitePreferenceStore preferences(reopened);
    SqliteSaveStore saves(reopened);
    // The default, 5, is not the saved value, so a missing key cannot pass for a saved one.
    EXPECT_EQ(preferences.GetInt("HeartAmount", 5), 2);
    EXPECT_EQ(preferences.GetInt("LevelStar 3"), 3);
    EXPECT_EQ(saves.LoadList("blockByLevelType3"), (List{"", "광산", "", "마왕성"}));
    EXPECT_EQ(saves.LoadInt("diamondAmount"), 120);
    // A healthy file must not be taken for a damaged one on reopening.
    EXPECT_TRUE(MovedAside().empty());
}

TEST_F(SqliteDatabaseTest, ACommittedWriteSurvivesTheProcessBeingKilled) {
    ASSERT_NO_FATAL_FAILURE(KillChildWhenReady([&](const DyingChild& child) {
        std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
        if (!database) {
            _exit(1);
        }
        SqlitePreferenceStore(database).SetInt("HeartAmount", 3);
        SqliteSaveStore(database).SaveList("blockByLevelText2", {"4", "", "9"});
        child.ReadyToBeKilled(); // no flush, no close: killed right after the writes
    }));
    ASSERT_TRUE(LogHoldsCommits()) << "the writes must be in the log alone, as a kill leaves them";
    std::shared_ptr<SqliteDatabase> reopened = SqliteDatabase::Open(File());
    ASSERT_NE(reopened, nullptr);
    // To find these values the open has to take in the log the dead process left behind.
    EXPECT_EQ(SqlitePreferenceStore(reopened).GetInt("HeartAmount", 5), 3);
    EXPECT_EQ(SqliteSaveStore(reopened).LoadList("blockByLevelText2"), (List{"4", "", "9"}));
}

TEST_F(SqliteDatabaseTest, AKillDuringWritesLeavesOneWholeValue) {
    ASSERT_NO_FATAL_FAILURE(KillChildWhenReady([&](const DyingChild& child) {
        std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
        if (!database) {
            _exit(1);
        }
        SqliteSaveStore saves(database);
        for (int round = 0;; ++round) {
            // All 400 entries carry the number of their round, so a list put together from two
            // saves would show two different numbers.
            saves.SaveList("blockByLevelType9", List(400, std::to_string(round)));
            // Sent after the save of round 20 has returned, so at least 21 saves are complete
            // before the kill can come.
            if (round == 20) {
                child.Ready(); // keeps writing while the parent kills it
            }
        }
    }));
    std::shared_ptr<SqliteDatabase> reopened = SqliteDatabase::Open(File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(MovedAside().empty()) << "the file must still pass its check";
    auto list = SqliteSaveStore(reopened).LoadList("blockByLevelType9");
    // Fatal, because the checks below look into the list.
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 400u);
    EXPECT_EQ(std::count(list->begin(), list->end(), list->front()), 400) << "entries of two saves mixed";
    // The kill falls in round 20 or later, so the surviving list reads "20" or a higher number; a
    // lower one would mean that a finished save was lost.
    EXPECT_GE(std::stoi(list->front()), 20);
}

TEST_F(SqliteDatabaseTest, FlushedValuesAreInTheMainFileWithoutItsLog) {
    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
    ASSERT_NE(database, nullptr);
    SqlitePreferenceStore preferences(database);
    preferences.SetInt("HeartAmount", 1);
    // The database stays open, so it is this flush, not a close, that has to bring the value into
    // the main file.
    ASSERT_TRUE(preferences.Flush());

    // A copy of the main file alone is what a power cut that lost the log would leave.
    TempDirectory other;
    // The log is left behind on purpose: a value still waiting there would be missing from the
    // copy.
    std::filesystem::copy_file(File(), other.Path() / SqliteDatabase::FILE_NAME);
    std::shared_ptr<SqliteDatabase> copy = SqliteDatabase::Open(other.Path() / SqliteDatabase::FILE_NAME);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SqlitePreferenceStore(copy).GetInt("HeartAmount", 5), 1);
}

// One way to spoil a database file: apply leaves the spoiled file at the given path, and the name
// becomes part of the test's name.
struct Damage {
    const char* name;
    std::function<void(SqliteDatabaseTest&, const std::filesystem::path&)> apply;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in Test a second time.
class SqliteDatabaseDamageTest : public SqliteDatabaseTest, public testing::WithParamInterface<Damage> {};

TEST_P(SqliteDatabaseDamageTest, UnreadableFileIsMovedAsideAndTheGameStartsFresh) {
    GetParam().apply(*this, File());
    // Read after the damage and before the open, as the bytes the moved file must still have.
    std::string original = TempDirectory::ReadFile(File());
    // Some of the damages open a database themselves, and whatever that logged must not count
    // below.
    Log::ClearCapture();

    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());

    ASSERT_NE(database, nullptr);
    auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(TempDirectory::ReadFile(moved[0]), original) << "the old file must keep every byte";
    auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    // One damaged file gives one line of log, naming both the old path and the new one, so that a
    // player's file can be found again.
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(File().string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(moved[0].string()), std::string::npos) << lines[0];

    SqlitePreferenceStore preferences(database);
    SqliteSaveStore saves(database);
    // The default comes back, so nothing of the damaged file's content shows in the new one.
    EXPECT_EQ(preferences.GetInt("HeartAmount", 5), 5);
    EXPECT_FALSE(saves.Exists("diamondAmount"));
    preferences.SetInt("HeartAmount", 4);
    database.reset();
    std::shared_ptr<SqliteDatabase> reopened = SqliteDatabase::Open(File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(SqlitePreferenceStore(reopened).GetInt("HeartAmount", 5), 4);
    // Still one: the fresh database passes the check on its next open and is not moved aside in
    // turn.
    EXPECT_EQ(MovedAside().size(), 1u);
}

std::string Garbage(size_t size) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) {
        // The same bytes on every run, from 0 to 250: they begin 7, 138, 18 (269 % 251). The
        // pattern repeats every 251 bytes, which does not line up with blocks of 4096.
        bytes.push_back(static_cast<char>((i * 131 + 7) % 251));
    }
    return bytes;
}

// A real database of several pages, written the way the game writes it.
void WriteGameDatabase(SqliteDatabaseTest& test, const std::filesystem::path& file) {
    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(file);
    ASSERT_NE(database, nullptr);
    SqliteSaveStore saves(database);
    for (int level = 1; level <= 60; ++level) {
        // The texts alone take 30144 bytes (9 levels of 64 times 7, then 51 of 64 times 8), which
        // is more than the 24576 that DamagedPages asks for.
        saves.SaveList("blockByLevelType" + std::to_string(level), List(64, "광산" + std::to_string(level)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SqliteDatabaseDamageTest,
    testing::Values(
        Damage{"NotADatabase",
               [](SqliteDatabaseTest&, const std::filesystem::path& file) {
                   // Starts with plain text where a SQLite file has its header.
                   TempDirectory::WriteFile(file, "saved by hand: hearts=5\n" + Garbage(5000));
               }},
        Damage{"DamagedPages",
               [](SqliteDatabaseTest& test, const std::filesystem::path& file) {
                   WriteGameDatabase(test, file);
                   std::string bytes = TempDirectory::ReadFile(file);
                   // Keeps the replaced range, which ends at byte 20480, well inside the file.
                   ASSERT_GT(bytes.size(), 4096u * 6);
                   // The first 4096 bytes, with the file's header, stay whole and the size does
                   // not change, so the damage shows only when the later content is looked at.
                   bytes.replace(4096, 4096 * 4, Garbage(4096 * 4));
                   TempDirectory::WriteFile(file, bytes);
               }},
        Damage{"Truncated",
               [](SqliteDatabaseTest& test, const std::filesystem::path& file) {
                   WriteGameDatabase(test, file);
                   std::string bytes = TempDirectory::ReadFile(file);
                   // The front half still has a good header, but much of the content it refers to
                   // is cut off.
                   TempDirectory::WriteFile(file, bytes.substr(0, bytes.size() / 2));
               }},
        Damage{"SomeoneElsesTables",
               [](SqliteDatabaseTest& test, const std::filesystem::path&) {
                   // A sound SQLite file whose prefs table has the columns name and data instead
                   // of key and value. It shows that being readable by SQLite is not enough.
                   test.WriteWithSqlite("CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00');");
               }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SqliteDatabaseTest, ItsLogFilesMoveAsideWithIt) {
    TempDirectory::WriteFile(File(), Garbage(3000));
    TempDirectory::WriteFile(directory.Path() / "dicesiege.db-wal", "old log " + Garbage(100));
    // Taken before the open, which is expected to move the log away.
    std::string log = TempDirectory::ReadFile(directory.Path() / "dicesiege.db-wal");

    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());

    ASSERT_NE(database, nullptr);
    auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    std::filesystem::path movedLog = moved[0];
    // SQLite finds a log by its database's name, so the pair stays together only if both take the
    // same new name.
    movedLog += "-wal";
    EXPECT_EQ(TempDirectory::ReadFile(movedLog), log);
    EXPECT_EQ(SqlitePreferenceStore(database).GetInt("HeartAmount", 5), 5);
}

TEST_F(SqliteDatabaseTest, AnEarlierMovedAsideFileIsNeverOverwritten) {
    std::vector<std::string> contents = {"first " + Garbage(2000), "second " + Garbage(3000), "third " + Garbage(10)};
    for (const std::string& content : contents) {
        TempDirectory::WriteFile(File(), content);
        // The database returned is closed at the end of this statement, before the next round
        // writes over the fresh file. The opens follow each other quickly, so a new name that
        // repeated an earlier one would lose a file here.
        ASSERT_NE(SqliteDatabase::Open(File()), nullptr);
    }
    std::vector<std::string> kept;
    for (const auto& path : MovedAside()) {
        kept.push_back(TempDirectory::ReadFile(path));
    }
    // Directories are listed in no particular order, so both sides are sorted before they are
    // compared.
    std::sort(kept.begin(), kept.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(kept, contents);
}

TEST_F(SqliteDatabaseTest, ALockedFileIsLeftInPlace) {
    // A rollback-journal file under an exclusive lock, held by another connection for the whole open.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // The transaction is left open, so the exclusive lock lasts until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                                  "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('HeartAmount', 2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Log::ClearCapture();

    // A lock says nothing about the content: the open has to fail without treating the file as
    // damaged.
    EXPECT_EQ(SqliteDatabase::Open(File()), nullptr);

    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(Log::Contains("memory only"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
    ASSERT_NE(database, nullptr);
    // With the lock gone, the file opens with the other connection's row in it, though that
    // connection created no table but prefs.
    EXPECT_EQ(SqlitePreferenceStore(database).GetInt("HeartAmount"), 2);
}

// How the last run left the file.
enum class LeftBy { CLOSING, BEING_KILLED };

// One failure and what must come of it: leftBy prepares the file, call, code and reach set up the
// FaultyDisk, and the rest is what the log line and the run should show.
struct Fault {
    const char* name;
    LeftBy leftBy;
    FaultyDisk::Call call;
    int code;
    FaultyDisk::Reach reach;
    const char* logged;
    // What the run shows of the file it could not open for writing, and what its line says of that.
    Progress seen;
    const char* read;
};

// Prints the case by its name; gtest would otherwise dump the bytes of the struct.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class SqliteDatabaseFaultTest : public SqliteDatabaseTest, public testing::WithParamInterface<Fault> {};

TEST_P(SqliteDatabaseFaultTest, AHealthyFileIsReadButNeverWrittenWhenTheDiskFails) {
    ASSERT_NO_FATAL_FAILURE(WriteProgress());
    if (GetParam().leftBy == LeftBy::BEING_KILLED) {
        ASSERT_NO_FATAL_FAILURE(WriteLaterProgressAndDie());
    }
    // Taken before the fault is in place, with the log still there if the last run was killed.
    std::string saved = Saved();
    Log::ClearCapture();
    {
        // Created after the file is prepared and before the data directory is opened, since from
        // here on it is SQLite's default file layer.
        FaultyDisk disk(GetParam().call, GetParam().code, GetParam().reach);
        Services::OpenDataDirectory(dataDir);
        EXPECT_GT(disk.Hits(), 0) << "the fault was never reached";
        ExpectLeftInPlaceLine(GetParam().logged, GetParam().read);
        EXPECT_EQ(ProgressOfTheRun(), GetParam().seen);
        PlayARound();
        // Closes the connections while disk still exists: their open files point to the tables of
        // calls inside it, which go with it at the end of this block.
        Services::InstallDefaults();
    }
    EXPECT_TRUE(MovedAside().empty());
    // Checked before ProgressInFile, which opens the file for writing and may fold the log into
    // it.
    EXPECT_EQ(Saved(), saved) << "the file, its log and its index must keep every byte";
    // Once the disk works again the progress is all there, the log's included.
    EXPECT_EQ(ProgressInFile(), GetParam().leftBy == LeftBy::BEING_KILLED ? SAVED_THEN_LOGGED : SAVED);
}

constexpr auto EVERY = FaultyDisk::Reach::EVERY_CONNECTION;
// The semicolon matters: it tells this text from the longer one below, where a comma follows
// "read-only".
constexpr const char* READ_WHOLE = "its saved progress was loaded read-only;";
constexpr const char* READ_WITHOUT_LOG = "loaded read-only, without the latest changes in its log";
constexpr const char* NOT_READ = "its saved progress could not be read either";

// What a case sees follows from how much can still be read: file and log give 1 heart and 150
// diamonds, the file without its log 2 and 120, and no reading at all an empty Progress.
// "Input/output error" is the system's text for the EIO that FaultyDisk sets.
INSTANTIATE_TEST_SUITE_P(
    Faults, SqliteDatabaseFaultTest,
    testing::Values(
        // A full disk: the shared memory cannot grow, which a read-only reader never asks of it.
        Fault{"SharedMemoryCannotGrow", LeftBy::BEING_KILLED, FaultyDisk::Call::SHARED_MEMORY, SQLITE_IOERR_SHMSIZE,
              FaultyDisk::Reach::WRITING_CONNECTIONS, "disk I/O error (Input/output error)", SAVED_THEN_LOGGED,
              READ_WHOLE},
        Fault{"ReadFails", LeftBy::BEING_KILLED, FaultyDisk::Call::READ, SQLITE_IOERR_READ, EVERY,
              "disk I/O error (Input/output error)", Progress{}, NOT_READ},
        // Only a reader that takes no locks and opens nothing beside the file gets through, so not the log.
        Fault{"LockFails", LeftBy::BEING_KILLED, FaultyDisk::Call::LOCK, SQLITE_IOERR_LOCK, EVERY,
              "disk I/O error (Input/output error)", SAVED, READ_WITHOUT_LOG},
        // Without a log the file holds everything, and nothing may appear beside it.
        Fault{"WriterCannotLockAfterAClose", LeftBy::CLOSING, FaultyDisk::Call::LOCK, SQLITE_IOERR_LOCK,
              FaultyDisk::Reach::WRITING_CONNECTIONS, "disk I/O error (Input/output error)", SAVED, READ_WHOLE},
        Fault{"LogCannotBeOpened", LeftBy::BEING_KILLED, FaultyDisk::Call::OPEN_LOG, SQLITE_CANTOPEN, EVERY,
              "unable to open database file (Input/output error)", SAVED, READ_WITHOUT_LOG}),
    [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// A data directory built around the temp directory: before goes in front of its path, inside is
// the folder below it.
struct Folder {
    const char* name;
    const char* before;
    const char* inside;
};

void PrintTo(const Folder& folder, std::ostream* out) { *out << folder.name; }

class SqliteDatabaseFolderTest : public SqliteDatabaseTest, public testing::WithParamInterface<Folder> {};

// The read-only reader names the file in a URI, where some characters of a path would mean something else.
TEST_P(SqliteDatabaseFolderTest, TheSavedProgressIsReadWhateverTheFolderIsCalled) {
    // With a temp directory of /tmp/t, the Percent case gives /tmp/t/e%41f and TwoLeadingSlashes
    // gives //tmp/t/x.
    dataDir = GetParam().before + directory.Path().string() + "/" + GetParam().inside;
    ASSERT_TRUE(std::filesystem::create_directories(dataDir));
    ASSERT_NO_FATAL_FAILURE(WriteProgress());
    ASSERT_NO_FATAL_FAILURE(WriteLaterProgressAndDie());
    std::string saved = Saved();
    Log::ClearCapture();
    {
        // A fault that spares read-only connections, so the progress can be seen only if the
        // reader finds the right file by its URI.
        FaultyDisk disk(FaultyDisk::Call::SHARED_MEMORY, SQLITE_IOERR_SHMSIZE, FaultyDisk::Reach::WRITING_CONNECTIONS);
        Services::OpenDataDirectory(dataDir);
        ExpectLeftInPlaceLine("disk I/O error", READ_WHOLE);
        EXPECT_EQ(ProgressOfTheRun(), SAVED_THEN_LOGGED);
        Services::InstallDefaults();
    }
    EXPECT_EQ(Saved(), saved);
}

// In a URI a question mark starts the query, a hash the fragment, %41 stands for the letter A, and
// two leading slashes announce a host name. Left as they are, these paths would lead to another
// file or to none.
INSTANTIATE_TEST_SUITE_P(Folders, SqliteDatabaseFolderTest,
                         testing::Values(Folder{"QuestionMark", "", "a?b"}, Folder{"Hash", "", "c#d"},
                                         Folder{"Percent", "", "e%41f"}, Folder{"Korean", "", "저장 폴더"},
                                         Folder{"TwoLeadingSlashes", "/", "x"}),
                         [](const testing::TestParamInfo<Folder>& info) { return std::string(info.param.name); });

TEST_F(SqliteDatabaseTest, AFullDiskAtStartUpShowsTheSavedProgressAndWritesNothing) {
    // Mounted before the progress is written; a file created earlier would be hidden beneath the
    // mount.
    SmallFileSystem disk(directory.Path());
    if (!disk.WhyNotMounted().empty()) {
        GTEST_SKIP() << "no small file system to fill up: " << disk.WhyNotMounted();
    }
    ASSERT_NO_FATAL_FAILURE(WriteProgress());
    std::string saved = TempDirectory::ReadFile(File());
    // Filled after the database was closed, so the saved file is complete and only the next start
    // finds no room.
    ASSERT_TRUE(disk.Fill());
    Log::ClearCapture();

    Services::OpenDataDirectory(directory.Path());

    ExpectLeftInPlaceLine(std::strerror(ENOSPC), READ_WHOLE);
    EXPECT_EQ(ProgressOfTheRun(), SAVED);
    PlayARound();
    // Closes what the run opened before the file is compared.
    Services::InstallDefaults();
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(TempDirectory::ReadFile(File()), saved);
    disk.Empty();
    // With room again, the file opens for writing and shows none of the values PlayARound set.
    EXPECT_EQ(ProgressInFile(), SAVED);
}

// SQLite opens a file it may not write read-only without a word: in a read-only folder holding the log of a
// killed game every write would fail, one after another. The run takes the same path as on a failing disk.
TEST_F(SqliteDatabaseTest, AReadOnlyFolderWithALeftOverLogIsReadAndTheRunKeptInMemory) {
    SmallFileSystem disk(directory.Path());
    if (!disk.WhyNotMounted().empty()) {
        GTEST_SKIP() << "no file system to make read-only: " << disk.WhyNotMounted();
    }
    ASSERT_NO_FATAL_FAILURE(WriteProgress());
    // Leaves a log with commits, so the run has to read more than the main file from a folder
    // where it can create nothing.
    ASSERT_NO_FATAL_FAILURE(WriteLaterProgressAndDie());
    std::string saved = Saved();
    // Comes after all preparations, since from here on nothing in the folder can be written, the
    // log's index included.
    ASSERT_TRUE(disk.MakeReadOnly()) << std::strerror(errno);
    Log::ClearCapture();

    Services::OpenDataDirectory(directory.Path());

    EXPECT_TRUE(Log::Contains("a read-only file or folder")) << testing::PrintToString(Log::Lines());
    EXPECT_TRUE(Log::Contains("kept in memory only"));
    EXPECT_EQ(ProgressOfTheRun(), SAVED_THEN_LOGGED);
    // Drops the line about the open, so that what is left below comes from the round played.
    Log::ClearCapture();
    PlayARound();
    EXPECT_TRUE(Log::Lines().empty()) << "no write fails: " << testing::PrintToString(Log::Lines());
    Services::InstallDefaults();
    EXPECT_EQ(Saved(), saved);
}

TEST_F(SqliteDatabaseTest, NoPlaceForAFileGivesNothing) {
    // A regular file stands where the data folder should be, so no folder can be made there and no
    // database created.
    TempDirectory::WriteFile(directory.Path() / "not-a-folder", "x");
    Log::ClearCapture();
    EXPECT_EQ(SqliteDatabase::Open(directory.Path() / "not-a-folder" / SqliteDatabase::FILE_NAME), nullptr);
    EXPECT_EQ(Log::Lines().size(), 1u);
    // The file in the way belongs to someone else and must not be replaced by a folder.
    EXPECT_EQ(TempDirectory::ReadFile(directory.Path() / "not-a-folder"), "x");
}

} // namespace
} // namespace engine
