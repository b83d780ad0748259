#include "game/player/Player.h"
#include "generated/io2/IapSaveData.h"
#include "managers/saves/SaveTreeLoader.h"
#include "platform/codec/Amf3.h"
#include "saves/SaveTest.h"
#include "wire/Crc.h"
#include "wire/FastBase64.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

std::string hashOf(const std::string& path) {
    return std::to_string(Crc::crc(path));
}

std::string oldHashOf(const std::string& path) {
    return std::to_string(Crc::oldCrc(path));
}

ValueMap row(const std::string& path, const Value& object, const Value& classNameHash = nullptr) {
    return {{"fieldSpecName", path},
            {"fieldSpecNameHash", hashOf(path)},
            {"data", FastBase64::encode(amf3::encode(object))},
            {"version", 1003},
            {"appVersion", 0},
            {"classNameHash", classNameHash}};
}

ValueMap elementRow(const std::string& arrayPath, const std::string& name, const char* className,
                    ValueMap fields = {}) {
    fields.set("vezObjectParent", hashOf(arrayPath));
    return row(arrayPath + "/" + name, fields, std::to_string(Crc::crc(className)));
}

class Loading : public SaveTest {
protected:
    /// The paths of the rows that fit nowhere.
    static std::vector<std::string> load(const ValueList& rows, int playerId = kPlayerId) {
        std::vector<std::string> paths;
        for (const StoredRow& open : SaveTreeLoader::load(playerId, rows)) paths.push_back(open.path);
        return paths;
    }
};

TEST_F(Loading, AnUploadedTreeComesBackEvenWithChildrenFirst) {
    save->setFuelSts(4000000000);
    save->m_IapSaveData->m_FinalizedTransactions.push("order-1");
    save->m_Pets.add()->m_EvolutionSkillOptions.set(1, "b");
    const Ref<AppointmentSaveData> job = save->m_BuildingTable.add()->m_AppointmentDatas.add();
    job->setDuration(0.5);
    job->m_EggData->setMonsterId(31);

    ValueList rows;
    for (const Value& entry : upload()) {
        const std::string path = entry["saveObjectFieldSpecification"].asText();
        rows.insert(rows.begin(), row(path, entry["data"], entry["classNameHash"]));
    }
    save->unregister();
    save = make<PlayerSaveData>("7");
    int completions = 0;
    SaveDataManager::onIo2LoadComplete([&] { ++completions; }, listOf(ValueMap(), rows, kPlayerId));

    EXPECT_EQ(completions, 1);
    EXPECT_EQ(save->getFuelSts(), 4000000000);
    EXPECT_THAT(save->m_IapSaveData->m_FinalizedTransactions.values(), ElementsAre("order-1"));
    EXPECT_THAT(save->m_Pets[0]->m_EvolutionSkillOptions.values(), ElementsAre("", "b", ""));
    const Ref<AppointmentSaveData> loaded = save->m_BuildingTable[0]->m_AppointmentDatas[0];
    EXPECT_EQ(loaded->getDuration(), 0.5);
    EXPECT_EQ(loaded->m_EggData->getMonsterId(), 31);
    EXPECT_THAT(upload(), IsEmpty());

    loaded->m_EggData->setLootId(2);
    EXPECT_THAT(summaryOf(upload()), ElementsAre("update " + job->m_EggData->getFieldSpecification()));
}

