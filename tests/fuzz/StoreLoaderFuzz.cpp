// Any bytes as the save database: it opens, or is moved aside and replaced, or is read without writing; the
// stores then read and write without a crash, and a file moved aside keeps its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/services/Log.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"
#include "tests/fuzz/FuzzFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& entry : fs::directory_iterator(FuzzFolder())) fs::remove_all(entry.path());
    const fs::path file = FuzzFolder() / engine::SqliteDatabase::FILE_NAME;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // a list as the save store keeps it, from the same bytes
    (void)engine::SqliteSaveStore::DecodeList(std::string_view(reinterpret_cast<const char*>(data), size));

    std::optional<engine::StoredValues> saved;
    std::shared_ptr<engine::SqliteDatabase> database = engine::SqliteDatabase::Open(file, &saved);
    if (database) {
        engine::SqlitePreferenceStore preferences(database);
        engine::SqliteSaveStore saves(database);
        (void)preferences.GetInt("HeartAmount", 5);
        (void)preferences.HasKey("RewardTargetTimeStamp");
        (void)saves.LoadInt("diamondAmount");
        (void)saves.LoadList("blockByLevelType2");
        (void)saves.HoldsList("blockByLevelText2");
        preferences.SetInt("HeartAmount", 4);
        saves.SaveList("blockByLevelType2", {"마왕성", ""});
        saves.Flush();
    }
    // a file moved aside as damaged keeps the bytes it had
    for (const fs::directory_entry& entry : fs::directory_iterator(FuzzFolder())) {
        std::string name = entry.path().filename().string();
        // (the log and its index, when SQLite made them beside the file, are moved along with it)
        if (name.rfind(std::string(engine::SqliteDatabase::FILE_NAME) + ".corrupt-", 0) != 0 ||
            name.ends_with("-wal") || name.ends_with("-shm"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (bytes != std::string_view(reinterpret_cast<const char*>(data), size)) std::abort();
    }
    engine::Log::ClearCapture();
    return 0;
}
