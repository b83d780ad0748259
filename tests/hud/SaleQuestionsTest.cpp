// Every sale asks first, and so does the cancelling of an upgrade, which gives back part of its price. Where the
// storage cannot take the whole payout, the question says how much room is left and how much would be lost, so that the
// player may spend first or keep what they would sell.

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/ConfirmationDialogSimple.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/ConfirmationDialogSellPet.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/PetInfoDialog.h"
#include "game/hud/dialog/beasts/crystals/CrystalListVerticalCenterSelect.h"
#include "game/hud/dialog/beasts/crystals/CrystalizePetDialog.h"
#include "game/hud/dialog/beasts/crystals/NewCrystalDialog.h"
#include "game/hud/dialog/beasts/lists/ManageCryoPetsDialog.h"
#include "game/hud/dialog/buildings/CraftItemsDialog.h"
#include "game/hud/dialog/buildings/LaboratoryConfirmations.h"
#include "game/hud/dialog/buildings/TileConfirmations.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/tracked/CrystalDataVO.h"
#include "generated/io2/TileSaveData.h"
#include "managers/DialogManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using BM = BuildingManager;

/// One sale, made ready: how to ask its question again, what it pays, whether in dust rather than lunar, and whether
/// what it gives up is still the player's.
struct Sale {
    // Asks anew at each call, so one sale can be questioned with different amounts in storage. It
    // is empty when the preparation failed, which the tests assert first.
    std::function<Ref<Dialog>()> ask;
    int price = 0;
    // Looks at the player's state at the time of the call, not at the time of preparation.
    std::function<bool()> kept;
    bool dust = false;
};

// Declared ahead because the path below points to a member of the fixture, while the fixture takes
// that path as its parameter.
class SaleQuestions;

/// A way to sell something: where its question shows its words, and the button that declines it.
struct SalePath {
    // Ends up in the test's name and in the picture's file name, so it is made of letters only.
    std::string name;
    std::string words;
    std::string decline;
    // A pointer to a member, since the list of paths is built before any fixture exists; the test
    // calls it on itself.
    Sale (SaleQuestions::*prepare)();
};

// Each public method brings the player to the point where one thing can be sold, and returns a
// `Sale` that the tests drive. They are public because the list of paths at the end takes their
// addresses from outside the class. A preparation that cannot get there returns an empty `Sale`.
class SaleQuestions : public test::RulesTest, public testing::WithParamInterface<SalePath> {
public:
    Sale hatchedBeast() {
        // A hatched beast may be sold only by a player who keeps three more.
        for (int i = 0; i < 3; ++i) addPet(3);
        const auto incubator = addBuilding(BM::kBuildingTypeIncubation);
        incubateEgg(*incubator, *MonsterManager::tagsArray.at(0));
        // The click on the incubator opens the window of the hatched beast, which is then looked
        // up by its type.
        BM::handleBuildingClick(*incubator);
        frames();
        const auto dialog = queued<NewPetDialog>();
        const auto pet = dialog ? dialog->getObject<Pet>("pet") : nullptr;
        if (!pet) return {};
        return {.ask = asking<ConfirmationDialogSellPetFromIncubation>(*dialog, NewPetDialog::kSellButton),
                .price = pet->calcSellValue(),
                .kept = [pet] { return Player::player->isPlayerPet(*pet); }};
    }

    Sale crystalInTheCargo() {
        const auto crystallizer = addBuilding(BM::kBuildingTypeCrystallizer);
        // Fills the storage until no idle slot is left, so that the next crystal has to wait in
        // the cargo. The fillers are weak (5, 5), unlike the one for sale (40, 30).
        while (const auto slot =
                   BM::getAppointmentData(*crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle))
            store(*crystallizer, *crystal(5, 5));
        const auto queuedCrystal = player().addCrystalToBattleQueue(*crystal(40, 30));
        HudCreationManager::newCrystalDialog(*queuedCrystal, {});
        frames();
        const auto dialog = queued<NewCrystalDialog>();
        if (!dialog) return {};
        return {.ask = asking<ConfirmationDialogSimple>(*dialog, NewCrystalDialog::kSellButton),
                .price = queuedCrystal->getSellValue(),
                .kept = [queuedCrystal] {
                    // Being in the queue is not enough: the crystal must also still be valid.
                    return Player::player->isCrystalInQueue(*queuedCrystal) && queuedCrystal->isValid();
                }};
    }

