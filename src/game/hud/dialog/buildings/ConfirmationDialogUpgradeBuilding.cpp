/*
 * Fills and answers the dialog that offers a building's next level. Levels count from zero here:
 * level() is the present one, level() + 1 the one on offer, and the player sees one more than
 * each. The building's type chooses the unlock rows, while its upgrade cost chooses the price icon
 * and the reason shown when it cannot be paid. An accepted offer either closes the dialog or opens
 * one for the missing funds, whose yes leads back to onAcceptClick. On closing, the answer goes to
 * the opener's callback, or, if there is none, the upgrade is paid for here.
 */
#include "game/hud/dialog/buildings/ConfirmationDialogUpgradeBuilding.h"

#include "engine/objects/Tile.h"
#include "engine/tags/TileTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "engine/vo/TimeLengthVO.h"
#include "game/Debug.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/player/Player.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingDataVO.h"
#include "managers/buildings/BuildingItemVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/buildings/BuildingUpgradeVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/network/TimeManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

using BM = BuildingManager;
using Self = ConfirmationDialogUpgradeBuilding;

std::string sep(double value) {
    return Utils::numberWithCommas(value);
}

/// A gain without figures, such as a feature that the level opens, takes the room of the figures for its name, which
/// would otherwise be shrunk to fit the narrow column that the figures leave it.
void stretchNameOverFigures(display::DisplayObjectContainer& container, const std::string& index) {
    const auto name = container.getChildByName("unlock" + index);
    const auto next = container.getChildByName("unlockNext" + index);
    // The name ends up reaching the right edge of the next figure: with the name at x 40 and the
    // figure at x 200, 60 wide, it becomes 200 + 60 - 40 = 220 wide. The comparison keeps out a
    // layout whose figure is not to the right of the name. Since the old width plays no part, a
    // second call changes nothing.
    if (name && next && next->x() > name->x()) name->setWidth(next->x() + next->width() - name->x());
}

// Drops any fraction and uses no thousands separators, unlike sep, so 1200.0 becomes "1200".
std::string plain(double value) {
    return std::to_string(toInt(value));
}

std::string tuning(const std::string& name, int level) {
    return sep(Macro::getVal(name, level));
}

/// In the form that agrees with the noun of the row it fills: "Rarest beast", "Rarest talisman".
std::string rarityName(const Ref<MonsterRarityTagVO>& rarity, const char* nounKey) {
    // No rarity gives an empty text, which setIcon reads as a missing figure: an empty current
    // value hides the arrow, and two empty values widen the name.
    return rarity ? MonsterRarityManager::nameAgreeingWith(rarity->m_Name, nounKey) : std::string();
}

// Habitat levels double as rarity orders, so a habitat at level 2 shows the capacity stored with
// the rarity of order 2. An order without a rarity counts as 0.
int habitatCapacity(int order) {
    const auto rarity = MonsterRarityManager::getRarityByOrder(order);
    return rarity ? rarity->m_HabitatLunarCapacity : 0;
}

// The laboratory's next level shows the item that it brings, by the level the player will see.
constexpr const char* kLaboratoryItemFrames[] = {Self::kBuildingSymbolEnergyPotion, Self::kBuildingSymbolTonic,
                                                 Self::kBuildingSymbolRevivePotion};

}  // namespace

ConfirmationDialogUpgradeBuilding::ConfirmationDialogUpgradeBuilding(ConfirmationCallback callback,
                                                                     const ConfirmationOptions& options)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), options) {}

void ConfirmationDialogUpgradeBuilding::describe(Members<ConfirmationDialogUpgradeBuilding>& m) {
    m.include<ConfirmationDialog>()
        .getter("upgradeLevel", &Self::upgradeLevel)
        .getter("upgradeTimeInfo", &Self::upgradeTimeInfo);
}

int ConfirmationDialogUpgradeBuilding::level() const {
    // A missing building and a building at its lowest level both give 0, so code that must tell
    // them apart tests m_TargetTile itself.
    return m_TargetTile ? BM::getUpgradeLevel(*m_TargetTile) : 0;
}

bool ConfirmationDialogUpgradeBuilding::isRepair() const {
    const auto tag = m_TargetTile ? m_TargetTile->getBuildingTag() : nullptr;
    // The type alone decides: for these two types the dialog is worded as a repair at whatever
    // level they stand. A building without a tag counts as an ordinary upgrade.
    return tag && (tag->type == BM::kBuildingTypeArena || tag->type == BM::kBuildingTypeCommTower);
}

