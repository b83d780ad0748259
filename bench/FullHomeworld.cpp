// Makes the save of a full homeworld for the benchmarks: every island bought, every building of the store as often as
// it sells it, and 100 beasts of all kinds housed where they fit. The space ship is upgraded as far as the dearest
// purchase needs, and its store of lunar is filled before each one. The game is played against the real server, and the
// changes reach it as every save does; then the server's folder and the player's storage are copied to the folder
// named by DRIFTKIN_BENCH_SAVE, which the game then opens with --data-dir as the same returning player.

#include "Beasts.h"
#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TileTag.h"
#include "engine/vo/CostVO.h"
#include "game/player/Player.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/io/Files.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

namespace fs = std::filesystem;

constexpr int kBeasts = 100;
constexpr int kPlentyOfLunar = 1'000'000;
constexpr int kPlentyOfStargems = 100'000;
/// The islands of the home level.
constexpr std::array kExpansions{701, 702, 703, 704, 705};
/// The store's buildings tab, cheapest first.
constexpr std::array kBuildings{24, 9, 40, 47, 44, 42, 43, 41, 48, 46, 45};

int owned(int tileId) {
    const auto buildings = Player::player->getBuildingTiles();
    return static_cast<int>(std::ranges::count_if(
        buildings, [tileId](const auto& tile) { return tile->tag() && tile->tag()->id == tileId; }));
}

/// Upgrades the space ship, which holds the lunar, until it holds the price, and fills it. False when the ship cannot
/// be made to hold that much: its last upgrade is reached, or the next costs more than it holds.
bool makeRoomFor(Journey& journey, int price) {
    while (Player::player->getMaxCurrency() < price) {
        const auto ships = Player::player->getBuildingTiles(BuildingManager::kBuildingTypeSpaceShip);
        if (ships.empty()) throw std::runtime_error("the player has no space ship");
        Player::player->setCurrency(Player::player->getMaxCurrency());
        const int before = Player::player->getMaxCurrency();
        try {
            journey.upgradeBuilding(*ships.front());
        } catch (const std::runtime_error& refusal) {
            fmt::print(stderr, "The space ship holds at most {} lunar: {}\n", before, refusal.what());
            Journey::dismissDialogs();
            return false;
        }
        if (Player::player->getMaxCurrency() <= before) return false;
    }
    Player::player->setCurrency(Player::player->getMaxCurrency());
    return true;
}

void copyFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

class FullHomeworld : public Journey {};

TEST_F(FullHomeworld, IsMadeThroughTheGame) {
    const char* target = std::getenv("DRIFTKIN_BENCH_SAVE");
    ASSERT_TRUE(target && *target) << "DRIFTKIN_BENCH_SAVE names no folder";
    start(Save::afterTutorial().withLunar(kPlentyOfLunar).withStargems(kPlentyOfStargems));
    bench::addBeastsUntil(kBeasts);
    ASSERT_EQ(std::ssize(savedBeasts()), kBeasts);

    int islands = 0;
    for (const int id : kExpansions) {
        const Ref<StoreItemVO> island = StoreManager::getItemById(id);
        ASSERT_TRUE(island) << "no island " << id;
        if (!makeRoomFor(*this, static_cast<int>(island->getCosts().front()->value))) {
            fmt::print(stderr, "Island {} is not bought: the player cannot hold its price\n", id);
            continue;
        }
        StoreManager::buyExpansion(*island);
        ASSERT_TRUE(Player::player->hasHomeworldExpansion(id)) << "island " << id << " is not bought";
        ++islands;
    }
    runFor(2000);
    for (const int id : kBuildings) {
        const Ref<StoreItemVO> item = StoreManager::getItemById(id);
        ASSERT_TRUE(item && !item->m_Rewards.empty()) << "no building " << id;
        const int tileId = item->m_Rewards.front()->getId();
        // A dialog that a purchase brings (a building's greeting, a mission completed) can stand in front of the
        // store when the next one begins; it is sent away and the purchase tried once more.
        for (int refused = 0; owned(tileId) < item->m_Limit && refused < 2;) {
            ASSERT_TRUE(makeRoomFor(*this, static_cast<int>(item->getCosts().front()->value))) << "building " << id;
            dismissDialogs();
            try {
                buyBuilding(id);
                dismissDialogs();
            } catch (const std::runtime_error& refusal) {
                fmt::print(stderr, "Building {} is not bought: {}\n", id, refusal.what());
                dismissDialogs();
                ++refused;
            }
        }
        fmt::print("building {} (tile {}): {} of {}\n", id, tileId, owned(tileId), item->m_Limit);
    }

    BuildingManager::findHomesForWaywardPets();
    runFor(5000);
    dismissDialogs();
    fmt::print("{} of {} islands, {} buildings, {} beasts\n", islands, kExpansions.size(),
               Player::player->getBuildingTiles().size(), Player::player->pets.size());
    closeTheWindow();
    stopServer();

    const fs::path save = target;
    fs::remove_all(save);
    copyFolder(serverFolder(), save / "server");
    copyFolder(Files::storageDirectory(), save);
}

}  // namespace
}  // namespace driftkin::test