    Sale storedCrystal() {
        addBuilding(BM::kBuildingTypeHabitat);
        addPet(10);
        BM::findHomesForWaywardPets();
        // Marked as seen before the dialog is opened, so that the tutorial does not come first.
        TutorialManager::setTutorialDialogViewed(CrystalizePetDialog::kCrystallizerTutorialDialog);
        const auto crystallizer = addBuilding(BM::kBuildingTypeCrystallizer);
        // The only crystal in storage, which lets `kept` below go by the length of the list. The
        // price is read from the stored crystal, not from the one passed in.
        const auto stored = store(*crystallizer, *crystal(40, 30));
        HudCreationManager::crystalizePetDialog(*crystallizer);
        frames();
        const auto dialog = queued<CrystalizePetDialog>();
        if (!dialog || !stored) return {};
        // The sale starts from the list inside the dialog, so the list is the opener, and `kept`
        // refers to it as well.
        auto& list = dialog->child<CrystalListVerticalCenterSelect>(CrystalizePetDialog::kCrystalList);
        return {.ask = asking<SellCrystalDialog>(list, CrystalSelectorInfo::kSymbol),
                .price = stored->getSellValue(),
                .kept = [&list] { return list.crystals().size() == 1; }};
    }

    Sale beastOnItsCard() {
        TutorialManager::debugCompleteTutorial();
        const auto habitat = addBuilding(BM::kBuildingTypeHabitat, 3);
        Ref<Pet> pet;
        // Adds at least one beast, and goes on until the player may part with one, with ten as the
        // limit. The last one added is the one for sale; each gets a place in the habitat as it
        // comes.
        for (int more = 0; more < 10 && !(pet && player().canRemovePet()); ++more) {
            pet = addPet(5);
            EXPECT_EQ(BM::scheduleAppointment(*habitat, BM::kAppointmentTypeDefault, BM::kAppointmentSlotIdle,
                                              {.petIndex = pet->getIndex()}),
                      BM::kAppointmentErrorNone);
        }
        const auto card = HudCreationManager::petInfoDialog(kPetInfoFull, *pet);
        frames();
        if (!card) return {};
        return {.ask = asking<ConfirmationDialogSellPet>(*card, "SellPetInfoButtonMC"),
                .price = pet->calcSellValue(),
                .kept = [pet] { return Player::player->isPlayerPet(*pet); }};
    }

