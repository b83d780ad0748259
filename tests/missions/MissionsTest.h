#pragma once

#include <gmock/gmock.h>

#include "engine/events/CustomEvent.h"
#include "game/Debug.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/network/TimeManager.h"
#include "managers/saves/SaveDataManager.h"

namespace driftkin::test {

/// A main player on a fresh save and an empty data file: no content, no server and no game screen. Errors are kept.
class MissionsTest : public testing::Test {
protected:
    static constexpr double kStartTime = 1'700'000'000;

    void SetUp() override {
        Debug::setErrorObserver([errors = m_Errors](const std::string& text) { errors->push_back(text); });
        GlobalDataManager::setGlobalData({});
        TimeManager::init();
        TimeManager::postInit();
        TimeManager::setServerTime(kStartTime);
        SaveDataManager::init();
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
        Player::player->playerID = 7;
    }

    static Player& player() { return *Player::player; }
    static PlayerSaveData& save() { return *Player::player->m_PlayerSaveData; }

    /// Replaces the main player by a new one of that account on a fresh save, which hears what the old one was heard
    /// for.
    static void replacePlayer(std::int64_t playerId) {
        const Ref<Player> old = Player::player;
        old->detach();
        const auto successor = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
        successor->migratePlayerEventHandlers(*old);
        old->cleanup();
        successor->playerID = playerId;
        Player::player = successor;
    }

    static Ref<GameConditionVO> condition(const std::string& type, double count,
                                          GameConditionVO::Comparison comparison = GameConditionVO::kCompareProgress) {
        auto made = make<GameConditionVO>();
        made->m_Type = type;
        made->m_Count = count;
        made->m_ComparisonFunction = comparison;
        return made;
    }

    static void announce(const std::string& type, int id = -1) { player().dispatchEvent(CustomEvent(type, id)); }

    std::vector<std::string> takeErrors() { return std::exchange(*m_Errors, {}); }

private:
    std::shared_ptr<std::vector<std::string>> m_Errors = std::make_shared<std::vector<std::string>>();
};

}  // namespace driftkin::test
