/*
 * Puts a ledger in front of the memory stores: each set or delete is noted by key and then passed
 * on, while reads go straight to the store. Install hands both stores to engine::Services and
 * keeps plain pointers to them, through which Mismatches later compares ledger and store. The
 * ledger lives as long as its store, so a new Install starts from an empty one.
 */
#include "tools/bot/CheckedStores.h"

#include "engine/services/Services.h"

namespace {

// One int64_t ledger serves both widths, since an int32_t widens without loss; nullopt marks a key
// that was deleted last.
class CheckedPreferences final : public engine::PreferenceStore {
public:
    bool SetInt(std::string_view key, int32_t value) override {
        // Noted whatever the store answers, so a write it turns down shows up in Check.
        written[std::string(key)] = value;
        return store.SetInt(key, value);
    }
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
        return store.GetInt(key, defaultValue);
    }
    bool SetInt64(std::string_view key, int64_t value) override {
        written[std::string(key)] = value;
        return store.SetInt64(key, value);
    }
    [[nodiscard]] int64_t GetInt64(std::string_view key, int64_t defaultValue) const override {
        return store.GetInt64(key, defaultValue);
    }
    [[nodiscard]] bool HasKey(std::string_view key) const override { return store.HasKey(key); }
    void DeleteKey(std::string_view key) override {
        written[std::string(key)] = std::nullopt;
        store.DeleteKey(key);
    }
    bool Flush() override { return store.Flush(); }
    void Begin() override { store.Begin(); }
    bool Commit() override { return store.Commit(); }
    void Rollback() override { store.Rollback(); }

    void Check(std::vector<std::string>& out) const {
        for (const auto& [key, value] : written) {
            bool held = store.HasKey(key);
            // A key deleted but still held differs in the first test, so *value is read only when
            // there is a value.
            if (held != value.has_value() || (held && store.GetInt64(key, 0) != *value)) out.push_back("pref " + key);
        }
    }

private:
    engine::MemoryPreferenceStore store;
    std::map<std::string, std::optional<int64_t>, std::less<>> written;
};

// The same ledger for saves, where a key holds a number or a list; the variant keeps which of the
// two was written last.
class CheckedSaves final : public engine::SaveStore {
public:
    using Value = std::variant<std::monostate, int32_t, std::vector<std::string>>; // monostate: deleted

    [[nodiscard]] bool Exists(std::string_view key) const override { return store.Exists(key); }
    bool SaveInt(std::string_view key, int32_t value) override {
        written[std::string(key)] = value;
        return store.SaveInt(key, value);
    }
    bool SaveList(std::string_view key, const std::vector<std::string>& values) override {
        written[std::string(key)] = values;
        return store.SaveList(key, values);
    }
    [[nodiscard]] std::optional<int32_t> LoadInt(std::string_view key) const override { return store.LoadInt(key); }
    [[nodiscard]] std::optional<std::vector<std::string>> LoadList(std::string_view key) const override {
        return store.LoadList(key);
    }
    [[nodiscard]] bool HoldsList(std::string_view key) const override { return store.HoldsList(key); }
    void Delete(std::string_view key) override {
        written[std::string(key)] = std::monostate{};
        store.Delete(key);
    }
    bool Flush() override { return store.Flush(); }
    void Begin() override { store.Begin(); }
    bool Commit() override { return store.Commit(); }
    void Rollback() override { store.Rollback(); }

    void Check(std::vector<std::string>& out) const {
        for (const auto& [key, value] : written) {
            bool same = false;
            if (std::holds_alternative<std::monostate>(value)) {
                same = !store.Exists(key);
            } else if (const auto* number = std::get_if<int32_t>(&value)) {
                // The kind must match as well as the value: a key last written as a number must
                // not hold a list. An empty LoadInt compares unequal to any number.
                same = store.Exists(key) && !store.HoldsList(key) && store.LoadInt(key) == *number;
            } else {
                same = store.HoldsList(key) && store.LoadList(key) == std::get<std::vector<std::string>>(value);
            }
            if (!same) out.push_back("save " + key);
        }
    }

private:
    engine::MemorySaveStore store;
    std::map<std::string, Value, std::less<>> written;
};

// Not owners: Services holds the stores. They are compared by address with the store in use before
// anything is read through them.
CheckedPreferences* installedPreferences = nullptr;
CheckedSaves* installedSaves = nullptr;

} // namespace

void CheckedStores::Install() {
    auto preferences = std::make_unique<CheckedPreferences>();
    auto saves = std::make_unique<CheckedSaves>();
    // Taken before the moves below, which leave the unique_ptrs empty.
    installedPreferences = preferences.get();
    installedSaves = saves.get();
    engine::Services::SetPreferences(std::move(preferences));
    engine::Services::SetSaves(std::move(saves));
}

std::vector<std::string> CheckedStores::Mismatches() {
    // Preferences come first, then saves, each in key order. Before the first Install both
    // pointers are null and the list stays empty.
    std::vector<std::string> out;
    // stores installed since by someone else are not ours to check
    if (installedPreferences && &engine::Services::Preferences() == installedPreferences)
        installedPreferences->Check(out);
    if (installedSaves && &engine::Services::Saves() == installedSaves) installedSaves->Check(out);
    return out;
}