    Sale beastInTheCryoVault() {
        const auto cryo = addBuilding(BM::kBuildingTypeCryo, 1);
        // Two beasts are frozen. The vault picks one by itself, so price and ownership are taken
        // from its selection rather than from a beast chosen here.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(BM::scheduleAppointment(*cryo, BM::kAppointmentTypeFreeze, BM::kAppointmentSlotIdle,
                                              {.petIndex = addPet(5)->getIndex()}),
                      BM::kAppointmentErrorNone);
        }
        const auto vault = refCast<ManageCryoPetsDialog>(HudCreationManager::manageCryoPetsDialog(*cryo));
        frames();
        const auto pet = vault ? vault->selectedPet() : nullptr;
        if (!pet) return {};
        return {.ask = asking<ConfirmationDialogSellPet>(*vault, ManageCryoPetsDialog::kSellButton),
                .price = pet->calcSellValue(),
                .kept = [pet] { return Player::player->isPlayerPet(*pet); }};
    }

    Sale decorationOnTheIsland() {
        constexpr int kPine = 205;
        // The store's items are brought up to date first, because the price of the decoration is
        // looked up among them.
        StoreManager::updateStoreItems(player());
        const auto item = StoreManager::getStoreItemFromTileId(kPine);
        if (!item) return {};
        const Ref<Tile> pine = addDecoration(kPine);
        bar = make<TargetTileHud>(nullptr);
        stage->addChild(bar->getDisplay());
        bar->setTile(*pine);
        frames();
        // The sale pays a share of the lunar price, cut to a whole number: at a share of 0.25, a
        // price of 75 would pay 18. The pine must afterwards be in the build table exactly once,
        // neither gone nor doubled.
        const int lunar = StoreManager::getCostByType(item->getCosts(), CostVO::kCostTypeCurrency);
        return {.ask = asking<ConfirmationDialogSellTile>(*bar, "SellTileButtonMC"),
                .price = static_cast<int>(lunar * Macro::getVal("percentSellValue")),
                .kept = [pine] { return std::ranges::count(Player::player->buildTable, pine) == 1; }};
    }

    Sale cancelledCraft() {
        TutorialManager::setTutorialDialogViewed(CraftItemsDialog::kTutorialDialog);
        const auto laboratory = addBuilding(BM::kBuildingTypeLaboratory);
        const auto dialog = refCast<CraftItemsDialog>(HudCreationManager::craftItemsDialog(*laboratory));
        frames();
        const auto item = laboratory->getBuildingTag()->items.at(0);
        // Fills the storage, so that the craft can be paid for.
        player().setCurrency(player().getMaxCurrency());
        if (!dialog ||
            BM::payForAndScheduleAppointment(*laboratory, BM::kAppointmentTypeCraftItem, BM::kAppointmentSlotIdle,
                                             {.lootId = item->getItemId()}) != BM::kAppointmentErrorNone)
            return {};
        // The craft was scheduled past the dialog, so the dialog is told of it here; the queue
        // entry with the cancel button is looked up afterwards.
        dialog->onCraftStarted(0, 0, kReturnTypeTrue);
        frames();
        // Cancelling gives back half of the first build cost in whole numbers, so a cost of 25
        // would return 12.
        return {
            .ask = asking<ConfirmationDialogCancelItem>(dialog->child("queue0"), "queueCancel"),
            .price = toInt(item->getBuildCost(0).front()->value) / 2,
            .kept = [laboratory] { return BM::isAppointmentScheduled(*laboratory, BM::kAppointmentTypeCraftItem); }};
    }

    Sale habitatUpgrade() { return upgradeCancelled(BM::kBuildingTypeHabitat); }

    // The same steps as for the habitat; whether the refund is dust or lunar follows from the
    // building's upgrade cost.
    Sale forgeUpgrade() { return upgradeCancelled(BM::kBuildingTypeCosmicForge); }

protected:
    // The room left in storage when a payout is to be cut. Each price must be greater, or nothing
    // would be lost: a price of 500 loses 490.
    static constexpr int kRoom = 10;

    /// A building of `type` with its upgrade under way, whose cancelling gives back a share of the price.
    Sale upgradeCancelled(const std::string& type) {
        const auto building = addBuilding(type);
        const auto cost = building->getUpgradeCost();
        if (!cost) return {};
        const bool dust = cost->m_Type == CostVO::kCostTypeDust;
        // Both stores are filled, since the upgrade may cost either. An upgrade dearer than a full
        // storage fails to be paid for and yields an empty `Sale`.
        player().setCurrency(player().getMaxCurrency());
        player().setDust(player().getMaxDust());
        if (BM::payForAndScheduleAppointment(*building, BM::kAppointmentTypeUpgrade) != BM::kAppointmentErrorNone)
            return {};
        bar = make<TargetTileHud>(nullptr);
        stage->addChild(bar->getDisplay());
        bar->setTile(*building);
        frames();
        // The refund is a share of the upgrade's cost with the fraction cut off, and it is paid in
        // the kind that the upgrade cost.
        return {.ask = asking<ConfirmationDialogCancelUpgrade>(*bar, "CancelUpgradeButtonMC"),
                .price = static_cast<int>(cost->value * Macro::getVal("CancelUpgradeReduction")),
                .kept = [building] { return BM::isAppointmentScheduled(*building, BM::kAppointmentTypeUpgrade); },
                .dust = dust};
    }

    void TearDown() override {
        DialogManager::closeAll();
        // The bar may have been cleaned up already in the course of a test, and must not be
        // cleaned up twice.
        if (bar && !bar->isCleanedUp()) bar->cleanupHard();
        frames();
        RulesTest::TearDown();
    }

    /// Taps `button` of `opener` and finds the question that it opens.
    template <class Question>
    std::function<Ref<Dialog>()> asking(HudElement& opener, std::string button) {
        // The button's name is copied but the opener is held by reference, so the dialog, list or
        // bar has to stay alive for as long as the sale is asked.
        return [this, &opener, button] {
            tap(opener, button);
            frames();
            // Null if the tap opened no such question, which the tests report as a missing
            // question.
            return Ref<Dialog>(queued<Question>());
        };
    }

    static Ref<CrystalDataVO> crystal(int attack, int defense) {
        auto made = make<CrystalDataVO>();
        made->setElementId(ElementManager::nameToId("flame"));
        made->setAttack(attack);
        made->setDefense(defense);
        return made;
    }

    /// Puts a copy into the first free storage slot of the crystallizer, and returns the stored crystal.
    static Ref<CrystalDataVO> store(Tile& crystallizer, CrystalDataVO& crystal) {
        // Null when the storage is full; the loop that fills the storage ends on the same lookup.
        const auto slot =
            BM::getAppointmentData(crystallizer, BM::kAppointmentTypeCrystalStorage, BM::kAppointmentSlotIdle);
        if (!slot) return nullptr;
        BM::scheduleAppointment(crystallizer, BM::kAppointmentTypeCrystalStorage, slot->getSlot(),
                                {.crystalData = Ref<CrystalDataVO>(&crystal)});
        // Read back from the slot, so that the caller gets the crystal in storage rather than its
        // own.
        return slot->getCrystalData();
    }

    /// A decoration of the homeworld: a tile without a building.
    Ref<Tile> addDecoration(int tileId) {
        // The decoration needs both halves: a record in the save and a tile in the player's build
        // table. The tile is built from the record, so the identifiers are set on it first.
        const auto record = save().m_Tiles.add();
        record->setLuid(GameObj::getNewBuildUID());
        record->setTagId(tileId);
        const auto tile = Tile::io2Constructor(*record);
        tile->levelID = Player::kHomeLevelId;
        player().buildTable.push_back(tile);
        return tile;
    }

    // Takes the button's name from the test's parameter, so it is of use only in a parameterized
    // test; the refund test below taps its button itself.
    void decline(Dialog& question) {
        tap(question, GetParam().decline);
        frames();
    }

    Ref<TargetTileHud> bar;
};