TEST_F(Loading, StoredValuesTakeTheTypesOfTheirFields) {
    EXPECT_THAT(load(listOf(row("7", ValueMap{{"version", "3"},
                                              {"level", 2.7},
                                              {"fuelUpgrade", -1},
                                              {"shieldEndTime", "1767614400"},
                                              {"party", listOf(1, 2, 3, 4, 5, 6, 7)},
                                              {"removedTileLuids", listOf("1073741825")},
                                              {"offensiveBattles", "no list"},
                                              {"challengeFuel", 3},
                                              {"pets", listOf(1)}}),
                            row("7/pets", listOf(1)), row("7/party", listOf(9)),
                            row("7/iapSaveData/itemIds", listOf("1500000000", 3)))),
                IsEmpty());

    EXPECT_EQ(save->getLevel(), 2);
    EXPECT_EQ(save->getFuelUpgrade(), 4294967295);
    EXPECT_EQ(save->getShieldEndTime(), 1767614400);
    EXPECT_THAT(save->m_Party.values(), ElementsAre(1, 2, 3, 4, 5, 6));
    EXPECT_EQ(save->m_RemovedTileLuids.indexOf(1073741825), 0);
    // Numbers above one billion travel as text, and come back as numbers.
    EXPECT_EQ(save->m_RemovedTileLuids.getArrayValues()[0], Value(1073741825));
    EXPECT_EQ(save->m_IapSaveData->m_ItemIds.getArrayValues(), listOf(1'500'000'000, 3));
    EXPECT_EQ(save->m_RemovedTileLuids[1], -1);
    EXPECT_EQ(save->m_OffensiveBattles.length(), 32);
    EXPECT_EQ(save->m_Pets.length(), 0);

    save->m_RemovedTileLuids.set(0, 1073741825);
    EXPECT_THAT(upload(), IsEmpty());
}

TEST_F(Loading, BadRowsAreSetAsideAndTheRestIsApplied) {
    const ValueList bad =
        listOf(row("7/planetPos", ValueMap{{"vezObjectParent", "123"}, {"x", 4}}),
               row("7/runtimeOptions", nullptr).set("data", "CgsB"), row("7/giftSaveData", 5),
               row("7/nowhere", ValueMap()), elementRow("7/lost", "a", "PetSaveData"),
               elementRow("7/pets", "b", "NoSuchClass"), elementRow("7/pets", "c", "TileSaveData"),
               elementRow("7/party", "d", "PetSaveData"), elementRow("7/planetPos", "e", "PetSaveData"));
    ValueList rows = bad;
    rows.push_back(elementRow("7/pets", "good", "PetSaveData", {{"level", 4}}));
    rows.push_back(row("7/chatSaveData", nullptr).set("data", ""));

    std::vector<std::string> badPaths;
    for (const Value& badRow : bad) badPaths.push_back(badRow["fieldSpecName"].asText());
    EXPECT_EQ(load(rows), badPaths);
    ASSERT_EQ(save->m_Pets.length(), 1);
    EXPECT_EQ(save->m_Pets[0]->getLevel(), 4);
}

TEST_F(Loading, AnotherPlayersRowsStayInTheirOwnReadOnlyTree) {
    const Ref<PlayerSaveData> other = make<PlayerSaveData>("70");
    other->setReadWrite(false);
    const ValueMap rich{{"version", "3"}, {"currency", 999}};

    load(listOf(row("7", rich), row("70", rich).set("fieldSpecNameHash", hashOf("7")),
                elementRow("7/pets", "a", "PetSaveData"),
                elementRow("7/pets", "b", "PetSaveData").set("fieldSpecName", "70/pets/b"),
                elementRow("70/planetProgress", "old", "CampaignPlanetProgressSaveData", {{"planetId", 1}}),
                elementRow("70/pets", "own", "PetSaveData")),
         70);
    load(listOf(row("70", rich)));

    EXPECT_EQ(save->getCurrency(), -1);
    EXPECT_EQ(other->getCurrency(), -1);
    EXPECT_EQ(save->m_Pets.length(), 0);
    ASSERT_EQ(other->m_Pets.length(), 1);
    other->m_Pets[0]->m_StatIncFromCrystals->setAttack(1);
    EXPECT_THAT(upload(), IsEmpty());
}

TEST_F(Loading, ARowOfTheOldSaveVersionMovesToTheNewHashesWithItsNextUpdate) {
    const ValueMap object{{"vezObjectParent", oldHashOf("7/pets")}, {"classNameHash", "EABB4391"}, {"tagId", 5}};
    load(listOf(row("7/pets/a", object).set("version", 1002).set("fieldSpecNameHash", oldHashOf("7/pets/a"))));
    const Ref<PetSaveData> pet = save->m_Pets[0];
    EXPECT_EQ(pet->getTagId(), 5);
    EXPECT_THAT(upload(), IsEmpty());

    pet->setLevel(2);
    const Value entry = upload().at(0);
    EXPECT_EQ(entry["saveObjectFieldSpecificationHashOld"], Value(oldHashOf("7/pets/a")));
    EXPECT_EQ(entry["data"], Value(ValueMap{{"vezObjectParent", hashOf("7/pets")}, {"level", 2}}));

    pet->setLevel(3);
    EXPECT_FALSE(upload().at(0).has("saveObjectFieldSpecificationHashOld"));
}

TEST_F(Loading, OlderClassVersionsAreUpgradedAndSentAgain) {
    load(listOf(row("7", ValueMap{{"breedingCount", 2}, {"givenGiftPlayerId", listOf(1)}, {"level", 6}})));
    EXPECT_EQ(uploadOne(), Value(ValueMap{{"version", "3"}, {"level", 6}}));

    load(listOf(row("7/playerStatsSaveData", ValueMap{{"version", "1"}, {"totalCrystalsUsed", listOf(4, 4)}})));
    EXPECT_EQ(uploadOne(), Value(ValueMap{{"version", "2"},
                                          {"totalCrystalsUsed", listOf(0, 0, 0, 0, 0, 0)},
                                          {"totalCrystalsCreated", listOf(0, 0, 0, 0, 0, 0)},
                                          {"totalPetsThatReachedMax", listOf(0, 0, 0, 0, 0, 0)}}));

    load(listOf(elementRow("7/planetProgress", "a", "CampaignPlanetProgressSaveData",
                           {{"battleStarRankings", listOf(3, 1, 7, 0)}})));
    EXPECT_EQ(uploadOne(),
              Value(ValueMap{{"version", "2"}, {"battleStarRankings", listOf(5, 1, 7, 0, -1, -1, -1, -1, -1, -1)}}));
}

TEST_F(Loading, WithoutAWayToTheCurrentVersionARowIsAppliedAsItIs) {
    SaveDataManager::addVersionUpgrade(MPTournamentSaveData::s_ClassNameHash, "2", [](ValueMap&) {});
    load(listOf(elementRow("7/mptournaments", "a", "MPTournamentSaveData", {{"version", "2"}, {"eventId", 8}}),
                elementRow("7/promotions", "b", "PromotionSaveData", {{"version", "2"}, {"id", 9}})));
    EXPECT_EQ(save->m_Mptournaments[0]->getEventId(), 8);
    EXPECT_EQ(save->m_Promotions[0]->getId(), 9);
    EXPECT_THAT(upload(), IsEmpty());
}

// A reload that the server forced, after it changed fields that the player changed too: where both sides change a
// field by amounts, the player's own change is added to the server's value, limited as the field's setter limits it;
// any other field keeps the server's value, and the player's change of it does not go up.
TEST_F(Loading, AForcedReloadAddsThePlayersOwnChangeToTheServersWhereBothChangeByAmounts) {
    Player::registerServerChangeMerges();
    struct Case {
        const char* name;
        const char* label;
        /// The value that the server stored when the game last knew it; null when it never stored one.
        Value known;
        int own;
        /// What the server holds now; null when it holds no figure.
        Value server;
        /// What goes up; null when nothing does.
        Value sent;
    };
    for (const Case& each : {
             Case{"lunar spent while a raid takes some", "currency", 1000, 950, 700, 650},
             Case{"more lunar spent than the raid left", "currency", 1000, 100, 700, 0},
             Case{"medals won while a raid moves medals", "medals", 10, 17, 5, 12},
             Case{"medals that the server never stored before", "medals", nullptr, 7, 3, 10},
             Case{"a field whose server value stands alone", "level", 3, 4, 5, nullptr},
             Case{"lunar of which the server holds no figure now", "currency", 1000, 950, nullptr, 950},
         }) {
        SCOPED_TRACE(each.name);
        save->unregister();
        save = make<PlayerSaveData>("7");
        if (!each.known.isNull()) load(listOf(row("7", ValueMap{{each.label, each.known}})));
        const std::string label = each.label;
        if (label == "currency") save->setCurrency(each.own);
        if (label == "medals") save->setMedals(each.own);
        if (label == "level") save->setLevel(each.own);

        ValueMap stored;
        if (!each.server.isNull()) stored.set(each.label, each.server);
        EXPECT_EQ(SaveDataManager::keepOwnChanges(listOf(row("7", stored))), !each.sent.isNull());
        const ValueList entries = upload();
        if (each.sent.isNull()) {
            EXPECT_THAT(entries, IsEmpty());
        } else {
            ASSERT_EQ(entries.size(), 1U);
            EXPECT_EQ(entries[0]["data"][each.label].asNumber(), each.sent.asNumber());
        }
    }
}

// A reload that the server forced, after the player added to a growing array of values: the array's values go up if
// the server still holds the array as the game last knew it, and if the server changed it meanwhile (another device
// of the player's stored its own), the server's values stand, as for any other field that does not add up.
TEST_F(Loading, AForcedReloadKeepsTheValuesAddedToAnArrayUnlessTheServerChangedIt) {
    struct Case {
        const char* name;
        /// What the server stored when the game last knew it; null when it never stored the array.
        Value known;
        /// What the server holds now.
        ValueList server;
        bool sent;
    };
    for (const Case& each : {
             Case{"the server's array as the game knew it", ValueList{"GPA.1"}, ValueList{"GPA.1"}, true},
             Case{"an array that the server holds empty", nullptr, ValueList{}, true},
             Case{"the server's array changed meanwhile", ValueList{"GPA.1"}, ValueList{"GPA.1", "GPA.3"}, false},
             Case{"an array that the server stored meanwhile", nullptr, ValueList{"GPA.3"}, false},
         }) {
        SCOPED_TRACE(each.name);
        save->unregister();
        save = make<PlayerSaveData>("7");
        VEZArrayObject& orders = save->m_IapSaveData->m_FinalizedTransactions.arrayObject();
        if (!each.known.isNull()) load(listOf(row(orders.getFieldSpecification(), each.known)));
        save->m_IapSaveData->m_FinalizedTransactions.push("GPA.2");
        const ValueList added = orders.getArrayValues();

        EXPECT_EQ(SaveDataManager::keepOwnChanges(listOf(row(orders.getFieldSpecification(), each.server))), each.sent);
        const ValueList entries = upload();
        if (each.sent) {
            ASSERT_EQ(entries.size(), 1U);
            EXPECT_EQ(entries[0]["data"], Value(added));
        } else {
            EXPECT_THAT(entries, IsEmpty());
        }
    }
}

// An upload that the server stored, while a later one that carries the same record again is dropped unanswered (its
// batch refused whole, the session made stale by a raid): the player's own change is counted from what the stored one
// wrote, and is not added a second time to what the raid left.
TEST_F(Loading, AForcedReloadCountsTheOwnChangeFromWhatAStoredUploadWrote) {
    Player::registerServerChangeMerges();
    load(listOf(row("7", ValueMap{{"currency", 2700}})));
    save->setCurrency(3200);
    SaveDataManager::writeChanges();
    const int stored = SaveDataManager::latestUpload();
    save->setLevel(5);
    SaveDataManager::writeChanges();
    SaveDataManager::onUploadAnswered(stored, {});

    ASSERT_TRUE(SaveDataManager::keepOwnChanges(listOf(row("7", ValueMap{{"currency", 2900}}))));
    const Value data = uploadOne();
    EXPECT_EQ(data["currency"].asNumber(), 2900) << "what the raid left, the player having changed nothing since";
    EXPECT_EQ(data["level"].asNumber(), 5);
}

}  // namespace
}  // namespace driftkin
