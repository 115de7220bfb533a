/*
 * Checks how the data folder is chosen, created and refused. Each test works inside a temporary
 * root, and XDG_DATA_HOME and HOME are set through a scoped guard, because the environment belongs
 * to the whole process and would otherwise leak into later tests. The default services are
 * installed before each test, so that the failure test can count the log lines it caused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "platform/posix/DataDirectory.h"
#include "tests/engine/store/TempDirectory.h"

namespace platform {
namespace {

using engine::Log;
using engine::Services;

// Sets or unsets an environment variable for one test and puts it back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name(name) {
        // The old value is copied before Apply, since getenv points into the environment, which
        // setenv may overwrite; an unset variable leaves previous empty, so the destructor unsets
        // it again.
        if (const char* old = std::getenv(name)) {
            previous = old;
        }
        Apply(value);
    }
    ~ScopedEnvironment() { Apply(previous); }

private:
    void Apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    // Kept as a bare pointer and used again in the destructor, so it must outlive the guard; the
    // string literals passed here do.
    const char* name;
    std::optional<std::string> previous;
};

class DataDirectoryTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }

    TempDirectory root;
};

TEST_F(DataDirectoryTest, ChoosesByPrecedenceAndCreatesTheFolder) {
    struct Case {
        const char* name;
        std::string option;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected; // relative to root
    };
    std::string r = root.Path().string();
    const Case cases[] = {
        {"option wins", r + "/given/deep", r + "/xdg", r + "/home", "given/deep"},
        {"then XDG_DATA_HOME", "", r + "/xdg", r + "/home", "xdg/dicesiege"},
        {"relative XDG_DATA_HOME is ignored", "", "relative/xdg", r + "/home", "home/.local/share/dicesiege"},
        {"empty XDG_DATA_HOME is ignored", "", "", r + "/home", "home/.local/share/dicesiege"},
        {"then HOME", "", std::nullopt, r + "/home2", "home2/.local/share/dicesiege"},
    };
    for (const Case& c : cases) {
        // Both guards end with each pass, so the next case starts from the real environment, not
        // from the last case's.
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment home("HOME", c.home);
        std::filesystem::path resolved = DataDirectory::Resolve(c.option);
        EXPECT_EQ(resolved, root.Path() / c.expected) << c.name;
        EXPECT_TRUE(std::filesystem::is_directory(resolved)) << c.name;
    }
}

TEST_F(DataDirectoryTest, AnExistingFolderKeepsItsFiles) {
    std::filesystem::path folder = root.Path() / "data";
    std::filesystem::create_directories(folder);
    TempDirectory::WriteFile(folder / "dicesiege.db", "kept");
    EXPECT_EQ(DataDirectory::Resolve(folder.string()), folder);
    EXPECT_EQ(TempDirectory::ReadFile(folder / "dicesiege.db"), "kept");
}

TEST_F(DataDirectoryTest, FailuresGiveAnEmptyPathAndALogLine) {
    TempDirectory::WriteFile(root.Path() / "file", "x");
    EXPECT_TRUE(DataDirectory::Resolve((root.Path() / "file").string()).empty());
    EXPECT_TRUE(DataDirectory::Resolve((root.Path() / "file" / "below").string()).empty());
    {
        ScopedEnvironment xdg("XDG_DATA_HOME", std::nullopt);
        ScopedEnvironment home("HOME", std::nullopt);
        EXPECT_TRUE(DataDirectory::Resolve("").empty());
    }
    // One line for each of the three refusals: a file in place of the folder, a folder below a
    // file, and no option with both variables unset.
    EXPECT_EQ(Log::Lines().size(), 3u);
}

} // namespace
} // namespace platform
