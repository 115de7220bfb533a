/*
 * Checks which asset folder wins: the first one given to SetAssetFolders, then the source tree,
 * and only after it the second one given.
 */
#include "scenes/AssetFiles.h"

#include <gtest/gtest.h>

#include "tests/engine/store/TempDirectory.h"

namespace {

class AssetFilesTest : public ::testing::Test {
protected:
    // The folders outlast the test, so they are cleared before the temporary directory goes away.
    void TearDown() override { SetAssetFolders({}, {}); }
    TempDirectory temp;
};

TEST_F(AssetFilesTest, AChosenFolderComesFirstThenTheSourceTree) {
    SetAssetFolders({}, temp.Path());
    std::filesystem::path source = AssetDir();
    EXPECT_TRUE(std::filesystem::exists(source / "lastBlockNormal.svg")) << source;
    EXPECT_NE(source.parent_path(), temp.Path()) << "the source tree's folder before the one beside the program";

    SetAssetFolders(temp.Path(), {});
    EXPECT_EQ(AssetDir(), temp.Path());
    EXPECT_EQ(AssetFile("sounds/x.ogg"), temp.Path() / "sounds/x.ogg");
}

} // namespace
