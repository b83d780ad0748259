#pragma once

#include <gmock/gmock.h>

#include "generated/io2/PlayerSaveData.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/saves/SaveUpgrades.h"

namespace driftkin {

/// A fresh tree of save records for player 7.
class SaveTest : public testing::Test {
protected:
    static constexpr int kPlayerId = 7;

    void SetUp() override {
        SaveDataManager::init();
        registerSaveUpgrades();
        save = make<PlayerSaveData>("7");
    }

    /// The entries of an upload that the server confirms at once.
    static ValueList upload() {
        ValueList entries = SaveDataManager::writeChanges();
        SaveDataManager::onIo2SaveComplete({});
        return entries;
    }

    /// The data of an upload that must hold exactly one entry.
    static Value uploadOne() {
        const Value entries = upload();
        EXPECT_EQ(entries.size(), 1U);
        return entries[0]["data"];
    }

    /// Such as "update 7/planetPos", for each entry.
    static std::vector<std::string> summaryOf(const ValueList& entries) {
        std::vector<std::string> lines;
        for (const Value& entry : entries) {
            lines.push_back(entry["type"].asText() + " " + entry["saveObjectFieldSpecification"].asText());
        }
        return lines;
    }

    Ref<PlayerSaveData> save;
};

}  // namespace driftkin
