#include "managers/saves/BattleRunes.h"
#include "platform/core/Log.h"
#include "saves/SaveTest.h"

namespace driftkin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;

using Records = SaveTest;

TEST_F(Records, DefaultsAndUnchangedValuesAreNeverSent) {
    EXPECT_THAT(save->m_Party.values(), ElementsAre(-1, -1, -1, -1, -1, -1));
    EXPECT_EQ(save->m_OffensiveBattles[31], 0);
    EXPECT_EQ(save->m_ChatSaveData->m_DeletedMessages.indexOf(0), -1);

    save->setLevel(1);
    save->setCurrency(-1);
    save->setFirstTimePlayer(true);
    save->m_Party.set(0, -1);
    EXPECT_THAT(upload(), IsEmpty());
}

TEST_F(Records, AnEntryCarriesOnlyWhatChanged) {
    save->m_PlanetPos->setY(-5);
    // Its flag lies 32 above that of "habitatPercent".
    save->setReferringPlayerId(-2);
    save->m_Party.set(2, 9);

    const Value entries = upload();
    ASSERT_EQ(entries.size(), 2U);
    EXPECT_EQ(entries[0], Value(ValueMap{{"saveObjectFieldSpecification", "7/planetPos"},
                                         {"saveObjectFieldSpecificationHash", "2068122300"},
                                         {"classNameHash", Position::s_ClassNameHash},
                                         {"type", "update"},
                                         {"data", ValueMap{{"y", -5}}}}));
    EXPECT_EQ(entries[1]["data"],
              Value(ValueMap{{"version", "3"}, {"party", listOf(-1, -1, 9, -1, -1, -1)}, {"referringPlayerId", -2}}));
}

TEST_F(Records, ANewElementNamesItsParentOnce) {
    const Ref<PetSaveData> pet = save->m_Pets.add();
    pet->setTagId(12);
    const Value entries = upload();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0]["classNameHash"], Value(3938141073));
    EXPECT_EQ(entries[0]["data"], Value(ValueMap{{"vezObjectParent", "2934189826"}, {"tagId", 12}}));
    EXPECT_EQ(VEZObject::getRootName(*pet->m_StatIncFromFusion), "7");

    pet->setLevel(2);
    EXPECT_EQ(uploadOne(), Value(ValueMap{{"level", 2}}));
}

TEST_F(Records, AGrowingArrayIsAnEntryOfItsOwn) {
    auto& muted = save->m_ChatSaveData->m_MutedPlayers;
    for (const int id : {4, 5, 6}) muted.push(id);
    const ValueList entries = upload();
    ASSERT_THAT(summaryOf(entries), ElementsAre("update 7/chatSaveData/mutedPlayers"));
    EXPECT_FALSE(entries[0].has("classNameHash"));

    muted.splice(muted.indexOf(4), 1);
    EXPECT_EQ(uploadOne(), Value(listOf(5, 6)));
    muted.spliceValues(1, 0, listOf(8, 9));
    EXPECT_EQ(muted.pop(), 6);
    EXPECT_EQ(uploadOne(), Value(listOf(5, 8, 9)));
}

TEST_F(Records, AFieldIsSentUntilAnUploadOfItsLatestValueIsConfirmed) {
    const Ref<Position> position = save->m_PlanetPos;
    position->setX(1);
    SaveDataManager::writeChanges();
    position->setY(2);
    EXPECT_EQ(SaveDataManager::writeChanges().at(0)["data"], Value(ValueMap{{"x", 1}, {"y", 2}}));

    position->setY(3);
    SaveDataManager::onIo2SaveComplete({});
    EXPECT_EQ(uploadOne(), Value(ValueMap{{"y", 3}}));
}

// Two uploads await their answers. An answer confirms only what its own upload carried: the changes of an upload
// that the server refused, or whose batch was dropped unanswered, go up again.
TEST_F(Records, AnUploadIsConfirmedOnlyByItsOwnAnswer) {
    const Value stored;
    const Value refused = listOf(ValueMap{{"error", "an entry is neither an update nor a delete"}});
    struct Case {
        const char* name;
        std::optional<Value> first, second;
    };
    for (const Case& answers :
         {Case{"the second refused", stored, refused}, Case{"the first never answered", std::nullopt, stored}}) {
        SCOPED_TRACE(answers.name);
        save->m_PlanetPos->setX(save->m_PlanetPos->getX() + 1);
        SaveDataManager::writeChanges();
        const int first = SaveDataManager::latestUpload();
        save->setLevel(save->getLevel() + 1);
        SaveDataManager::writeChanges();
        if (answers.first) SaveDataManager::onUploadAnswered(first, *answers.first);
        SaveDataManager::onUploadAnswered(first + 1, *answers.second);
        const std::string sentAgain = answers.first ? "update 7" : "update 7/planetPos";
        EXPECT_THAT(summaryOf(upload()), ElementsAre(sentAgain));
        EXPECT_THAT(upload(), IsEmpty());
    }
}

