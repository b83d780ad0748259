#pragma once

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "platform/core/RunLoop.h"
#include "server/core/GameData.h"
#include "support/game/ContentFolder.h"
#include "support/game/RulesTest.h"

namespace driftkin::test {

/// A player with a habitat and the real content, and the helpers that the breeding screens' tests share.
class BreedingTest : public RulesTest {
protected:
    using BM = BuildingManager;
    static constexpr int kFrameMillis = 33;

    void SetUp() override {
        RulesTest::SetUp();
        habitat = addBuilding(BM::kBuildingTypeHabitat);
        cacheBeastPictures();
    }

    void TearDown() override {
        for (const std::string& path : m_Cached) ClipAssetManager::removeFromCache(path);
        RulesTest::TearDown();
    }

    /// The beasts' portraits and pictures, as the loader would bring them from the packed content.
    void cacheBeastPictures() {
        const server::GameData content(packedContentFolder());
        for (const auto& species : MonsterManager::tagsArray) {
            for (int stage = 0; stage < static_cast<int>(species->m_Evos.size()); ++stage) {
                for (const std::string& path :
                     {species->getHudFilenamePortrait(stage), species->getHudFilenameFullBody(stage)}) {
                    const auto bytes = path.empty() ? std::nullopt : content.asset(path);
                    if (!bytes) continue;
                    ClipAssetManager::insertIntoCache(path, *bytes);
                    m_Cached.push_back(path);
                }
            }
        }
    }

    /// Runs frames, and the picture loader with them, so that pictures arrive.
    void settle(int count) {
        for (int i = 0; i < count; ++i) {
            do {
                RunLoop::turn();
            } while (RunLoop::busy());
            ClipAssetManager::update(kFrameMillis);
            frames();
        }
    }

    /// A beast of that species living in the habitat; the first species unless one is given.
    Ref<Pet> housedPet(int level = 1, std::optional<int> speciesId = {}) {
        const auto pet = addPet(level, speciesId);
        if (BM::scheduleAppointment(*habitat, BM::kAppointmentTypeFarm, BM::kAppointmentSlotIdle,
                                    {.petIndex = pet->getIndex()}) != BM::kAppointmentErrorNone) {
            ADD_FAILURE() << "the habitat is full";
        }
        return pet;
    }

    /// The first species of the catalogue of that rarity order.
    static Ref<MonsterTag> speciesOfOrder(int order) {
        for (const auto& tag : MonsterManager::tagsArray) {
            if (MonsterRarityManager::getRarityOrder(tag->rarityId) == order) return tag;
        }
        return nullptr;
    }

    Ref<Tile> habitat;
    std::vector<std::string> m_Cached;
};

/// A breeder beside the habitat, and two beasts living there to breed.
class BreederTest : public BreedingTest {
protected:
    void SetUp() override {
        BreedingTest::SetUp();
        breeder = addBuilding(BM::kBuildingTypeBreeding);
        parentOne = housedPet();
        parentTwo = housedPet();
    }

    Ref<Tile> breeder;
    Ref<Pet> parentOne;
    Ref<Pet> parentTwo;
};

}  // namespace driftkin::test
