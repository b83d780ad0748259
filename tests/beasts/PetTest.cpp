/*
 * Covers what a beast gains by belonging to a player: a save record behind it, things that keep it
 * busy, training, evolution paid with money and runes, a name, hatching, and spawns that depend on
 * the party. A Pet writes its changes through to its record, so the tests often change the object
 * and read the record, or build a second Pet from it. Prices, runes and counts go through the one
 * static Player, which is made anew before each test.
 */
#include <set>

#include "beasts/BeastTest.h"
#include "engine/objects/Pet.h"
#include "game/Globals.h"
#include "game/player/Player.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/beasts/BreedingManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/saves/SaveDataManager.h"

namespace driftkin::test {
namespace {

using testing::ElementsAre;

/// Notes the events that it hears, in order.
struct EventLog : Object {
    // One log can listen to several senders, so the list shows the order of events across them.
    std::vector<std::string> types;
    void note(Event& event) { types.push_back(event.type()); }
};

class OwnedBeast : public BeastTest {
protected:
    // The catalogue comes first because beasts look their species up. The save manager and the
    // player id are set before the Player is made, since it starts from them.
    void SetUp() override {
        BeastTest::SetUp();
        SaveDataManager::init();
        Globals::playerID = 7;
        Player::player = make<Player>(PlayerOptions{.mainPlayer = true, .loadBlobData = false});
    }

    // Adds a record to the player's save and fills in the least that a beast needs. The record
    // alone does not put a Pet into Player::pets.
    static Ref<PetSaveData> newRecord(int level, int stage = 0, int id = speciesId(kCommon, kFlame)) {
        const Ref<PetSaveData> stored = Player::player->m_PlayerSaveData->m_Pets.add();
        stored->setTagId(id);
        stored->setLevel(level);
        stored->setEvolutionStage(stage);
        return stored;
    }

    // Each call makes a new Pet over the same record. Two of them can exist at once, and the
    // second shows what the first has really stored.
    static Ref<Pet> petOf(const Ref<PetSaveData>& stored) { return make<Pet>(*stored, -1, kNoArt); }

