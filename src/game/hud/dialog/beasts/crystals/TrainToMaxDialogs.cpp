/*
 * Two dialogs about training a beast to its top level: the first shows the stages and runes still
 * ahead, the second what is missing and its price. Both publish loot tags as variables under the
 * names of display children, and must remove them under the same names in cleanupInternal(). Their
 * text getters do more than return a value: where a stage, a rune or the lunar cost does not
 * apply, they return an empty string and also hide or move the pictures around it. Flags make each
 * of those moves happen only once.
 */
#include "game/hud/dialog/beasts/crystals/TrainToMaxDialogs.h"

#include <map>

#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "engine/vo/MonsterRecords.h"
#include "game/hud/common/HudImage.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"

namespace driftkin {
namespace {

// Index of the last evolution, not their number: three evolutions give 2. A beast without a tag
// gives 0, so runePlaces() finds no stage ahead and never touches the missing tag.
int lastStage(const Pet& pet) {
    return pet.tag ? static_cast<int>(pet.tag->m_Evos.size()) - 1 : 0;
}

// Title and text fall back separately, so a caller may give one and leave the other empty.
ConfirmationOptions purchaseTexts(const std::string& title, const std::string& info) {
    return {.title = title.empty() ? LocalizationManager::msg("Not_Enough_For_Max_Level") : title,
            .info = info.empty() ? LocalizationManager::msg("Following_Materials_For_Max_Level") : info};
}

}  // namespace

// ---- Before the purchase ----

PrepurchaseTrainToMaxDialog::PrepurchaseTrainToMaxDialog(Pet& pet, int totalLunarCost, ConfirmationCallback callback)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback)), m_SelectedPet(&pet), m_TotalLunarCost(totalLunarCost) {}

// The names given here reappear in the display names after "info$", as in "info$selectedPet", so
// the two must change together.
void PrepurchaseTrainToMaxDialog::describe(Members<PrepurchaseTrainToMaxDialog>& m) {
    m.include<ConfirmationDialog>()
        .getter("selectedPet", &PrepurchaseTrainToMaxDialog::selectedPet)
        .getter("selectedPetEvoOne", &PrepurchaseTrainToMaxDialog::selectedPetEvoOne)
        .getter("selectedPetEvoTwo", &PrepurchaseTrainToMaxDialog::selectedPetEvoTwo)
        .getter("lunarCost", &PrepurchaseTrainToMaxDialog::lunarCost);
}

// Holders are numbered from 1 at the beast's current stage, whatever that stage is. A beast at
// stage 1 with four evolutions has last = 3, so stage 1 fills holder 1 and stage 2 fills holder 2.
std::vector<PrepurchaseTrainToMaxDialog::RunePlace> PrepurchaseTrainToMaxDialog::runePlaces(const Pet& pet,
                                                                                            const Player& player) {
    std::vector<RunePlace> places;
    std::map<int, int> needed;
    const int last = lastStage(pet);
    int holder = 1;
    for (int stage = pet.getEvolutionStage(); stage < last; ++stage, ++holder) {
        const auto& evolution = pet.tag->m_Evos.at(static_cast<std::size_t>(stage));
        const auto& ids = evolution->m_RequiredLootIds;
        for (std::size_t i = 0; i < ids.size() && i < MonsterEvoVO::kMaxEvoItems; ++i) {
            // The tally runs across all stages, so runes are given out in the order they are
            // listed. If ids 7, 9 and 7 are needed and the player holds one of each, the first 7
            // and the 9 are covered, but the last 7 raises its count to 2 and is marked missing.
            const int count = ++needed[ids[i]];
            places.push_back({.holder = holder,
                              .place = static_cast<int>(i),
                              .lootId = ids[i],
                              .missing = player.getEvoItemCount(ids[i]) < count});
        }
    }
    return places;
}

