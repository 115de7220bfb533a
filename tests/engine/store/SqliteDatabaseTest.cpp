#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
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

class SqliteDatabaseTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }

    [[nodiscard]] std::filesystem::path File() const { return directory.Path() / SqliteDatabase::FILE_NAME; }

    // The moved-aside database files in the directory, without their log files.
    [[nodiscard]] std::vector<std::filesystem::path> MovedAside() const {
        std::vector<std::filesystem::path> found;
        std::string prefix = std::string(SqliteDatabase::FILE_NAME) + ".corrupt-";
        for (const auto& entry : std::filesystem::directory_iterator(directory.Path())) {
            std::string name = entry.path().filename().string();
            if (name.starts_with(prefix) && !name.ends_with("-wal") && !name.ends_with("-shm")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    // A player's progress, written and closed the way the game does it.
    void WriteProgress() const {
        std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
        ASSERT_NE(database, nullptr);
        SqlitePreferenceStore(database).SetInt("HeartAmount", 2);
        SqliteSaveStore(database).SaveInt("diamondAmount", 120);
        SqliteSaveStore(database).SaveList("blockByLevelType3", {"", "광산", "", "마왕성"});
    }
    void ExpectProgress() const {
        std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
        ASSERT_NE(database, nullptr);
        EXPECT_EQ(SqlitePreferenceStore(database).GetInt("HeartAmount", 5), 2);
        EXPECT_EQ(SqliteSaveStore(database).LoadInt("diamondAmount"), 120);
        EXPECT_EQ(SqliteSaveStore(database).LoadList("blockByLevelType3"), (List{"", "광산", "", "마왕성"}));
    }
    // The one line an open that keeps the file where it is logs.
    void ExpectLeftInPlaceLine(std::string_view cause) const {
        auto lines = Log::Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(File().string()), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(cause), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("the file is left as it is"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("kept in memory only"), std::string::npos) << lines[0];
    }

public:
    // Builds a file with the raw library, as another program (or an older game) might have left it.
    void WriteWithSqlite(const std::string& sql) const {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(File().c_str(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
        sqlite3_close(handle);
    }

protected:
    TempDirectory directory;
};

TEST_F(SqliteDatabaseTest, ValuesSurviveClosingAndReopening) {
    {
        auto database = SqliteDatabase::Open(File());
        ASSERT_NE(database, nullptr);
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
    EXPECT_EQ(preferences.GetInt("HeartAmount", 5), 2);
    EXPECT_EQ(preferences.GetInt("LevelStar 3"), 3);
    EXPECT_EQ(saves.LoadList("blockByLevelType3"), (List{"", "광산", "", "마왕성"}));
    EXPECT_EQ(saves.LoadInt("diamondAmount"), 120);
    EXPECT_TRUE(MovedAside().empty());
}

// Runs body in a child process that signals on a pipe when it is ready to be killed, then kills it.
void KillChildWhenReady(const std::function<void(int readyPipe)>& body) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        body(ready[1]);
        for (;;) {
            pause();
        }
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1) << "the child died before it was ready";
    close(ready[0]);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

TEST_F(SqliteDatabaseTest, ACommittedWriteSurvivesTheProcessBeingKilled) {
    ASSERT_NO_FATAL_FAILURE(KillChildWhenReady([&](int readyPipe) {
        std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
        if (!database) {
            _exit(1);
        }
        SqlitePreferenceStore(database).SetInt("HeartAmount", 3);
        SqliteSaveStore(database).SaveList("blockByLevelText2", {"4", "", "9"});
        (void)!write(readyPipe, "k", 1); // no flush, no close: killed right after the writes
    }));
    std::shared_ptr<SqliteDatabase> reopened = SqliteDatabase::Open(File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(SqlitePreferenceStore(reopened).GetInt("HeartAmount", 5), 3);
    EXPECT_EQ(SqliteSaveStore(reopened).LoadList("blockByLevelText2"), (List{"4", "", "9"}));
}

TEST_F(SqliteDatabaseTest, AKillDuringWritesLeavesOneWholeValue) {
    ASSERT_NO_FATAL_FAILURE(KillChildWhenReady([&](int readyPipe) {
        std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
        if (!database) {
            _exit(1);
        }
        SqliteSaveStore saves(database);
        for (int round = 0;; ++round) {
            saves.SaveList("blockByLevelType9", List(400, std::to_string(round)));
            if (round == 20) {
                (void)!write(readyPipe, "k", 1); // keeps writing while the parent kills it
            }
        }
    }));
    std::shared_ptr<SqliteDatabase> reopened = SqliteDatabase::Open(File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(MovedAside().empty()) << "the file must still pass its check";
    auto list = SqliteSaveStore(reopened).LoadList("blockByLevelType9");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 400u);
    EXPECT_EQ(std::count(list->begin(), list->end(), list->front()), 400) << "entries of two saves mixed";
    EXPECT_GE(std::stoi(list->front()), 20);
}

TEST_F(SqliteDatabaseTest, FlushedValuesAreInTheMainFileWithoutItsLog) {
    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
    ASSERT_NE(database, nullptr);
    SqlitePreferenceStore preferences(database);
    preferences.SetInt("HeartAmount", 1);
    ASSERT_TRUE(preferences.Flush());

    // A copy of the main file alone is what a power cut that lost the log would leave.
    TempDirectory other;
    std::filesystem::copy_file(File(), other.Path() / SqliteDatabase::FILE_NAME);
    std::shared_ptr<SqliteDatabase> copy = SqliteDatabase::Open(other.Path() / SqliteDatabase::FILE_NAME);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(SqlitePreferenceStore(copy).GetInt("HeartAmount", 5), 1);
}

struct Damage {
    const char* name;
    std::function<void(SqliteDatabaseTest&, const std::filesystem::path&)> apply;
};

class SqliteDatabaseDamageTest : public SqliteDatabaseTest, public testing::WithParamInterface<Damage> {};

TEST_P(SqliteDatabaseDamageTest, UnreadableFileIsMovedAsideAndTheGameStartsFresh) {
    GetParam().apply(*this, File());
    std::string original = TempDirectory::ReadFile(File());
    Log::ClearCapture();

    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());

    ASSERT_NE(database, nullptr);
    auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(TempDirectory::ReadFile(moved[0]), original) << "the old file must keep every byte";
    auto lines = Log::Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find('\n'), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(File().string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(moved[0].string()), std::string::npos) << lines[0];

    SqlitePreferenceStore preferences(database);
    SqliteSaveStore saves(database);
    EXPECT_EQ(preferences.GetInt("HeartAmount", 5), 5);
    EXPECT_FALSE(saves.Exists("diamondAmount"));
    preferences.SetInt("HeartAmount", 4);
    database.reset();
    std::shared_ptr<SqliteDatabase> reopened = SqliteDatabase::Open(File());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(SqlitePreferenceStore(reopened).GetInt("HeartAmount", 5), 4);
    EXPECT_EQ(MovedAside().size(), 1u);
}

std::string Garbage(size_t size) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i) {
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
        saves.SaveList("blockByLevelType" + std::to_string(level), List(64, "광산" + std::to_string(level)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damages, SqliteDatabaseDamageTest,
    testing::Values(
        Damage{"NotADatabase",
               [](SqliteDatabaseTest&, const std::filesystem::path& file) {
                   TempDirectory::WriteFile(file, "saved by hand: hearts=5\n" + Garbage(5000));
               }},
        Damage{"DamagedPages",
               [](SqliteDatabaseTest& test, const std::filesystem::path& file) {
                   WriteGameDatabase(test, file);
                   std::string bytes = TempDirectory::ReadFile(file);
                   ASSERT_GT(bytes.size(), 4096u * 6);
                   bytes.replace(4096, 4096 * 4, Garbage(4096 * 4));
                   TempDirectory::WriteFile(file, bytes);
               }},
        Damage{"Truncated",
               [](SqliteDatabaseTest& test, const std::filesystem::path& file) {
                   WriteGameDatabase(test, file);
                   std::string bytes = TempDirectory::ReadFile(file);
                   TempDirectory::WriteFile(file, bytes.substr(0, bytes.size() / 2));
               }},
        Damage{"SomeoneElsesTables",
               [](SqliteDatabaseTest& test, const std::filesystem::path&) {
                   test.WriteWithSqlite("CREATE TABLE prefs (name TEXT, data BLOB); INSERT INTO prefs VALUES ('a', x'00');");
               }}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SqliteDatabaseTest, ItsLogFilesMoveAsideWithIt) {
    TempDirectory::WriteFile(File(), Garbage(3000));
    TempDirectory::WriteFile(directory.Path() / "dicesiege.db-wal", "old log " + Garbage(100));
    std::string log = TempDirectory::ReadFile(directory.Path() / "dicesiege.db-wal");

    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());

    ASSERT_NE(database, nullptr);
    auto moved = MovedAside();
    ASSERT_EQ(moved.size(), 1u);
    std::filesystem::path movedLog = moved[0];
    movedLog += "-wal";
    EXPECT_EQ(TempDirectory::ReadFile(movedLog), log);
    EXPECT_EQ(SqlitePreferenceStore(database).GetInt("HeartAmount", 5), 5);
}

TEST_F(SqliteDatabaseTest, AnEarlierMovedAsideFileIsNeverOverwritten) {
    std::vector<std::string> contents = {"first " + Garbage(2000), "second " + Garbage(3000), "third " + Garbage(10)};
    for (const std::string& content : contents) {
        TempDirectory::WriteFile(File(), content);
        ASSERT_NE(SqliteDatabase::Open(File()), nullptr);
    }
    std::vector<std::string> kept;
    for (const auto& path : MovedAside()) {
        kept.push_back(TempDirectory::ReadFile(path));
    }
    std::sort(kept.begin(), kept.end());
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(kept, contents);
}

TEST_F(SqliteDatabaseTest, ALockedFileIsLeftInPlace) {
    // A rollback-journal file under an exclusive lock, held by another connection for the whole open.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
                                  "BEGIN EXCLUSIVE; INSERT INTO prefs VALUES ('HeartAmount', 2);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Log::ClearCapture();

    EXPECT_EQ(SqliteDatabase::Open(File()), nullptr);

    EXPECT_TRUE(MovedAside().empty());
    EXPECT_TRUE(Log::Contains("memory only"));
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(File());
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(SqlitePreferenceStore(database).GetInt("HeartAmount"), 2);
}

struct Fault {
    const char* name;
    FaultyDisk::Call call;
    int code;
    const char* logged;
};

void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.name; }

class SqliteDatabaseFaultTest : public SqliteDatabaseTest, public testing::WithParamInterface<Fault> {};

TEST_P(SqliteDatabaseFaultTest, AHealthyFileStaysWhereItIsWhenTheDiskFails) {
    ASSERT_NO_FATAL_FAILURE(WriteProgress());
    std::string original = TempDirectory::ReadFile(File());
    Log::ClearCapture();
    {
        FaultyDisk disk(GetParam().call, GetParam().code);
        EXPECT_EQ(SqliteDatabase::Open(File()), nullptr);
        EXPECT_GT(disk.Hits(), 0) << "the fault was never reached";
    }
    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(TempDirectory::ReadFile(File()), original) << "the file must keep every byte";
    ExpectLeftInPlaceLine(GetParam().logged);
    // Once the disk works again the progress is all there.
    ExpectProgress();
}

INSTANTIATE_TEST_SUITE_P(Faults, SqliteDatabaseFaultTest,
                         testing::Values(Fault{"SharedMemoryCannotGrow", FaultyDisk::Call::SHARED_MEMORY,
                                               SQLITE_IOERR_SHMSIZE, "disk I/O error (Input/output error)"},
                                         Fault{"ReadFails", FaultyDisk::Call::READ, SQLITE_IOERR_READ,
                                               "disk I/O error (Input/output error)"},
                                         Fault{"LockFails", FaultyDisk::Call::LOCK, SQLITE_IOERR_LOCK,
                                               "disk I/O error (Input/output error)"},
                                         Fault{"LogCannotBeOpened", FaultyDisk::Call::OPEN_LOG, SQLITE_CANTOPEN,
                                               "unable to open database file (Input/output error)"}),
                         [](const testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST_F(SqliteDatabaseTest, AFullDiskAtStartUpLeavesTheFileWhereItIs) {
    SmallFileSystem disk(directory.Path());
    if (!disk.WhyNotMounted().empty()) {
        GTEST_SKIP() << "no small file system to fill up: " << disk.WhyNotMounted();
    }
    ASSERT_NO_FATAL_FAILURE(WriteProgress());
    std::string original = TempDirectory::ReadFile(File());
    ASSERT_TRUE(disk.Fill());
    Log::ClearCapture();

    EXPECT_EQ(SqliteDatabase::Open(File()), nullptr);

    EXPECT_TRUE(MovedAside().empty());
    EXPECT_EQ(TempDirectory::ReadFile(File()), original);
    ExpectLeftInPlaceLine(std::strerror(ENOSPC));
    disk.Empty();
    ExpectProgress();
}

TEST_F(SqliteDatabaseTest, NoPlaceForAFileGivesNothing) {
    TempDirectory::WriteFile(directory.Path() / "not-a-folder", "x");
    Log::ClearCapture();
    EXPECT_EQ(SqliteDatabase::Open(directory.Path() / "not-a-folder" / SqliteDatabase::FILE_NAME), nullptr);
    EXPECT_EQ(Log::Lines().size(), 1u);
    EXPECT_EQ(TempDirectory::ReadFile(directory.Path() / "not-a-folder"), "x");
}

} // namespace
} // namespace engine