    static void addToParty(int slot, int id) {
        const Ref<Pet> pet = petOf(newRecord(1, 0, id));
        // The beast joins the player's list before the slot names it, because the slot holds only
        // its index.
        Player::player->pets.push_back(pet);
        Player::player->setPartySlot(slot, pet->getIndex());
    }
};

TEST_F(OwnedBeast, ComesBackFromItsRecordAsItWas) {
    const Ref<PetSaveData> stored = newRecord(15, 1);
    const Ref<Pet> pet = petOf(stored);
    pet->setEvolutionSkillOption(0, "a");
    pet->setSkinId(kRareSkin);
    pet->setInCryo(true);
    Monster::fuse(*pet, *beast(25));
    pet->addCampaignStatBoost(5);
    pet->incCrystalEnhancement(2);

    const Ref<Pet> reloaded = petOf(stored);
    EXPECT_EQ(reloaded->createObject(), pet->createObject());
    // Level 15 gives 160 attack, and sharp raises that by a tenth. The 40 is 0.2 of the feeder's
    // 200 and stays outside the skill's scaling, as do the last 2 points.
    EXPECT_DOUBLE_EQ(reloaded->attack(), 160 * 1.1 + 40 + 2);
    EXPECT_EQ(reloaded->m_SkinIndex, 1);
    EXPECT_TRUE(reloaded->inCryo());
    EXPECT_EQ(reloaded->getIndex(), pet->getIndex());
    // The index follows the order in which records were added, so the next record gets the next
    // one, while a reload keeps its own.
    EXPECT_EQ(petOf(newRecord(1))->getIndex(), pet->getIndex() + 1);
}

TEST_F(OwnedBeast, TheFirstThingThatKeepsItBusyIsTheReasonGiven) {
    const Ref<Pet> pet = petOf(newRecord(1));
    const auto verdicts = [&] {
        // In the order train, breed, crystallize, sell. 0 means allowed and a negative number
        // names the reason.
        return std::array<int, 4>{pet->canTrain(), pet->canBreed(), pet->canCrystallize(), pet->canSell()};
    };
    EXPECT_THAT(verdicts(), ElementsAre(0, 0, 0, 0));
    pet->setInIncubation(true);
    // A beast in the incubator may already be sold, which the dialog after hatching depends on,
    // but nothing else.
    EXPECT_THAT(verdicts(), ElementsAre(-4, -4, -4, 0));
    pet->setInFusion(true);
    // The states add up and are not cleared. Incubation is still the reason given for the first
    // three, so it is looked at before fusion.
    EXPECT_THAT(verdicts(), ElementsAre(-4, -4, -4, -5));
    pet->setInBreeding(true);
    pet->setInCryo(true);
    // With two more states set the answers split, which shows that the four checks do not ask in
    // the same order or about the same states.
    EXPECT_THAT(verdicts(), ElementsAre(-1, -1, -2, -2));
}

TEST_F(OwnedBeast, TrainsOnceAtTheCapAndThenNeedsEveryRuneToEvolve) {
    const Ref<Pet> pet = petOf(newRecord(10));
    EXPECT_FALSE(pet->mustEvolve());
    // The beast is at the first stage's cap. The training is accepted but the level stays at 10,
    // and from then on an evolution is due.
    pet->train();
    EXPECT_EQ(pet->level(), 10);
    EXPECT_EQ(pet->canTrain(), Pet::kPetStatusMustEvolve);

    Player::player->m_PlayerSaveData->setCurrency(2520);
    // The stage asks for the same rune twice. With the full price of 2520 but a single rune, the
    // call leaves the beast as it is.
    Player::player->incEvoItemCount(kRune);
    pet->doEvolution();
    EXPECT_EQ(pet->getEvolutionStage(), 0);
    Player::player->incEvoItemCount(kRune);
    EXPECT_TRUE(pet->canEvolve());
    // The level paid for at the cap is the evolution's: it comes with the new stage.
    pet->doEvolution();
    EXPECT_EQ(pet->getEvolutionStage(), 1);
    EXPECT_EQ(pet->level(), 11);
}

TEST_F(OwnedBeast, ReachingTheTopLevelIsAnnouncedAndRaisesProduction) {
    const Ref<PetSaveData> stored = newRecord(24, 2);
    const Ref<Pet> pet = petOf(stored);
    // The base of 119 plus 10 for each level after the first: 119 + 23 * 10.
    EXPECT_EQ(pet->lunarProductionPerHour(), 349);
    const auto log = make<EventLog>();
    // Listens to the beast and to the player with the same log. The player hears of the new level
    // before the beast's own listeners do.
    pet->addEventListener(Pet::PET_XP_CHANGED, log.get(), &EventLog::note);
    pet->addEventListener(Pet::PET_LEVEL_CHANGED, log.get(), &EventLog::note);
    Player::player->addEventListener(Player::EVENT_PET_LEVEL_UP, log.get(), &EventLog::note);

    pet->train();
    EXPECT_THAT(log->types, ElementsAre("EVENT_PET_LEVEL_UP", "petLevelChanged", "petXpChanged"));
    // The record's experience starts again at 0 on the new level, while the beast itself reports
    // 4.
    EXPECT_THAT((std::array{stored->getLevel(), stored->getTrainingXp(), pet->trainingXp()}), ElementsAre(25, 0, 4));
    EXPECT_EQ(pet->canTrain(), Pet::kPetStatusMaxLevel);
    EXPECT_EQ(Player::player->getTotalPetsReachedMaxLevel(0), 1);
    // Level 25 alone would give 359. The bonus for the top level makes it 359 * 1.5 + 7 = 545.5,
    // cut to 545.
    EXPECT_EQ(pet->lunarProductionPerHour(), 545);
}

TEST_F(OwnedBeast, IsValuedAndNamed) {
    // At level 1 the stats are 104, 52, 20 and 60.
    const Ref<Pet> pet = petOf(newRecord(1));
    // The mean stat is 59.
    EXPECT_EQ(pet->calcPetValue(), 204);
    EXPECT_EQ(pet->petName(), "Cub");
    // The species' name is used until the reply arrives. The beast takes the name in the reply,
    // which may differ from the one asked for.
    pet->onSetPetNameComplete(listOf("getFilteredName", ValueMap{{"success", true}, {"name", "Pip"}}));
    EXPECT_EQ(pet->petNameAndLevel(), "Pip [Common]");
}

TEST_F(OwnedBeast, HatchesAtLevelOneAndInTheRarerSkinOnlyAsOftenAsTheEggAllows) {
    const auto egg = make<EggDataVO>(Player::player->m_PlayerSaveData->m_BattleEggQueue.add());
    egg->setMonsterId(speciesId(kRare, kTerra));
    // Hatches 40 beasts from the same egg and returns the skin indices that occurred. The egg is
    // not used up, so it can be called again with another chance. Only 0 and 1 can occur, as the
    // species has two skins.
    const auto skinsOf = [&](double variantChance) {
        egg->setVariantChance(variantChance);
        std::set<int> skins;
        for (int hatch = 0; hatch < 40; ++hatch) {
            const Ref<Pet> pet = BreedingManager::hatchEgg(*egg);
            EXPECT_EQ(pet->level(), 1);
            EXPECT_EQ(pet->id(), speciesId(kRare, kTerra));
            skins.insert(pet->m_SkinIndex);
        }
        return skins;
    };
    EXPECT_THAT(skinsOf(0), ElementsAre(0)) << "no chance keeps the ordinary skin";
    // One in twenty, times twenty.
    EXPECT_THAT(skinsOf(20), ElementsAre(1)) << "a certain chance always takes a skin after the first";
    EXPECT_EQ(Player::player->pets.size(), 80U);
    // Two rounds of 40 must show up both in the player's list and in the save, so a hatched beast
    // is recorded at once.
    EXPECT_EQ(Player::player->m_PlayerSaveData->m_Pets.length(), 80);
}

TEST_F(OwnedBeast, DynamicSpawnsFollowTheParty) {
    using Rule = SpawnInfoDynamicElementVO;
    // Asks for a rarity one better than that of some party member and for the element of some
    // member. The two rules may pick different members.
    const auto spawn =
        record<SpawnInfoVO>({{"m_SpawnType", MonsterManager::kSpawnTypeDynamic},
                             {"m_DynamicElements", listOf(ValueMap{{"m_Type", Rule::kTypeRarity},
                                                                   {"m_Op", Rule::kOpBetter},
                                                                   {"m_ValueLocation", Rule::kValueRandom}},
                                                          ValueMap{{"m_Type", Rule::kTypeElement},
                                                                   {"m_Op", Rule::kOpSame},
                                                                   {"m_ValueLocation", Rule::kValueRandom}})}});
    // With no party there is nothing to compare with, so no species comes back.
    EXPECT_FALSE(MonsterManager::getMonsterTagFromSpawnInfo(*spawn, Player::player));

    addToParty(0, speciesId(kCommon, kFlora));
    // The slots have gaps, so the pick has to go by the members present and not by the slot
    // number.
    addToParty(2, speciesId(kCommon, kFlame));
    addToParty(5, speciesId(kRare, kTerra));
    // Fixes where the picking starts. The rarity comes from the third member, so rare becomes
    // elite, and the element comes from the first member, flora.
    SpawnAverageValuesVO averages{.m_InitialRandom = 2};
    EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*spawn, Player::player, 1, &averages),
              species(kElite, kFlora));
    // Without the fixed start the number passed in decides. This time the element comes from the
    // second member, flame, and the rarity from a common one, which gives uncommon.
    EXPECT_EQ(MonsterManager::getMonsterTagFromSpawnInfo(*spawn, Player::player, 4), species(kUncommon, kFlame));
}

}  // namespace
}  // namespace driftkin::test