TEST_P(SaleQuestions, SayBeforehandWhatTheStorageCannotTakeOfThePayout) {
    const SalePath& path = GetParam();
    const Sale sale = (this->*path.prepare)();
    ASSERT_TRUE(sale.ask) << "the payout could not be prepared";
    // A smaller price would fit into the room and leave no loss to speak of.
    ASSERT_GT(sale.price, kRoom);
    const char* words = sale.dust ? "storage_overflow_dust" : "storage_overflow_lunar";
    const int cap = sale.dust ? player().getMaxDust() : player().getMaxCurrency();
    const auto hold = [&](int amount) { sale.dust ? player().setDust(amount) : player().setCurrency(amount); };
    const auto held = [&] { return sale.dust ? player().getDust() : player().currency(); };
    // For a price of 1500 the words name room for 10 and a loss of 1,490.
    const std::string lost =
        LocalizationManager::msg(words, {std::to_string(kRoom), Utils::numberWithCommas(sale.price - kRoom)});
    // What follows the lost amount in the words of a loss, whatever the amounts are.
    const std::string anyLoss = LocalizationManager::msg(words, {"1", "\x01"});
    // The message is made with a control character in place of the lost amount, and what stands
    // behind that mark is kept. Finding this tail in a question gives away a loss without knowing
    // the amount or the language's wording.
    const std::string endOfALoss = anyLoss.substr(anyLoss.find('\x01') + 1);

    // Room for exactly the payout: nothing is lost, and nothing is said of a loss.
    hold(cap - sale.price);
    // With a cap of 5000 and a price of 1500 the player now holds 3500, and the payout would end
    // exactly at the cap.
    Ref<Dialog> question = sale.ask();
    ASSERT_TRUE(question) << "no question before the payout";
    // Kept as the plain question: the two cases below expect the same words with a line about the
    // storage added. Where the field is empty without a loss, that line stands alone, with no line
    // break before it.
    const std::string withRoom = textOf(*question, path.words);
    EXPECT_THAT(withRoom, testing::Not(testing::HasSubstr(endOfALoss)));
    // A price in the thousands is written as the lost amount beside it is.
    if (sale.price >= 1000) EXPECT_THAT(withRoom, testing::HasSubstr(Utils::numberWithCommas(sale.price)));
    // Declining closes the question and leaves the goods in place, so that the same sale can be
    // asked again.
    decline(*question);

    // A full storage is said to be full, not to have room for 0 more.
    hold(cap);
    question = sale.ask();
    ASSERT_TRUE(question) << "no question before the payout";
    // The text for a full storage has a key of its own and names only the loss, which is here the
    // whole price.
    const std::string full =
        LocalizationManager::msg(std::string(words) + "_full", {Utils::numberWithCommas(sale.price)});
    EXPECT_EQ(textOf(*question, path.words), withRoom.empty() ? full : withRoom + "\n" + full);
    decline(*question);

    hold(cap - kRoom);
    question = sale.ask();
    ASSERT_TRUE(question) << "no question before the payout";
    EXPECT_EQ(textOf(*question, path.words), withRoom.empty() ? lost : withRoom + "\n" + lost)
        << "the question, then what the storage cannot take";
    savePicture("sale-at-the-cap-" + path.name);
    decline(*question);
    // The reference held here keeps the dialog alive after it has closed, so its state can still
    // be asked.
    EXPECT_TRUE(question->isClosed());
    // The amount is the one set just before this question, so even a payout of 1 would show.
    EXPECT_EQ(held(), cap - kRoom) << "a declined question pays nothing";
    EXPECT_TRUE(sale.kept()) << "the player may keep what they would have given up";
}