// The server charged the medals in a step of its own while an upload that carries them awaited its answer, and adds
// the charge to what that upload stores. Once it is answered, the game knows the server's figure: a reload counts the
// player's own later change once, and the charge not again.
TEST_F(Records, AnAmountThatTheServerChangedItselfIsKnownWithTheUploadsWrittenBeforeIt) {
    SaveDataManager::addServerChangeMerge(PlayerSaveData::s_ClassNameHash, PlayerSaveData::kFieldLabelMedals,
                                          [](double server, double own) { return server + own; });
    save->setMedals(100);
    upload();
    save->setMedals(103);
    SaveDataManager::writeChanges();
    const int written = SaveDataManager::latestUpload();
    save->takeServerAmount(PlayerSaveData::kFieldLabelMedals, -24);
    EXPECT_EQ(save->getMedals(), 79);
    SaveDataManager::onUploadAnswered(written, Value());
    save->setMedals(save->getMedals() + 5);
    // The server stores what the upload wrote with the charge added.
    save->takeChangesTheServerMade(ValueMap{{"medals", 79}});
    EXPECT_EQ(save->getMedals(), 84);
}

// A reward that the server refused is taken back from what the records hold now. An amount loses what the reward
// added and keeps what changed it since; a time or an id goes back to what it was only when nothing set it since, for
// subtracting the reward's step from a later time would make a time that nobody set.
TEST_F(Records, ARewardTakenBackLosesItsAmountsAndPutsBackOnlyWhatNothingChangedSince) {
    IapSaveData& iap = *save->m_IapSaveData;
    PlayerStatsSaveData& stats = *save->m_PlayerStatsSaveData;
    struct Case {
        const char* name;
        std::function<void()> reward, since;
        double currency2;
        std::uint32_t lastTransactionSts;
        int hatchedCommon, partyFirst;
    };
    const auto reward = [&] {
        save->setCurrency2(save->getCurrency2() + 100);
        iap.setLastTransactionSts(2000);
        stats.m_TotalHatchByRarity.set(0, stats.m_TotalHatchByRarity[0] + 1);
        save->m_Party.set(0, 4);
    };
    for (const Case& each : {
             Case{"nothing changed since", reward, [] {}, 10, 1000, 3, 2},
             Case{"the player spent, and a later pouch set the time", reward,
                  [&] {
                      save->setCurrency2(save->getCurrency2() - 5 + 40);
                      iap.setLastTransactionSts(3000);
                      stats.m_TotalHatchByRarity.set(0, stats.m_TotalHatchByRarity[0] + 2);
                      save->m_Party.set(0, 6);
                  },
                  45, 3000, 5, 6},
         }) {
        SCOPED_TRACE(each.name);
        save->setCurrency2(10);
        iap.setLastTransactionSts(1000);
        stats.m_TotalHatchByRarity.set(0, 3);
        save->m_Party.set(0, 2);
        const Value saveBefore = save->figures(), iapBefore = iap.figures(), statsBefore = stats.figures();
        each.reward();
        const Value saveAfter = save->figures(), iapAfter = iap.figures(), statsAfter = stats.figures();
        each.since();
        save->takeBack(saveBefore, saveAfter, {});
        iap.takeBack(iapBefore, iapAfter, {});
        stats.takeBack(statsBefore, statsAfter, {});
        EXPECT_EQ(save->getCurrency2(), each.currency2);
        EXPECT_EQ(iap.getLastTransactionSts(), each.lastTransactionSts);
        EXPECT_EQ(stats.m_TotalHatchByRarity[0], each.hatchedCommon);
        EXPECT_EQ(save->m_Party[0], each.partyFirst);
    }
}

