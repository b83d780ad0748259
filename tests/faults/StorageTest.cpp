// The server's disk fills up, or its folder stops taking writes, while the player plays: the game says so plainly,
// the save that was stored before stays whole, and once the disk takes writes again the game goes on and stores what
// was done meanwhile.

#include <sqlite3.h>

#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TransactionManager.h"
#include "platform/services/NativeAlert.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"

namespace driftkin::test {
namespace {

using namespace journey;

/// The error that every write of the server's database files gives; SQLITE_OK lets them through.
std::atomic<int> s_WriteError = SQLITE_OK;

/// A file of the system's own kind of file, whose writes fail while `s_WriteError` says so.
struct FailingFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_vfs* s_RealVfs = nullptr;
sqlite3_io_methods s_Methods{};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<FailingFile*>(file)->real;
}

int failingWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (const int error = s_WriteError.load(); error != SQLITE_OK) return error;
    return realOf(file)->pMethods->xWrite(realOf(file), data, amount, offset);
}

int failingTruncate(sqlite3_file* file, sqlite3_int64 size) {
    if (const int error = s_WriteError.load(); error != SQLITE_OK) return error;
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}

int closeFile(sqlite3_file* file) {
    sqlite3_file* real = realOf(file);
    const int result = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    sqlite3_free(real);
    return result;
}

/// Every other method passes to the real file.
template <auto Method, class... Args>
int forward(sqlite3_file* file, Args... args) {
    return (realOf(file)->pMethods->*Method)(realOf(file), args...);
}

int openFile(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* failing = reinterpret_cast<FailingFile*>(file);
    failing->base.pMethods = nullptr;
    failing->real = static_cast<sqlite3_file*>(sqlite3_malloc(s_RealVfs->szOsFile));
    if (!failing->real) return SQLITE_NOMEM;
    std::memset(failing->real, 0, s_RealVfs->szOsFile);
    const int result = s_RealVfs->xOpen(s_RealVfs, name, failing->real, flags, outFlags);
    if (result != SQLITE_OK) {
        sqlite3_free(failing->real);
        return result;
    }
    if (s_Methods.iVersion == 0) {
        s_Methods = *failing->real->pMethods;
        s_Methods.xClose = &closeFile;
        s_Methods.xRead = &forward<&sqlite3_io_methods::xRead, void*, int, sqlite3_int64>;
        s_Methods.xWrite = &failingWrite;
        s_Methods.xTruncate = &failingTruncate;
        s_Methods.xSync = &forward<&sqlite3_io_methods::xSync, int>;
        s_Methods.xFileSize = &forward<&sqlite3_io_methods::xFileSize, sqlite3_int64*>;
        s_Methods.xLock = &forward<&sqlite3_io_methods::xLock, int>;
        s_Methods.xUnlock = &forward<&sqlite3_io_methods::xUnlock, int>;
        s_Methods.xCheckReservedLock = &forward<&sqlite3_io_methods::xCheckReservedLock, int*>;
        s_Methods.xFileControl = &forward<&sqlite3_io_methods::xFileControl, int, void*>;
        s_Methods.xSectorSize = &forward<&sqlite3_io_methods::xSectorSize>;
        s_Methods.xDeviceCharacteristics = &forward<&sqlite3_io_methods::xDeviceCharacteristics>;
        s_Methods.xShmMap = &forward<&sqlite3_io_methods::xShmMap, int, int, int, void volatile**>;
        s_Methods.xShmLock = &forward<&sqlite3_io_methods::xShmLock, int, int, int>;
        s_Methods.xShmBarrier = [](sqlite3_file* file) { realOf(file)->pMethods->xShmBarrier(realOf(file)); };
        s_Methods.xShmUnmap = &forward<&sqlite3_io_methods::xShmUnmap, int>;
        s_Methods.xFetch = &forward<&sqlite3_io_methods::xFetch, sqlite3_int64, int, void**>;
        s_Methods.xUnfetch = &forward<&sqlite3_io_methods::xUnfetch, sqlite3_int64, void*>;
    }
    failing->base.pMethods = &s_Methods;
    return SQLITE_OK;
}

/// Makes the failing files the default for every database opened after it.
void installFailingFiles() {
    static sqlite3_vfs vfs = [] {
        s_RealVfs = sqlite3_vfs_find(nullptr);
        sqlite3_vfs copy = *s_RealVfs;
        copy.zName = "failing";
        copy.szOsFile = sizeof(FailingFile);
        copy.xOpen = &openFile;
        return copy;
    }();
    sqlite3_vfs_register(&vfs, 1);
}

class Storage : public Journey {
protected:
    void SetUp() override {
        installFailingFiles();
        Journey::SetUp();
    }

    void TearDown() override {
        s_WriteError = SQLITE_OK;
        Journey::TearDown();
    }

    /// Every save row of the player, with its data.
    std::map<std::string, std::string> storedRows() {
        std::map<std::string, std::string> rows;
        onServer([&](server::Context& context) {
            for (const Value& row : context.db.rows("SELECT path, hex(data) AS data FROM save_rows WHERE player_id = ?",
                                                    Globals::playerID)) {
                rows[row["path"].asText()] = row["data"].asText();
            }
        });
        return rows;
    }

    Value storedRoot() {
        Value root;
        onServer([&](server::Context& context) { root = context.saves.record(Globals::playerID); });
        return root;
    }

    /// Runs until the game shows a message from the system, and gives its text.
    static std::string nextAlert() {
        runUntil([] { return NativeAlert::current() && NativeAlert::current()->isShowing(); });
        return NativeAlert::current()->options().message;
    }
};

TEST_F(Storage, AFailingDiskIsReportedAndHarmsNoEarlierSave) {
    const struct {
        const char* name;
        int error;
    } rows[] = {{"a full disk", SQLITE_FULL}, {"a folder that no longer takes writes", SQLITE_IOERR_WRITE}};
    start(Save::afterTutorial());
    const std::string message = LocalizationManager::msg(TransactionManager::kStorageFailedInfoTag);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        runFor(kUploadMillis);
        settle();
        const auto before = storedRows();
        const int lunar = Player::player->getGameVar(Player::GAME_VAR_CURRENCY);

        s_WriteError = row.error;
        Player::player->adjustGameVar(Player::GAME_VAR_CURRENCY, 25, "found on the ground");
        EXPECT_EQ(nextAlert(), message);
        EXPECT_EQ(storedRows(), before);

        // The player presses OK while the disk is still full, and is told again.
        NativeAlert::current()->press(0);
        EXPECT_EQ(nextAlert(), message);
        EXPECT_EQ(storedRows(), before);

        s_WriteError = SQLITE_OK;
        NativeAlert::current()->press(0);
        runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && TransactionManager::isIdle(); });
        runFor(kUploadMillis);
        settle();
        EXPECT_EQ(storedRoot()["currency"].asInt(), lunar + 25);
        EXPECT_EQ(Player::player->getGameVar(Player::GAME_VAR_CURRENCY), lunar + 25);
    }
}

}  // namespace
}  // namespace driftkin::test