std::string ConfirmationDialogUpgradeBuilding::upgradeLevel() const {
    // One is added for the next level and one because players count from 1: a building at level 0
    // is their level 1, and the dialog offers "2".
    return std::to_string(level() + 2);
}

std::string ConfirmationDialogUpgradeBuilding::upgradeTimeInfo() const {
    if (!m_TargetTile) return {};
    const auto time = BM::upgradeTime(m_TargetTile->getBuildingTag(), m_TargetTile->buildingData());
    // Without a building, or when the manager has no upgrade time for it, the text stays empty
    // instead of showing a duration of zero.
    return time ? TimeManager::secsToString(time->getTotalSeconds()) : std::string();
}

void ConfirmationDialogUpgradeBuilding::start() {
    ConfirmationDialog::start();
    initUnlocks();
    checkForFailure();
    // m_AcceptButton must be set by initButtons before this runs, or the price icons stay as they
    // are drawn.
    showOnlyCostIcon();
    initText();
}

void ConfirmationDialogUpgradeBuilding::initVariablesInternal() {
    if (m_TargetTile) {
        const auto tag = m_TargetTile->tag();
        // The picture is that of the level on offer, not of the building as it stands. A building
        // without a tag publishes an empty path, so the name still exists for the symbol.
        addVariable(tag ? tag->getIconPath(level() + 1) : std::string(), kValueFilename);
        addVariable(m_TargetTile, kValueTile);
    }
    ConfirmationDialog::initVariablesInternal();
}

void ConfirmationDialogUpgradeBuilding::initButtons() {
    m_AcceptButton = getChildElementByDisplayType<ButtonElement>(kAcceptSymbol);
    if (m_AcceptButton) m_AcceptButton->addClickFunction(weakly(this, &Self::onAcceptClick));
}

// ---- Unlock rows ----

void ConfirmationDialogUpgradeBuilding::hideRow(int row) {
    const std::string index = std::to_string(row);
    const auto container = getDisplayAsContainer();
    if (const auto icon = container ? container->getChildByName<display::MovieClip>("icon" + index) : nullptr) {
        // The clip is parked on its first frame as well as hidden, so that it does not play on
        // unseen.
        icon->gotoAndStop(1);
        icon->setVisible(false);
    }
    showDisplayChild("arrow" + index, false);
    showDisplayChild("unlockBg" + index, false);
}

void ConfirmationDialogUpgradeBuilding::setIcon(int row, const Unlock& unlock) {
    const std::string index = std::to_string(row);
    const auto container = getDisplayAsContainer();
    const auto icon = container ? container->getChildByName<display::MovieClip>("icon" + index) : nullptr;
    if (icon) {
        // Undoes what hideRow does to the icon, so a row can be filled again after it was hidden.
        icon->setVisible(true);
        icon->gotoAndStop(unlock.frame);
    }
    // Widening comes before the texts are set, so that the name is fitted to the wide field and
    // not to the narrow one.
    if (container && unlock.current.empty() && unlock.next.empty()) stretchNameOverFigures(*container, index);
    // A literal name, such as that of a laboratory item, is already in its final form and must not
    // be looked up as a key.
    setChildText("unlock" + index, unlock.literal ? unlock.textKey : LocalizationManager::msg(unlock.textKey));
    setChildText("unlockCur" + index, unlock.current);
    setChildText("unlockNext" + index, unlock.next);
    // The arrow stands between two figures, so it depends on the current one: "3" and "4" get an
    // arrow, a newly opened feature does not.
    showDisplayChild("arrow" + index, !unlock.current.empty());
    showDisplayChild("unlockBg" + index, true);
}

void ConfirmationDialogUpgradeBuilding::setAllWood() {
    const auto container = getDisplayAsContainer();
    // A missing container ends the loop before its first pass. Only the frame changes here; texts,
    // arrows and backgrounds are left alone.
    for (int row = 0; row < kUnlockRows && container; ++row) {
        if (const auto icon = container->getChildByName<display::MovieClip>("icon" + std::to_string(row))) {
            icon->gotoAndStop(kBuildingSymbolWood);
        }
    }
}