// A growing array whose values go in pairs and in order, the timed fuel speeds: a reward that replaced a pair in the
// middle is taken back with the pair where it stood, whether or not a later change added a pair since.
TEST_F(Records, ARewardTakenBackFromAGrowingArrayPutsItsValuesBackWhereTheyStood) {
    auto& later = save->m_FuelSpeedUpgradeLater;
    struct Case {
        const char* name;
        std::vector<std::uint32_t> since, expected;
    };
    for (const Case& each : {Case{"nothing changed since", {}, {5, 300, 3, 400, 2, 500}},
                             Case{"a pair added since", {1, 600}, {5, 300, 3, 400, 2, 500, 1, 600}}}) {
        SCOPED_TRACE(each.name);
        later.splice(0, later.length());
        for (const std::uint32_t value : {5, 300, 3, 400, 2, 500}) later.push(value);
        VEZArrayObject& array = later.arrayObject();
        const Value before = array.figures();
        // As a reward's step that outlasts the one of level 3 takes its place.
        later.splice(2, 2);
        later.spliceValues(2, 0, listOf(3, 450));
        const Value after = array.figures();
        for (const std::uint32_t value : each.since) later.push(value);
        array.takeBack(before, after, {});
        EXPECT_EQ(later.values(), each.expected);
    }
}

/// A record whose change cannot be written until it is mended.
class BrokenRecord final : public VEZObject {
public:
    using VEZObject::VEZObject;

    void change() { queueForUpload(); }
    Value writeToObjectInternal() override {
        if (broken) throw std::logic_error("a record that cannot be written");
        return ValueMap{{"mended", true}};
    }

    bool broken = true;
};

// The records changed with it go up as they are; it keeps its change, and the error is reported, until it can be
// written.
TEST_F(Records, ARecordThatCannotBeWrittenCostsOnlyItself) {
    std::vector<std::string> lines;
    Log::setSink([&lines](const std::string& line) { lines.push_back(line); });
    const Ref<BrokenRecord> broken = make<BrokenRecord>("broken", *save);
    save->setLevel(2);
    broken->change();
    save->m_PlanetPos->setY(-5);

    EXPECT_THAT(summaryOf(upload()), ElementsAre("update 7", "update 7/planetPos"));
    EXPECT_THAT(lines, ElementsAre(HasSubstr("7/broken could not be written: a record that cannot be written")));
    broken->broken = false;
    const ValueList entries = upload();
    Log::setSink({});
    ASSERT_THAT(summaryOf(entries), ElementsAre("update 7/broken"));
    EXPECT_EQ(entries[0]["data"], Value(ValueMap{{"mended", true}}));
    EXPECT_THAT(upload(), IsEmpty());
}

TEST_F(Records, ErasingDeletesEverythingBelowAndLeavesTheOthersAlone) {
    const Ref<TalismanSaveData> erased = save->m_Talismans.add();
    const Ref<TalismanSaveData> kept = save->m_Talismans.add();
    const std::string path = erased->getFieldSpecification();
    const std::string slotPath = erased->m_TalismanCrystals.add()->getFieldSpecification();
    upload();

    erased->setIndex(3);
    save->m_Talismans.erase(*erased);
    const ValueList entries = upload();
    EXPECT_THAT(summaryOf(entries), ElementsAre("delete " + path, "delete " + path + "/talismanCrystals",
                                                "delete " + slotPath, "delete " + slotPath + "/crystal"));
    EXPECT_FALSE(entries.at(0).has("data"));
    EXPECT_THAT(save->m_Talismans.values(), ElementsAre(kept));
    EXPECT_FALSE(SaveDataManager::getObjectByHash(erased->getFieldSpecificationHash()));

    EXPECT_EQ(save->m_Talismans.pop(), kept);
    EXPECT_FALSE(save->m_Talismans.pop());
    EXPECT_THAT(upload(), IsEmpty());
}

TEST_F(Records, AReadOnlyTreeIsNeverUploaded) {
    save->setMedals(5);
    save->setReadWrite(false);
    save->m_Pets.add()->m_StatIncFromFusion->setAttack(3);
    save->m_Pets.erase(*save->m_Pets[0]);
    EXPECT_THAT(upload(), IsEmpty());
}

