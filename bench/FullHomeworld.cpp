// Makes the save of a full homeworld for the benchmarks: every island bought, every building of the store as often as
// it sells it, and 100 beasts of all kinds housed where they fit. The game is played against the real server, and the
// changes reach it as every save does; then the server's folder and the player's storage are copied to the folder
// named by DRIFTKIN_BENCH_SAVE, which the game then opens with --data-dir as the same returning player.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/tags/TileTag.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/io/Files.h"
#include "support/game/Journey.h"

namespace driftkin::test {
namespace {

namespace fs = std::filesystem;

constexpr int kBeasts = 100;
constexpr int kBeastLevel = 10;
constexpr int kPlentyOfLunar = 50'000'000;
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

std::vector<Ref<MonsterTag>> everySpecies() {
    std::vector<Ref<MonsterTag>> species;
    for (const int rarity : MonsterRarityManager::getAllIds()) {
        const auto some = MonsterManager::getMonstersWithRarity(rarity);
        species.insert(species.end(), some.begin(), some.end());
    }
    if (species.empty()) throw std::runtime_error("the catalogue has no beasts");
    return species;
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

    for (const int id : kExpansions) {
        const Ref<StoreItemVO> island = StoreManager::getItemById(id);
        ASSERT_TRUE(island) << "no island " << id;
        StoreManager::buyExpansion(*island);
        ASSERT_TRUE(Player::player->hasHomeworldExpansion(id)) << "island " << id << " is not bought";
    }
    runFor(2000);
    for (const int id : kBuildings) {
        const Ref<StoreItemVO> item = StoreManager::getItemById(id);
        ASSERT_TRUE(item && !item->m_Rewards.empty()) << "no building " << id;
        const int tileId = item->m_Rewards.front()->getId();
        while (owned(tileId) < item->m_Limit) buyBuilding(id);
    }

    const auto species = everySpecies();
    for (std::size_t next = 0; std::ssize(Player::player->pets) < kBeasts; ++next) {
        Player::player->newPetById(species[next % species.size()]->id, kBeastLevel, "egg");
    }
    BuildingManager::findHomesForWaywardPets();
    runFor(5000);
    ASSERT_EQ(std::ssize(savedBeasts()), kBeasts);
    closeTheWindow();
    stopServer();

    const fs::path save = target;
    fs::remove_all(save);
    copyFolder(serverFolder(), save / "server");
    copyFolder(Files::storageDirectory(), save);
}

}  // namespace
}  // namespace driftkin::test
