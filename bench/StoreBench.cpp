/*
 * Times preference writes, reads and list saves through SQLite-backed stores on a real file in a
 * temporary folder. Each benchmark opens its own BenchDatabase, stops with an error if that
 * failed, and builds its store before the timed loop, so opening and clean-up stay out of the
 * figures. The store is declared after the BenchDatabase and is therefore destroyed before it.
 */
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"

namespace {

// A database in a fresh temp folder, removed afterwards. DICESIEGE_BENCH_DIR picks another disk.
class BenchDatabase {
public:
    BenchDatabase() {
        const char* base = std::getenv("DICESIEGE_BENCH_DIR");
        // mkdtemp writes the real folder name over the six X's, so the pattern must be a writable
        // string. On failure database stays null, which the benchmarks check.
        std::string pattern =
            ((base != nullptr ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
             "dicesiege-bench-XXXXXX")
                .string();
        if (mkdtemp(pattern.data()) != nullptr) {
            folder = pattern;
            database = engine::SqliteDatabase::Open(folder / engine::SqliteDatabase::FILE_NAME);
        }
    }
    ~BenchDatabase() {
        // The handle is released before its folder is deleted, and the error_code form keeps a
        // failed removal from throwing out of the destructor.
        database.reset();
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    std::filesystem::path folder;
    std::shared_ptr<engine::SqliteDatabase> database;
};

// What the heart recharge does after every change of the count; the budget is 2 ms.
void BM_PreferenceWriteAndFlush(benchmark::State& state) {
    BenchDatabase bench;
    if (!bench.database) {
        state.SkipWithError("cannot open the database");
        return;
    }
    engine::SqlitePreferenceStore preferences(bench.database);
    int32_t hearts = 0;
    for (auto _ : state) {
        // Runs through 0 to 5 and round again, so consecutive passes store different values.
        preferences.SetInt("HeartAmount", hearts++ % 6);
        benchmark::DoNotOptimize(preferences.Flush());
    }
}
BENCHMARK(BM_PreferenceWriteAndFlush)->Unit(benchmark::kMicrosecond);

// A changing value is written without a Flush, unlike the benchmark above.
void BM_PreferenceWrite(benchmark::State& state) {
    BenchDatabase bench;
    if (!bench.database) {
        state.SkipWithError("cannot open the database");
        return;
    }
    engine::SqlitePreferenceStore preferences(bench.database);
    int32_t value = 0;
    for (auto _ : state) {
        preferences.SetInt("HeartTargetTimeStamp", value++);
    }
}
BENCHMARK(BM_PreferenceWrite)->Unit(benchmark::kMicrosecond);

void BM_PreferenceRead(benchmark::State& state) {
    BenchDatabase bench;
    if (!bench.database) {
        state.SkipWithError("cannot open the database");
        return;
    }
    engine::SqlitePreferenceStore preferences(bench.database);
    preferences.SetInt("HeartAmount", 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(preferences.GetInt("HeartAmount", 5));
    }
}
BENCHMARK(BM_PreferenceRead)->Unit(benchmark::kMicrosecond);

// An 8 x 8 board's land types, as saved when a stage is built fresh.
void BM_SaveBoard(benchmark::State& state) {
    BenchDatabase bench;
    if (!bench.database) {
        state.SkipWithError("cannot open the database");
        return;
    }
    engine::SqliteSaveStore saves(bench.database);
    std::vector<std::string> board(64, "");
    board.back() = "마왕성";
    board[10] = "광산";
    int level = 0;
    for (auto _ : state) {
        // The 200 names come round again, so from pass 201 on a save meets a name used before.
        // Building the name is part of the measured time.
        saves.SaveList("blockByLevelType" + std::to_string(level++ % 200), board);
    }
}
BENCHMARK(BM_SaveBoard)->Unit(benchmark::kMicrosecond);

} // namespace