// The refund of a cancelled upgrade stops at the cap like any payout, and the player hears afterwards what was lost.
TEST_F(SaleQuestions, ARefundThatTheCapCutsIsToldAfterTheCancel) {
    const Sale cancel = habitatUpgrade();
    ASSERT_TRUE(cancel.ask);
    ASSERT_GT(cancel.price, kRoom);
    const int cap = player().getMaxCurrency();
    // Leaves room for 10 of a larger refund. The habitat's upgrade is taken to cost lunar, and
    // only that store is set and checked.
    player().setCurrency(cap - kRoom);
    const auto question = cancel.ask();
    ASSERT_TRUE(question);
    // Agrees this time, where the test above declines.
    tap(*question, "OkButtonMC");
    frames();
    EXPECT_FALSE(cancel.kept()) << "the upgrade is cancelled";
    // The refund fills the storage to the brim and no further.
    EXPECT_EQ(player().currency(), cap);
    const auto notice = queued<InfoDialog>();
    ASSERT_TRUE(notice) << "nothing told of the lost lunar";
    // The notice names the part that was lost, the refund less the 10 that still fitted.
    EXPECT_THAT(notice->infoText(), testing::HasSubstr(Utils::numberWithCommas(cancel.price - kRoom)));
}

// One test for each way to sell, named after the path: the last part of the first one's name is
// "HatchedBeast". A new way needs a preparing method above and a line here with the field of its
// words and its declining button.
INSTANTIATE_TEST_SUITE_P(
    EverySale, SaleQuestions,
    testing::Values(
        SalePath{"HatchedBeast", "info$infoText", "NoThanksDialogButtonMC", &SaleQuestions::hatchedBeast},
        SalePath{"CrystalInTheCargo", "info$infoText", "CancelButtonMC", &SaleQuestions::crystalInTheCargo},
        SalePath{"StoredCrystal", "info$sellValueText", "CancelButtonMC", &SaleQuestions::storedCrystal},
        SalePath{"BeastOnItsCard", "info$infoText", "NoThanksDialogButtonMC", &SaleQuestions::beastOnItsCard},
        SalePath{"BeastInTheCryoVault", "info$infoText", "NoThanksDialogButtonMC", &SaleQuestions::beastInTheCryoVault},
        SalePath{"DecorationOnTheIsland", "info$infoText", "CancelButtonMC", &SaleQuestions::decorationOnTheIsland},
        SalePath{"CancelledCraft", "info$infoText", "CancelButtonMC", &SaleQuestions::cancelledCraft},
        SalePath{"CancelledHabitatUpgrade", "info$infoText", "CancelButtonMC", &SaleQuestions::habitatUpgrade},
        SalePath{"CancelledForgeUpgrade", "info$infoText", "CancelButtonMC", &SaleQuestions::forgeUpgrade}),
    [](const testing::TestParamInfo<SalePath>& info) { return info.param.name; });

}  // namespace
}  // namespace driftkin