// Path of a rune image inside its holder: holder 2, place 0 gives "picture2.RuneEvo0". Adding and
// removing a variable both go through here, so the keys agree.
std::string PrepurchaseTrainToMaxDialog::runeKey(const RunePlace& rune) const {
    return kRuneHolderPrefix + std::to_string(rune.holder) + "." + kRuneImagePrefix + std::to_string(rune.place);
}

// Walks the holders from 1 and stops at the first one the display does not have, so holders must
// be numbered without gaps. It reads m_Runes to tell which places are taken, and so must run after
// that list is filled.
void PrepurchaseTrainToMaxDialog::publishEmptyRunePlaces() {
    for (int holder = 1;; ++holder) {
        const auto row = Utils::getChildByName(getDisplay(), kRuneHolderPrefix + std::to_string(holder));
        if (!row) return;
        for (int place = 0; place < MonsterEvoVO::kMaxEvoItems; ++place) {
            const RunePlace empty{.holder = holder, .place = place};
            const bool used = std::ranges::any_of(
                m_Runes, [&](const RunePlace& rune) { return rune.holder == holder && rune.place == place; });
            const auto image = Utils::getChildByName(row, kRuneImagePrefix + std::to_string(place));
            if (used || !image) continue;
            image->setVisible(false);
            addVariable(nullptr, kValueLoot, runeKey(empty));
            // Remembered so that cleanupInternal() can remove the empty variable as well.
            m_EmptyPlaces.push_back(empty);
        }
    }
}

void PrepurchaseTrainToMaxDialog::initVariablesInternal() {
    // Without a player the list stays empty, and every rune place found in the display is then
    // hidden as unused.
    m_Runes = Player::player ? runePlaces(*m_SelectedPet, *Player::player) : std::vector<RunePlace>{};
    publishEmptyRunePlaces();
    for (const RunePlace& rune : m_Runes) {
        const auto holder = Utils::getChildByName(getDisplay(), kRuneHolderPrefix + std::to_string(rune.holder));
        const auto image =
            holder ? Utils::getChildByName(holder, kRuneImagePrefix + std::to_string(rune.place)) : nullptr;
        // Only the look depends on the missing flag; the loot variable is added for held and
        // missing runes alike.
        if (image && rune.missing) image->setFilters({kDarkenFilter});
        addVariable(LootManager::getTagById(rune.lootId), kValueLoot, runeKey(rune));
    }
    ConfirmationDialog::initVariablesInternal();
}

void PrepurchaseTrainToMaxDialog::initButtons() {
    if (const auto confirm = getChildElementByDisplayType<ButtonElement>(kConfirmButton)) {
        // The button is optional here. It is kept so that cleanupInternal() can take the click
        // function off again.
        m_ConfirmButton = confirm;
        m_ConfirmButton->addClickFunction(weakly(this, &PrepurchaseTrainToMaxDialog::onAcceptClick));
    }
    ConfirmationDialog::initButtons();
}

std::string PrepurchaseTrainToMaxDialog::selectedPet() const {
    return m_SelectedPet->getHudFilenameFullBody();
}

// Returns the file name of a stage's picture and, on the way, sets the filter of the element that
// shows it: none for an owned stage, darkened for one only seen, black for one never seen. With no
// player both checks are false, so the stage is black.
std::string PrepurchaseTrainToMaxDialog::stagePicture(int stage, const std::string& picture) const {
    const int speciesId = m_SelectedPet->id();
    const bool owned = Player::player && Player::player->hasOwnedMonsterByIdAndEvolution(speciesId, stage);
    const bool seen = Player::player && Player::player->hasSeenMonsterByIdAndEvolution(speciesId, stage);
    if (const auto image = findChild(picture)) {
        // The filter is also cleared for an owned stage, so that one set by an earlier call does
        // not stay.
        if (!owned)
            image->getDisplay()->setFilters({seen ? kDarkenFilter : kSilhouetteFilter});
        else
            image->getDisplay()->setFilters({});
    }
    return m_SelectedPet->tag->getHudFilenameFullBody(stage, m_SelectedPet->m_SkinIndex);
}

