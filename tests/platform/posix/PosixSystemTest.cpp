/*
 * Checks what callers may count on from a system: appends, renames that refuse to overwrite,
 * environment look-ups and the program's own path. The append and rename tests run once for each
 * implementation, built by the factory in the parameter; the remaining tests cover where the two
 * differ, as the standard system gives no environment value and no program path.
 */
#include "platform/posix/PosixSystem.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <functional>

#include "engine/services/StandardSystem.h"
#include "tests/engine/store/TempDirectory.h"

namespace platform {
namespace {

struct Kind {
    const char* name;
    std::function<std::unique_ptr<engine::System>()> make;
};

// Found by the test framework through the parameter's namespace; it prints the name in place of
// the bytes of the struct.
void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// The store and the log count on the same from every system; the standard one is the web's and the fallback.
class SystemTest : public testing::TestWithParam<Kind> {
protected:
    // The parameter is already set when members are initialised, so each test gets a fresh system
    // of its kind.
    std::unique_ptr<engine::System> system = GetParam().make();
    TempDirectory directory;
};

TEST_P(SystemTest, AppendsLandAtTheEndOfWhatIsThere) {
    std::filesystem::path file = directory.Path() / "log.txt";
    TempDirectory::WriteFile(file, "kept\n");
    std::string error;
    {
        auto first = system->OpenAppend(file, error);
        ASSERT_NE(first, nullptr) << error;
        // Two files open on one path at once: the second must write after the first's line, not
        // from the end it saw when it was opened.
        auto second = system->OpenAppend(file, error);
        ASSERT_NE(second, nullptr) << error;
        EXPECT_TRUE(first->Append("one\n", error));
        EXPECT_TRUE(second->Append("two\n", error));
        // Read while both are still open, so nothing may wait in a buffer for the close.
        EXPECT_EQ(TempDirectory::ReadFile(file), "kept\none\ntwo\n") << "in the file at once, in order";
    }
    EXPECT_EQ(system->OpenAppend(directory.Path() / "missing" / "log.txt", error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST_P(SystemTest, ARenameNeverReplacesAFile) {
    std::filesystem::path from = directory.Path() / "a", to = directory.Path() / "b";
    TempDirectory::WriteFile(from, "moved");
    TempDirectory::WriteFile(to, "there first");
    // The refusal is an errno value, and both files must be left as they were.
    EXPECT_EQ(system->RenameNoReplace(from, to), EEXIST);
    EXPECT_EQ(TempDirectory::ReadFile(from), "moved");
    EXPECT_EQ(TempDirectory::ReadFile(to), "there first");

    std::filesystem::path free = directory.Path() / "c";
    EXPECT_EQ(system->RenameNoReplace(from, free), 0);
    EXPECT_FALSE(std::filesystem::exists(from));
    EXPECT_EQ(TempDirectory::ReadFile(free), "moved");
    EXPECT_NE(system->RenameNoReplace(directory.Path() / "gone", directory.Path() / "d"), 0);
    system->SyncDirectory(directory.Path());
}

INSTANTIATE_TEST_SUITE_P(Systems, SystemTest,
                         testing::Values(Kind{"Posix", [] { return std::make_unique<PosixSystem>(); }},
                                         Kind{"Standard", [] { return std::make_unique<engine::StandardSystem>(); }}),
                         [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

TEST(PosixSystemTest, TheEnvironmentOverridesOnlyWithAValue) {
    PosixSystem system;
    setenv("DICESIEGE_SYSTEM_TEST", "7", 1);
    EXPECT_EQ(system.Environment("DICESIEGE_SYSTEM_TEST"), "7");
    setenv("DICESIEGE_SYSTEM_TEST", "", 1);
    EXPECT_EQ(system.Environment("DICESIEGE_SYSTEM_TEST"), std::nullopt) << "empty counts as unset";
    unsetenv("DICESIEGE_SYSTEM_TEST");
    EXPECT_EQ(system.Environment("DICESIEGE_SYSTEM_TEST"), std::nullopt);
    EXPECT_EQ(engine::StandardSystem().Environment("HOME"), std::nullopt) << "no environment without a platform";
}

TEST(PosixSystemTest, TheProgramFileIsTheRunningProgram) {
    std::filesystem::path program = PosixSystem().ProgramFile();
    EXPECT_TRUE(program.is_absolute()) << program;
    // The test binary's own name, so renaming that program means changing this line.
    EXPECT_EQ(program.filename(), "dicesiege_tests");
    EXPECT_TRUE(engine::StandardSystem().ProgramFile().empty());
}

} // namespace
} // namespace platform