void ConfirmationDialogUpgradeBuilding::initLaboratoryUnlocks(int level) {
    // The capacity shown is the level plus one, so level 0 reads 1 now and 2 next.
    setIcon(0, {kBuildingSymbolLabCapacity, "buildingupgrade_9_info", plain(level + 1), plain(level + 2)});
    const int next = level + 1;
    const auto tag = m_TargetTile->getBuildingTag();
    // Only the first three further levels name an item; the others leave the row as it is drawn.
    if (next < 1 || next > std::ssize(kLaboratoryItemFrames)) return;
    // Items are indexed by the next level itself, but the frames by one less: from level 0, next
    // is 1, which takes items[1] and the first frame, the energy potion. A missing item leaves the
    // name empty but still shows the icon.
    const bool hasItem = tag && next < std::ssize(tag->items) && tag->items[next];
    const std::string name = hasItem ? tag->items[next]->getName() : std::string();
    setIcon(1, {kLaboratoryItemFrames[next - 1], name, {}, {}, true});
}

void ConfirmationDialogUpgradeBuilding::initUnlocks() {
    if (!m_TargetTile) return;
    const auto tag = m_TargetTile->getBuildingTag();
    // A building without a tag has an empty type, matches none of the branches below and ends in
    // the fallback.
    const std::string type = tag ? tag->type : std::string();
    const int L = level();
    const auto quality = [&](int n, const char* nounKey) {
        return rarityName(BM::getCurrentQuality(m_TargetTile, n), nounKey);
    };
    constexpr const char* kBeast = MonsterRarityManager::kBeastNoun;
    if (type == BM::kBuildingTypeHabitat) {
        setIcon(0,
                {kBuildingSymbolLunar, "buildingupgrade_2_info", sep(habitatCapacity(L)), sep(habitatCapacity(L + 1))});
        setIcon(1, {kBuildingSymbolRarity, "buildingupgrade_3_info",
                    rarityName(MonsterRarityManager::getRarityByOrder(L), kBeast),
                    rarityName(MonsterRarityManager::getRarityByOrder(L + 1), kBeast)});
        hideRow(2);
    } else if (type == BM::kBuildingTypeSpaceShip) {
        // The two slot figures have different sources: the present one is the player's total, the
        // next one comes from the upgrade's own data. Either is 0 when its source is missing.
        const auto next = BM::nextUpgrade(tag, m_TargetTile->buildingData());
        const int slots = Player::player ? Player::player->getTotalSpaceShipSize() : 0;
        setIcon(0, {kBuildingSymbolLunar, "buildingupgrade_4_info", tuning("gameVarCapCurrency", L),
                    tuning("gameVarCapCurrency", L + 1)});
        setIcon(1, {kBuildingSymbolFuel, "buildingupgrade_5_info", plain(Macro::getVal("gameVarCapFuel", L)),
                    plain(Macro::getVal("gameVarCapFuel", L + 1))});
        setIcon(2, {kBuildingSymbolBattlePoints, "buildingupgrade_6_info", plain(slots),
                    plain(next ? next->spaceShipSlots : 0)});
    } else if (type == BM::kBuildingTypeIncubation) {
        setIcon(0, {kBuildingSymbolEggCapacity, "buildingupgrade_7_info", plain(L + 1), plain(L + 2)});
        hideRow(1);
        hideRow(2);
    } else if (type == BM::kBuildingTypeCryo) {
        setIcon(0, {kBuildingSymbolBeastCapacity, "buildingupgrade_8_info", plain(m_TargetTile->getBeastCapacity(L)),
                    plain(m_TargetTile->getBeastCapacity(L + 1))});
        hideRow(1);
        hideRow(2);
    } else if (type == BM::kBuildingTypeCrystallizer) {
        setIcon(0, {kBuildingSymbolCrystalCapacity, "buildingupgrade_12_info", plain(m_TargetTile->getCapacity(L)),
                    plain(m_TargetTile->getCapacity(L + 1))});
        setIcon(1, {kBuildingSymbolRarity, "buildingupgrade_3_info", quality(L, kBeast), quality(L + 1, kBeast)});
        hideRow(2);
    } else if (type == BM::kBuildingTypeFusion) {
        setIcon(0, {kBuildingSymbolRarity, "buildingupgrade_3_info", quality(L, kBeast), quality(L + 1, kBeast)});
        hideRow(1);
        hideRow(2);
    } else if (type == BM::kBuildingTypeLaboratory) {
        initLaboratoryUnlocks(L);
        hideRow(2);
    } else if (type == BM::kBuildingTypeArena) {
        // The empty figures mark features that the repair opens: the names are still looked up,
        // but take the whole row and get no arrow.
        setIcon(0, {kBuildingSymbolTrials, "tournaments_challenge", {}, {}});
        setIcon(1, {kBuildingSymbolTournament, "tournament_pvp_name", {}, {}});
        hideRow(2);
    } else if (type == BM::kBuildingTypeCommTower) {
        setIcon(0, {kBuildingSymbolAlliances, "buildingupgrade_10_info", {}, {}});
        setIcon(1, {kBuildingSymbolAlliances, "buildingupgrade_11_info", {}, {}});
        hideRow(2);
    } else if (type == BM::kBuildingTypeCosmicDustCollector) {
        setIcon(0, {kBuildingSymbolDust, "buildingupgrade_14_info", tuning("CosmicDustCollectorCap", L),
                    tuning("CosmicDustCollectorCap", L + 1)});
        setIcon(1, {kBuildingSymbolDust, "buildingupgrade_15_info", tuning("CosmicDustCollectorRate", L),
                    tuning("CosmicDustCollectorRate", L + 1)});
        hideRow(2);
    } else if (type == BM::kBuildingTypeCosmicForge) {
        setIcon(0, {kBuildingSymbolDust, "buildingupgrade_16_info", sep(m_TargetTile->getCapacity()),
                    sep(m_TargetTile->getCapacity(L + 1))});
        constexpr const char* kTalisman = MonsterRarityManager::kTalismanNoun;
        setIcon(1,
                {kBuildingSymbolRarity, "buildingupgrade_17_info", quality(L, kTalisman), quality(L + 1, kTalisman)});
        hideRow(2);
    } else {
        // A building type reaches this fallback until it has a branch above. The log names the
        // tag, which tells which building needs one.
        setAllWood();
        Debug::log("all wood for: " + (m_TargetTile->tag() ? m_TargetTile->tag()->name : std::string()));
    }
}

