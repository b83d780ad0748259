// The pages that commits leave in the database's log are copied into the database file by a thread of the server's
// own, rather than by the commit that holds the server's lock, and the log then starts again from its beginning.

#include <gmock/gmock.h>

#include <fstream>
#include <thread>

#include "server/core/Checkpointer.h"
#include "server/core/Database.h"
#include "support/TempFolder.h"

namespace driftkin::server {
namespace {

using namespace std::chrono_literals;

/// The salts in the header of the log, which change each time that the log starts again.
std::string logSalts(const std::filesystem::path& log) {
    constexpr std::streamoff kSaltsAt = 16;
    constexpr std::size_t kSaltsSize = 8;
    std::ifstream file(log, std::ios::binary);
    std::string salts(kSaltsSize, '\0');
    file.seekg(kSaltsAt);
    file.read(salts.data(), kSaltsSize);
    return salts;
}

TEST(Checkpoints, TheLogIsCopiedWhileCommitsGoOnAndThenStartsAgain) {
    const test::TempFolder folder;
    const std::filesystem::path file = folder.path() / "test.sqlite";
    Database db(file);
    db.run("CREATE TABLE rows (id INTEGER PRIMARY KEY, data BLOB)");
    const Bytes page(4000, 7);
    int rows = 0;
    // Each commit writes a page or two, so that the log passes the length at which it is copied.
    for (; rows < 2 * Checkpointer::kFramesToCopy; ++rows) db.run("INSERT INTO rows (data) VALUES (?)", page);
    const std::string salts = logSalts(folder.path() / "test.sqlite-wal");
    ASSERT_EQ(salts.size(), 8U);

    // Far fewer pages than the length at which a commit would copy them itself.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (logSalts(folder.path() / "test.sqlite-wal") == salts && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
        db.run("INSERT INTO rows (data) VALUES (?)", page);
        ++rows;
    }
    EXPECT_NE(logSalts(folder.path() / "test.sqlite-wal"), salts) << "the log never started again";
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM rows").asInt(), rows);
}

}  // namespace
}  // namespace driftkin::server