// Names that the display lacks are skipped, so a layout without one of the pictures still works.
void PrepurchaseTrainToMaxDialog::moveRight(const std::vector<std::string>& names, double by) const {
    for (const auto& name : names) {
        if (const auto element = Utils::getChildByName(getDisplay(), name)) element->setX(element->x() + by);
    }
}

// Picture of the next stage. With a last stage of 2, a beast at stage 1 gets the picture of stage
// 2; at stage 2 nothing is left, so picture and arrow are hidden and the rest moves right to close
// up. A picture 170 wide moves them by 170 / 1.7 = 100.
std::string PrepurchaseTrainToMaxDialog::selectedPetEvoOne() const {
    const int stage = m_SelectedPet->getEvolutionStage();
    if (stage + 1 <= lastStage(*m_SelectedPet)) return stagePicture(stage + 1, kEvoOnePicture);
    if (!m_ShiftedForOne) {
        m_ShiftedForOne = true;
        const auto picture = Utils::getChildByName(getDisplay(), kEvoOnePicture);
        const auto image = findChild<HudImage>(kEvoOnePicture);
        const double width = image ? image->m_Width : 0;
        if (picture) picture->setVisible(false);
        if (const auto arrow = Utils::getChildByName(getDisplay(), kArrowOne)) arrow->setVisible(false);
        moveRight({kPetPicture, kPictureZero}, static_cast<int>(width / kShiftForOneMissingStage));
    }
    return "";
}

// Picture of the stage after next. A beast on its last stage lacks this one and the next, so both
// getters shift the beast's own picture and the moves add up: with both pictures 170 wide, 100
// from the first and 85 from this one.
std::string PrepurchaseTrainToMaxDialog::selectedPetEvoTwo() const {
    const int stage = m_SelectedPet->getEvolutionStage();
    if (stage + 2 <= lastStage(*m_SelectedPet)) return stagePicture(stage + 2, kEvoTwoPicture);
    if (!m_ShiftedForTwo) {
        m_ShiftedForTwo = true;
        const auto picture = Utils::getChildByName(getDisplay(), kEvoTwoPicture);
        const auto image = findChild<HudImage>(kEvoTwoPicture);
        const double width = image ? image->m_Width : 0;
        if (picture) picture->setVisible(false);
        if (const auto arrow = Utils::getChildByName(getDisplay(), kArrowTwo)) arrow->setVisible(false);
        moveRight({kEvoOnePicture, kPetPicture, kArrowOne, kPictureZero, "picture1"},
                  static_cast<int>(width / kShiftForTwoMissingStages));
    }
    return "";
}

void PrepurchaseTrainToMaxDialog::cleanupInternal() {
    // Both lists together cover the keys added in initVariablesInternal(), so they must not change
    // while the dialog is open.
    for (const RunePlace& rune : m_Runes) removeVariable(kValueLoot, runeKey(rune));
    for (const RunePlace& rune : m_EmptyPlaces) removeVariable(kValueLoot, runeKey(rune));
    if (m_ConfirmButton) m_ConfirmButton->removeClickFunction();
    ConfirmationDialog::cleanupInternal();
}

void PrepurchaseTrainToMaxDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

// ---- The purchase ----

PurchaseTrainToMaxDialog::PurchaseTrainToMaxDialog(std::vector<MissingRune> runes, int missingLunar, int stargems,
                                                   ConfirmationCallback callback, const std::string& title,
                                                   const std::string& info)
    : ConfirmationDialog(kSymbol, kFlags, std::move(callback), purchaseTexts(title, info)),
      m_RuneDictionary(std::move(runes)),
      m_TotalCost(missingLunar),
      m_TotalStargemCost(stargems) {}