// ---- Price and failure ----

void ConfirmationDialogUpgradeBuilding::checkForFailure() {
    if (!m_TargetTile) return;
    const auto error = BM::canScheduleAppointment(*m_TargetTile, BM::kAppointmentTypeUpgrade);
    // Only a lack of funds raises the cover. Another error from the manager leaves it hidden, so
    // the cover is no general sign that the upgrade can start.
    if (error == BM::kAppointmentErrorInsufficientFunds) {
        setChildText("reasonForFailure", shortfallReason());
        showDisplayChild("cantBuyCover", true);
    } else {
        showDisplayChild("cantBuyCover", false);
    }
}

std::string ConfirmationDialogUpgradeBuilding::shortfallReason() const {
    // A price beyond what the player can hold is never paid by waiting or collecting: the reason names the capacity
    // and the building that raises it, as the notices of a full storage do.
    const auto cost = m_TargetTile->getUpgradeCost();
    const Player* player = Player::player.get();
    if (cost && player) {
        // The -1 marks a cost type without a storage limit, such as stargems, and skips the
        // capacity check below.
        const int most = cost->m_Type == CostVO::kCostTypeCurrency ? player->getMaxCurrency()
                         : cost->m_Type == CostVO::kCostTypeDust   ? player->getMaxDust()
                                                                   : -1;
        // With room for 40,000, a price of 50,000 names the capacity, while a price of exactly
        // 40,000 can still be saved up and falls through to the ordinary shortfall.
        if (most >= 0 && cost->value > most) {
            const char* key = cost->m_Type == CostVO::kCostTypeCurrency ? "buildingupgrade_over_cap_info"
                                                                        : "buildingupgrade_over_dust_cap_info";
            return LocalizationManager::msg(key, {Utils::numberWithCommas(most)});
        }
    }
    // The text is picked by the building's tag id, not by its cost type, so a further building
    // priced in dust has to be added here to get the forge's wording.
    const bool forge = m_TargetTile->tag() && m_TargetTile->tag()->id == BM::kTileTagIdCosmicForge;
    // A broken building is mended, not upgraded, and its shortfall says so as the rest of the dialog does.
    if (isRepair()) return LocalizationManager::msg(forge ? "building_repair_dust_info" : "building_repair_lunar_info");
    return LocalizationManager::msg(forge ? "buildingupgrade_18_info" : "buildingupgrade_0_info");
}