TEST_F(Records, ADroppedTreeCannotOverwriteItsReplacement) {
    EXPECT_THAT([] { make<PlayerSaveData>("7"); },
                ThrowsMessage<DuplicateSaveObject>(HasSubstr("duplicate registerSaveObject with field: 7")));

    save->setMedals(5);
    save->unregister();
    const Ref<PlayerSaveData> replacement = make<PlayerSaveData>("7");
    save->setLevel(9);
    save->m_Tiles.add()->setX(1);
    save->unregister();
    save->destroy();
    EXPECT_THAT(upload(), IsEmpty());
    EXPECT_EQ(SaveDataManager::getObjectByHash("178166110"), replacement);

    save = nullptr;
    replacement->unregister();
    Object::collect();
    EXPECT_EQ(Object::census()["PlayerSaveData"], 1);
}

// A record erased just before its tree is dropped, as a reload drops it, must not delete the record that the
// reloaded tree holds at the same place.
TEST_F(Records, AnUnsentDeleteGoesWithItsDroppedTree) {
    const Ref<TileSaveData> tile = save->m_Tiles.add();
    tile->setX(1);
    upload();
    save->m_Tiles.erase(*tile);
    save->unregister();
    EXPECT_THAT(upload(), IsEmpty());
}

TEST_F(Records, AFailedConstructionLeavesNothingBehind) {
    EXPECT_THROW(make<PetSaveData>("named", save->m_Pets), std::logic_error);
    EXPECT_THROW(make<PetSaveData>("orphan"), std::logic_error);
    EXPECT_EQ(save->m_Pets.length(), 0);

    // "193975127" and "213821939/pets" have the same hash.
    const Ref<PlayerSaveData> inTheWay = make<PlayerSaveData>("193975127");
    EXPECT_THROW(make<PlayerSaveData>("213821939"), DuplicateSaveObject);
    EXPECT_EQ(SaveDataManager::getObjectByHash(inTheWay->getFieldSpecificationHash()), inTheWay);
    inTheWay->unregister();
    EXPECT_NO_THROW(make<PlayerSaveData>("213821939"));
}

/// A record whose member finds its hash taken under the first id that it draws.
class UnluckyRecord final : public VEZObject {
public:
    using VEZObject::VEZObject;

    Ref<Position> blocker;
    Ref<Position> member;

private:
    void createMembers() override {
        if (!blocker) blocker = make<Position>(getFieldSpecification() + "/member", kSaveDataNullParent);
        member = make<Position>("member", *this);
    }
};

TEST_F(Records, AnIdWhoseHashIsTakenIsDrawnAgain) {
    const Ref<UnluckyRecord> record = make<UnluckyRecord>(VEZObject::kSaveObjectNameAutoGenerate, save->m_Pets);
    const std::string path = record->getFieldSpecification();
    EXPECT_FALSE(VEZObject::isPathBelow(record->blocker->getFieldSpecification(), path));

    record->member->setX(1);
    EXPECT_THAT(summaryOf(upload()), ElementsAre("update " + path, "update " + path + "/member"));
    EXPECT_EQ(save->m_Pets.length(), 1);
}

TEST_F(Records, AFixedArrayRefusesWhatDoesNotFit) {
    auto& expansions = save->m_ExpansionStoreItemIds;
    EXPECT_FALSE(expansions.set(16, 1));
    EXPECT_FALSE(expansions.set(-1, 1));
    EXPECT_THROW(expansions.push(1), std::logic_error);
    EXPECT_THROW(save->m_Party.splice(0, 1), std::logic_error);
    EXPECT_THROW(expansions.setValue(0, ValueMap()), std::logic_error);
    EXPECT_THROW(save->m_Pets.pushValue(nullptr), std::logic_error);
    EXPECT_THAT([&] { return expansions[16]; }, ThrowsMessage<std::out_of_range>("Invalid index"));

    EXPECT_EQ(expansions.length(), 16);
    EXPECT_EQ(save->m_Pets.length(), 0);
    EXPECT_THAT(upload(), IsEmpty());
}

TEST(BattleRunes, ALegendaryRuneDoesNotTakeTheNextElementsSlot) {
    EXPECT_EQ(battleRuneSlot(1, 0), 5);
    EXPECT_EQ(battleRuneSlot(5, 4), 29);
    EXPECT_EQ(battleRuneSlot(0, 5), std::nullopt);
    EXPECT_EQ(battleRuneSlot(1, -1), std::nullopt);
    EXPECT_EQ(battleRuneSlot(-1, 0), std::nullopt);
}

}  // namespace
}  // namespace driftkin
