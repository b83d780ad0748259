/*
 * Constructing a DataFolderLock creates its folder and holds it until the object is destroyed, so
 * the test nests locks in one scope and takes the folder again after it.
 */
#include "app/DataFolderLock.h"
#include "app/LaunchOptions.h"
#include "support/TempFolder.h"

namespace driftkin {
namespace {

TEST(DataFolderLock, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstEnds) {
    const test::TempFolder folder;
    const std::filesystem::path data = folder.path() / "player";
    {
        const DataFolderLock first(data);
        EXPECT_TRUE(std::filesystem::is_directory(data));
        try {
            const DataFolderLock second(data);
            ADD_FAILURE() << "two games hold one folder";
        } catch (const LaunchError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("Another game is already running"));
        }
        // A sibling folder can be locked while `first` still holds its own.
        const DataFolderLock elsewhere(folder.path() / "other");
    }
    EXPECT_NO_THROW(DataFolderLock again(data));
}

}  // namespace
}  // namespace driftkin