void PurchaseTrainToMaxDialog::describe(Members<PurchaseTrainToMaxDialog>& m) {
    m.include<ConfirmationDialog>()
        .getter("remainingRunesToStargems", &PurchaseTrainToMaxDialog::remainingRunesToStargems)
        .getter("runeTypeOne", &PurchaseTrainToMaxDialog::runeTypeOne)
        .getter("runeTypeTwo", &PurchaseTrainToMaxDialog::runeTypeTwo)
        .getter("totalLunarCost", &PurchaseTrainToMaxDialog::totalLunarCost);
}

void PurchaseTrainToMaxDialog::initVariablesInternal() {
    addVariable(this, kValueCost);
    // Image names count from 1 while the list counts from 0: entry 0 is published as "EvoItem1",
    // the same child that runeCount() hides when there is no first rune.
    for (std::size_t k = 0; k < m_RuneDictionary.size(); ++k) {
        addVariable(LootManager::getTagById(m_RuneDictionary[k].lootId), kValueLoot,
                    kRuneImagePrefix + std::to_string(k + 1));
    }
    ConfirmationDialog::initVariablesInternal();
}

void PurchaseTrainToMaxDialog::initButtons() {
    m_PurchaseRunesButton = &bindButton(kBuyButton, &PurchaseTrainToMaxDialog::onAcceptClick);
    ConfirmationDialog::initButtons();
}

// Count of the missing rune at this index. Past the end of the list there is no such rune, so its
// image is hidden and the count is left blank.
std::string PurchaseTrainToMaxDialog::runeCount(std::size_t index, const char* image) const {
    if (index < m_RuneDictionary.size()) return std::to_string(m_RuneDictionary[index].count);
    if (const auto rune = Utils::getChildByName(getDisplay(), image)) rune->setVisible(false);
    return "";
}

std::string PurchaseTrainToMaxDialog::runeTypeOne() const {
    return runeCount(0, kRuneOneImage);
}

std::string PurchaseTrainToMaxDialog::runeTypeTwo() const {
    return runeCount(1, kRuneTwoImage);
}

// Hides the lunar icon and moves the rune rows up into the space. With the icon at y 100 and the
// rune images at 150 and 200, the second image goes to 150 and then the first to 100. The counts
// move in the same way, with the lunar text as the top place.
void PurchaseTrainToMaxDialog::removeLunarRow() const {
    // The getter may be read again, and a second pass would copy the first rune's new height of
    // 100 to the second, putting both rows in one place.
    if (m_ChangedPositions) return;
    m_ChangedPositions = true;
    const auto named = [this](const char* name) { return Utils::getChildByName(getDisplay(), name); };
    const auto coin = named(kLunarIcon);
    const auto lunar = named(kLunarText);
    const auto runeOne = named(kRuneOneImage);
    const auto countOne = named(kRuneOneCount);
    const auto runeTwo = named(kRuneTwoImage);
    const auto countTwo = named(kRuneTwoCount);
    if (coin) coin->setVisible(false);
    const auto moveTo = [](const Ref<display::DisplayObject>& element, const Ref<display::DisplayObject>& place) {
        if (element && place) element->setY(place->y());
    };
    // Every row moves up one place, the second rune first so that it takes the first one's old height.
    moveTo(runeTwo, runeOne);
    moveTo(countTwo, countOne);
    moveTo(runeOne, coin);
    moveTo(countOne, lunar);
}

std::string PurchaseTrainToMaxDialog::totalLunarCost() const {
    // A cost of zero or less means that no lunar is missing, so the whole row goes rather than
    // showing a 0.
    if (m_TotalCost > 0) return Utils::numberWithCommas(m_TotalCost);
    removeLunarRow();
    return "";
}

void PurchaseTrainToMaxDialog::cleanupInternal() {
    removeVariable(kValueCost);
    for (std::size_t k = 0; k < m_RuneDictionary.size(); ++k) {
        removeVariable(kValueLoot, kRuneImagePrefix + std::to_string(k + 1));
    }
    ConfirmationDialog::cleanupInternal();
}

void PurchaseTrainToMaxDialog::setDialogFlags() {
    m_DialogFlag = kFlags;
}

}  // namespace driftkin