void ConfirmationDialogUpgradeBuilding::showOnlyCostIcon() {
    const auto cost = m_TargetTile ? m_TargetTile->getUpgradeCost() : nullptr;
    const auto button = m_AcceptButton ? m_AcceptButton->getDisplayAsContainer() : nullptr;
    if (!cost || !button) return;
    const char* keep = cost->m_Type == CostVO::kCostTypeCurrency2  ? "gem"
                       : cost->m_Type == CostVO::kCostTypeCurrency ? "lunar"
                       : cost->m_Type == CostVO::kCostTypeDust     ? "dust"
                                                                   : nullptr;
    // A cost of another type leaves the three icons as they are drawn. This also protects the
    // comparison below, which must not get a null string.
    if (!keep) return;
    for (const char* icon : {"lunar", "dust", "gem"}) {
        // The std::string makes this a comparison of characters; two plain char pointers would be
        // compared by address.
        if (const auto display = button->getChildByName(icon)) display->setVisible(std::string(icon) == keep);
    }
}

void ConfirmationDialogUpgradeBuilding::initText() {
    const bool repair = isRepair();
    showDisplayChild("upgradeToLevel", !repair);
    showDisplayChild("info$upgradeLevel", !repair);
    showDisplayChild("title", repair);
    // An upgrade keeps the texts that the symbol brings along; the replacements below are for
    // repairs alone.
    if (!repair) return;
    if (const auto title = findChild<HudText>("title")) title->setStartText("comm_tower_repair");
    if (const auto time = findChild<HudText>("timeToUpgrade")) time->setStartText("TIME TO REPAIR");
    // A repair speaks of repairing throughout, as the tile bar's button that opened it does.
    if (const auto heading = findChild<HudText>("unlocksText")) heading->setStartText("building_repair_unlocks");
    if (const auto label = findChild<HudText>("upgradeText")) label->setStartText("comm_tower_repair");
}

// ---- Answers ----

void ConfirmationDialogUpgradeBuilding::onAcceptClick() {
    // Without a building there is nothing to buy; only declining closes the dialog then.
    if (!m_TargetTile) return;
    m_ReturnValue = kReturnTypeTrue;
    // The funds are checked again at each click, because the balance may have changed since
    // checkForFailure drew the cover.
    if (BM::canScheduleAppointment(*m_TargetTile, BM::kAppointmentTypeUpgrade) ==
        BM::kAppointmentErrorInsufficientFunds) {
        const auto costs = BM::getCostsForAppointment(*m_TargetTile, BM::kAppointmentTypeUpgrade);
        const auto cost = costs.empty() ? nullptr : costs.front();
        // Lunar and dust shortages each have a dialog that is given the full price, not the
        // missing part. For other currencies, or an empty cost list, none opens here.
        if (cost && cost->m_Type == CostVO::kCostTypeCurrency) {
            HudCreationManager::insufficientFundsLunarDialog(weakly(this, &Self::onRetryAccept),
                                                             {.lunarAmount = toInt(cost->value)});
        } else if (cost && cost->m_Type == CostVO::kCostTypeDust) {
            HudCreationManager::insufficientFundsDustDialog(weakly(this, &Self::onRetryAccept),
                                                            {.dustAmount = toInt(cost->value)});
        }
        // The dialog stays open after a shortage, so the player can come back to it once the funds
        // are there.
        return;
    }
    if (m_EndSoundId != ButtonElement::kNoSound) SoundManager::playById(m_EndSoundId);
    close();
}

void ConfirmationDialogUpgradeBuilding::onRetryAccept(DialogResult result) {
    // This dialog may have been closed while the funds dialog was up, and a closed one must not
    // buy. Going through onAcceptClick repeats the funds check, so a balance that is still short
    // opens the funds dialog again.
    if (result == kReturnTypeTrue && !isClosed()) onAcceptClick();
}

void ConfirmationDialogUpgradeBuilding::sendCallBackInternal() {
    // With a callback, paying is left to the opener, and a decline is passed on too. Doing both
    // would charge the player twice if the opener pays, so this branch returns.
    if (m_CallbackFunction) return ConfirmationDialog::sendCallBackInternal();
    if (m_ReturnValue == kReturnTypeTrue && m_TargetTile) {
        BM::payForAndScheduleAppointment(*m_TargetTile, BM::kAppointmentTypeUpgrade);
    }
}

void ConfirmationDialogUpgradeBuilding::cleanupInternal() {
    // These match the two values added in initVariablesInternal; a value added there needs its
    // removal here.
    removeVariable(kValueFilename);
    removeVariable(kValueTile);
    if (m_AcceptButton) m_AcceptButton->removeClickFunction();
    ConfirmationDialog::cleanupInternal();
}

}  // namespace driftkin
