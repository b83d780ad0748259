/*
 * Builds, places and animates the row of buttons and the name label for one tile. Setting a tile
 * triggers a build, which tears down the previous row, picks buttons from the tile's building and
 * its running jobs, measures them, attaches their tap handlers and starts the slide-in. A frame
 * listener then moves the row according to the animation state, and the end of a slide-out empties
 * the bar, drops the tile and sends an event on the display. The button list and the two lists of
 * positions are read by the same index, so they must be refilled and cleared together.
 */
#include "game/hud/main/TargetTileHud.h"

#include <cmath>

#include "engine/objects/Tile.h"
#include "engine/util/TextUtils.h"
#include "engine/vo/CostVO.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/core/Event.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"

namespace driftkin {

namespace {

using BM = BuildingManager;

// The bar has no symbol of its own: it stands in a fresh, empty sprite, which each build fills.
Ref<display::DisplayObjectContainer> makeContainer() {
    auto container = make<display::Sprite>();
    container->setName(TargetTileHud::kDisplayName);
    return container;
}

std::string bracketed(const std::string& name, const std::string& inside) {
    return name + " [" + inside + "]";
}

// Pairs a symbol's linkage name with a member function; wireButtons compares the name as text, so
// an entry must match the symbol's spelling exactly, including its case, as with
// finishRecipeButtonMC.
struct Wiring {
    const char* symbol;
    void (TargetTileHud::*handler)(ButtonMouseEvent&);
};

// The tap handler of each button, by its symbol.
constexpr Wiring kWiring[] = {
    {"SellTileButtonMC", &TargetTileHud::onSellClick},
    {"InfoButtonMC", &TargetTileHud::onInfoClick},
    {"StartBreedingButtonMC", &TargetTileHud::onBreedClick},
    {"FinishBreedingButtonMC", &TargetTileHud::onFinishBreedingClick},
    {"CancelBreedButtonMC", &TargetTileHud::onCancelBreedClick},
    {"EggButtonMC", &TargetTileHud::onEggClick},
    {"PetButtonMC", &TargetTileHud::onPetButtonClick},
    {"UpgradeButtonMC", &TargetTileHud::onUpgradeClick},
    {"FinishUpgradeButtonMC", &TargetTileHud::onFinishUpgradeClick},
    {"CancelUpgradeButtonMC", &TargetTileHud::onCancelUpgradeClick},
    {"FinishNowButtonMC", &TargetTileHud::onFinishConstructionClick},
    {"CollectLunarButtonMC", &TargetTileHud::onCollectLunarClick},
    {"ManagePetsButtonMC", &TargetTileHud::onManagePetsClick},
    {"CrystalizePetButtonMC", &TargetTileHud::onCrystalizePetClick},
    {"FinishCrystallizationButtonMC", &TargetTileHud::onFinishCrystallizingClick},
    {"FusePetsTogetherButtonMC", &TargetTileHud::onFuseTogetherClick},
    {"FinishFusingButtonMC", &TargetTileHud::onFinishFusingClick},
    {"CraftItemsButtonMC", &TargetTileHud::onCraftItemsClick},
    {"CreatePartyButtonMC", &TargetTileHud::onCreatePartyClick},
    {"RuneInventoryButtonMC", &TargetTileHud::onRuneClick},
    {"AllianceButtonMC", &TargetTileHud::onAllianceClick},
    {"ChallengeShopButtonMC", &TargetTileHud::onChallengeShopClick},
    {"AllianceChallengeRegisterButtonMC", &TargetTileHud::onAllianceChallengeRegisterClick},
    {"AllianceChallengeDeregisterButtonMC", &TargetTileHud::onAllianceChallengeDeregisterClick},
    {"AllianceChallengePlayButtonMC", &TargetTileHud::onAllianceChallengePlayClick},
    {"AllianceChallengeResultsButtonMC", &TargetTileHud::onAllianceChallengeResultsClick},
    {"ArenaButtonMC", &TargetTileHud::onArenaClick},
    {"SuperChargeButtonMC", &TargetTileHud::onSuperChargeClick},
    {"CraftTalismansButtonMC", &TargetTileHud::onCraftTalismansClick},
    {"finishRecipeButtonMC", &TargetTileHud::onFinishRecipeClick},
    {"TalismanEquipButtonMC", &TargetTileHud::onEquipTalismansClick},
    {"TalismanModifyButtonMC", &TargetTileHud::onModifyTalismansClick},
};

// The buttons that only show something.
constexpr const char* kDisplayOnly[] = {"AllianceChallengeButtonMC", "AllianceChallengeMatchmakingButtonMC",
                                        "AllianceChallengeClosingButtonMC"};

// The names under which the build binds values for one button.
constexpr const char* kButtonBindings[] = {"cost", "appointment", "loot", "pet", "slot", "centerSelectItem"};

// Room added to the measured text width when the label's field is resized, in the container's own
// unscaled units.
constexpr double kLabelPadding = 5;
// A multiple of the label's height, not a distance: a label 40 high stands at y = -60.
constexpr double kLabelLift = 1.5;

}  // namespace

// The base class receives the new sprite as its display, and m_Container is the same object seen
// as a container, so scaling or moving m_Display carries the buttons and the label along.
TargetTileHud::TargetTileHud(const Ref<MainHud>& parent)
    : HudElement(*makeContainer(), parent), m_Container(refCast<display::DisplayObjectContainer>(m_Display)) {}

// The result is null when the parent is gone, so place checks it before use.
Ref<MainHud> TargetTileHud::mainHud() const {
    return refCast<MainHud>(Ref<HudElement>(m_Parent));
}

// The tile is stored and bound before the display updates, because the build returns at once
// without a tile. A comm tower also listens to the player's alliance, since its buttons depend on
// membership and challenge status.
void TargetTileHud::setTile(Tile& tile) {
    m_Tile = tile;
    addVariable(m_Tile, kValueTile);
    const auto tag = tile.getBuildingTag();
    if (tag && tag->type == BM::kBuildingTypeCommTower) HudVariableManager::addListener(*this, "player$alliance");
    updateDisplay();
}

// Null before setTile and again once empty has run.
Ref<Tile> TargetTileHud::getTile() const {
    return m_Tile;
}

// ---- Build ----

void TargetTileHud::updateDisplayInternal() {
    // Once a slide-out or a hard cleanup has begun, a late update must not rebuild the row that is
    // leaving.
    if (m_CleaningUp || !m_Tile) return;
    // A reference of its own keeps the tile alive through the whole build, whatever happens to
    // m_Tile meanwhile.
    const Ref<Tile> tile = m_Tile;
    const Ref<TargetTileHud> self(this);

    // 1. Whatever the previous build made goes.
    for (const auto& display : m_AllButtons) {
        // Handlers come off first, because the button widgets are looked up among the child
        // elements, which cleanupChildren is about to clear away.
        if (const auto button = getChildElementByDisplay<ButtonElement>(*display)) button->removeClickFunction();
    }
    cleanupChildren();
    // This needs the names of the old buttons, so it has to run before m_AllButtons is cleared.
    removeButtonBindings();
    // The flag records that some build registered the target, and it stays set afterwards; the
    // target must not go on pointing at a button that is being thrown away.
    if (m_EverFinishBreeding) TutorialManager::removeTarget(kTargetSpeedUpBreeding);
    if (m_EverCreateParty) TutorialManager::removeTarget(kTargetCreateParty);
    // Only a habitat listens to the second timer. Dropping the listener here keeps a rebuild from
    // adding a second one, and a bar moved to another kind of building from keeping the old one.
    if (m_ListeningToSeconds) {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                       &TargetTileHud::refreshCollectLunar);
        m_ListeningToSeconds = false;
    }
    stopWatchingJobs();
    stopFollowingBalance();
    m_Container->removeChildren();
    m_AllButtons.clear();
    m_EggButtons.clear();
    m_PetButtons.clear();
    m_CostButtons.clear();
    m_CollectLunarButton = nullptr;
    m_NameLabel = nullptr;

    // 2. and 3.
    m_FrameCounter = 0;
    // The order matters: layOut measures the buttons just made, and the label is added after them
    // so that it is no part of the row's width.
    createButtons(*tile);
    layOut();
    createNameLabel(*tile);

    // 4. and 5.
    HudManager::searchChildren(m_Container, self);
    // The text can be set only now, after the search through the container, because it goes
    // through the label's HudText widget rather than the bare display object.
    if (const auto label = getChildElementByDisplay(*m_NameLabel)) {
        if (const auto text = label->findChild<HudText>("buildingname")) {
            text->setText(m_LabelText);
            TextUtils::selectWhichTextFormatForTextField(m_LabelText, text->textField());
            text->textField().setWidth(text->textField().textWidth() + kLabelPadding);
            // m_UnbiasedWidth is in stage units, so it is divided by the scale to centre the text
            // in container units. A row 400 wide at scale 2 is 200 inside; a field 60 wide then
            // puts the label at 100 - 30 = 70. Without buttons the width is 0 and the label
            // centres on the container's origin, which place puts at the middle of the stage.
            m_NameLabel->setX(m_UnbiasedWidth / Globals::s_GlobalScale / 2 - text->textField().width() / 2);
        }
    }

    // 6. to 9.
    wireButtons();
    for (const auto& button : m_CostButtons) markUnaffordable(button);
    setUpUpgradeButton(*tile);
    // Comes after layOut, since it reads the last button's resting position before it gathers the
    // buttons in the middle.
    startSlideIn();
    if (const auto tag = tile->getBuildingTag(); tag && tag->type == BM::kBuildingTypeHabitat) {
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this,
                                                    &TargetTileHud::refreshCollectLunar);
        m_ListeningToSeconds = true;
        // Called once by hand, so that the emptied amount on the collect button need not wait for
        // the next tick.
        refreshCollectLunar();
    }
    startWatchingJobs();
    place();
    // The loop runs over a copy, so a child that adds or removes elements while it initialises
    // cannot invalidate the iteration.
    for (const auto& child : std::vector(childElements())) {
        child->initVariables();
        child->updateDisplay();
        child->initCompleted();
    }
    // The bound prices have just drawn their own colours; the bar's word on what the player can pay stands last.
    recolourPrices();
}

Ref<display::DisplayObject> TargetTileHud::addButton(const std::string& symbol) {
    const auto button = display::createSymbol(symbol);
    // The index makes the name unique within the row: the first button could be InfoButtonMC0 and
    // the next UpgradeButtonMC1. Bindings are stored under this name, so it must not change while
    // the button lives.
    button->setName(symbol + std::to_string(m_AllButtons.size()));
    m_Container->addChild(button);
    m_AllButtons.push_back(button);
    return button;
}

void TargetTileHud::removeButtonBindings() {
    for (const auto& button : m_AllButtons) {
        // Tries each name on each button instead of recording which were bound; a new kind of
        // per-button value therefore has to be added to kButtonBindings to be removed.
        for (const char* name : kButtonBindings) removeVariable(name, button->name());
    }
}

void TargetTileHud::createButtons(Tile& tile) {
    // Works through three cases: a tile without a building tag, a building under construction, and
    // a finished building, whose buttons depend on its type. The order of the addButton calls is
    // the order from left to right on screen.
    const auto tag = tile.getBuildingTag();
    if (!tag) {
        const auto item = StoreManager::getStoreItemFromTile(tile);
        if (!item) return;
        const auto costs = item->getCosts();
        // Only the first cost counts: the sell button shows when that one is a currency, and
        // otherwise the bar holds just the name.
        if (!costs.empty() && costs.front() && costs.front()->m_Type == CostVO::kCostTypeCurrency)
            addButton("SellTileButtonMC");
        return;
    }
    // Construction hides all other actions, even the info button, until it ends or is paid off.
    if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeConstruction)) {
        const auto button = addButton("FinishNowButtonMC");
        bindSpeedUpCost(button, tile, BM::kAppointmentTypeConstruction, BM::kAppointmentSlotScheduled);
        TutorialManager::addTarget(kTargetFinishConstruction, button);
        return;
    }
    addButton("InfoButtonMC");
    const std::string& kind = tag->type;
    const bool upgrading = BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade);
    // The building's usual job, such as breeding or fusing; the finish buttons below take their
    // speed-up price from it. Upgrades and construction name their own job type instead.
    const auto defaultType = BM::getAppointmentTypeDefaultForTile(tile);
    const auto finishButton = [&](const char* symbol) {
        const auto button = addButton(symbol);
        bindSpeedUpCost(button, tile, defaultType, BM::kAppointmentSlotScheduled);
        return button;
    };
    if (kind == BM::kBuildingTypeBreeding) {
        // The outer test asks whether the building has breeding data in slot 0 at all, the inner
        // one whether a breeding is running; that decides between starting and finishing or
        // cancelling.
        if (BM::getAppointmentData(tile, BM::kAppointmentTypeBreed, 0)) {
            if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeBreed)) {
                m_FinishBreedingButton = finishButton("FinishBreedingButtonMC");
                m_EverFinishBreeding = true;
                TutorialManager::addTarget(kTargetSpeedUpBreeding, m_FinishBreedingButton);
                addButton("CancelBreedButtonMC");
            } else {
                TutorialManager::addTarget(kTargetBreed, addButton("StartBreedingButtonMC"));
            }
        }
    } else if (kind == BM::kBuildingTypeIncubation) {
        if (BM::getAppointmentData(tile, BM::kAppointmentTypeIncubate, 0)) createEggButton(tile);
    } else if (kind == BM::kBuildingTypeHabitat) {
        createBeastSlots(tile);
        createUpgradeGroup(tile);
        m_CollectLunarButton = addButton("CollectLunarButtonMC");
        if (const auto money = refCast<display::DisplayObjectContainer>(m_CollectLunarButton)) {
            // Clears the text drawn in the symbol, which would otherwise show until
            // refreshCollectLunar runs at the end of the build.
            if (const auto text = money->getChildByName<display::TextField>("collectionMoney")) text->setText("");
        }
    } else if (kind == BM::kBuildingTypeCryo) {
        addButton("ManagePetsButtonMC");
        createUpgradeGroup(tile);
    } else if (kind == BM::kBuildingTypeCrystallizer || kind == BM::kBuildingTypeFusion) {
        const bool crystallizer = kind == BM::kBuildingTypeCrystallizer;
        // A running upgrade takes the place of the building's own job; createUpgradeGroup then
        // offers to finish or cancel it.
        if (!upgrading) {
            const auto job = crystallizer ? BM::kAppointmentTypeCrystallize : BM::kAppointmentTypeFuse;
            if (BM::isAppointmentScheduled(tile, job)) {
                // Being in m_CostButtons lets the build mark the price when the player cannot
                // afford it.
                m_CostButtons.push_back(
                    finishButton(crystallizer ? "FinishCrystallizationButtonMC" : "FinishFusingButtonMC"));
            } else {
                addButton(crystallizer ? "CrystalizePetButtonMC" : "FusePetsTogetherButtonMC");
            }
        }
        createUpgradeGroup(tile);
    } else if (kind == BM::kBuildingTypeLaboratory) {
        if (!upgrading) addButton("CraftItemsButtonMC");
        createUpgradeGroup(tile);
    } else if (kind == BM::kBuildingTypeSpaceShip) {
        m_CreatePartyButton = addButton("CreatePartyButtonMC");
        m_EverCreateParty = true;
        TutorialManager::addTarget(kTargetCreateParty, m_CreatePartyButton);
        addButton("RuneInventoryButtonMC");
        addButton("BeastButtonMC");
        createUpgradeGroup(tile);
    } else if (kind == BM::kBuildingTypeCommTower) {
        createUpgradeGroup(tile);
        // An upgrade still to come means that the tower is not repaired yet, which labelText also
        // says in its brackets. Until then the bar offers no alliance or shop buttons.
        if (!BM::hasUpgrade(tile)) {
            addButton("AllianceButtonMC");
            addButton("ChallengeShopButtonMC");
            if (AllianceManager::isInAlliance()) createAllianceChallengeGroup();
        }
    } else if (kind == BM::kBuildingTypeQuantum) {
        // Supercharging is offered only while neither an upgrade nor an earlier boost is running.
        if (!BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade, 0) &&
            !BM::isAppointmentScheduled(tile, BM::kAppointmentTypeQuantumLunarBoost))
            addButton("SuperChargeButtonMC");
    } else if (kind == BM::kBuildingTypeArena) {
        createUpgradeGroup(tile);
        if (!BM::hasUpgrade(tile)) {
            addButton("ChallengeShopButtonMC");
            addButton("ArenaButtonMC");
        }
    } else if (kind == BM::kBuildingTypeCosmicDustCollector) {
        createUpgradeGroup(tile);
    } else if (kind == BM::kBuildingTypeCosmicForge) {
        // All three talisman actions disappear during an upgrade. Otherwise the first one depends
        // on whether a recipe is being made, while equipping and modifying stay available.
        if (!upgrading) {
            if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeCraftRecipe)) {
                finishButton("finishRecipeButtonMC");
            } else {
                addButton("CraftTalismansButtonMC");
            }
            addButton("TalismanEquipButtonMC");
            addButton("TalismanModifyButtonMC");
        }
        createUpgradeGroup(tile);
    }
}

void TargetTileHud::createUpgradeGroup(Tile& tile) {
    // A building at its last level gets no upgrade buttons, so callers need not check this
    // themselves.
    if (!BM::hasUpgrade(tile)) return;
    if (BM::isAppointmentScheduled(tile, BM::kAppointmentTypeUpgrade)) {
        const auto finish = addButton("FinishUpgradeButtonMC");
        bindSpeedUpCost(finish, tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotScheduled);
        m_CostButtons.push_back(finish);
        const auto cancel = addButton("CancelUpgradeButtonMC");
        // The cancel button receives the running upgrade itself, bound under the button's name, so
        // its handler and widgets can tell which job is meant.
        addVariable(BM::getAppointmentData(tile, BM::kAppointmentTypeUpgrade, BM::kAppointmentSlotScheduled),
                    "appointment", cancel->name());
    } else {
        addButton("UpgradeButtonMC");
    }
}

void TargetTileHud::createAllianceChallengeGroup() {
    // Registering and deregistering are for members who may manage challenges; in the open phase
    // other members see no challenge button at all.
    const bool manages = AllianceManager::canManageChallenges();
    switch (AllianceManager::getChallengeStatus()) {
        case AllianceManager::kChallengeStatusRegistrationOpen:
            if (manages) addButton("AllianceChallengeRegisterButtonMC");
            break;
        case AllianceManager::kChallengeStatusRegistered:
            addButton("AllianceChallengeButtonMC");
            if (manages) addButton("AllianceChallengeDeregisterButtonMC");
            break;
        case AllianceManager::kChallengeStatusMatchmaking: addButton("AllianceChallengeMatchmakingButtonMC"); break;
        case AllianceManager::kChallengeStatusActive:
            // An alliance that did not enter the active challenge gets no button for it.
            if (AllianceManager::isInAllianceChallenge()) addButton("AllianceChallengePlayButtonMC");
            break;
        case AllianceManager::kChallengeStatusClosing: addButton("AllianceChallengeClosingButtonMC"); break;
        case AllianceManager::kChallengeStatusEnded: addButton("AllianceChallengeResultsButtonMC"); break;
        default: break;
    }
}

// ---- Name label ----

std::string TargetTileHud::labelText(const Tile& tile) {
    const auto tag = tile.getBuildingTag();
    if (!tag) return tile.tileName();
    const std::string& kind = tag->type;
    const std::string& name = tag->name;
    // Levels count from 0. A habitat uses the number as it is to look up a rarity, while the plain
    // label at the end adds 1, so level 0 reads as level 1.
    const int level = BM::getUpgradeLevel(tile);
    if (kind == BM::kBuildingTypeHabitat) {
        // The catalogue's names are localized already.
        const auto rarity = MonsterRarityManager::getRarityByOrder(level);
        return bracketed(name, rarity ? rarity->m_Name : "");
    }
    if (kind == BM::kBuildingTypeQuantum || kind == BM::kBuildingTypeIncubation || kind == BM::kBuildingTypeBreeding)
        return name;
    if (kind == BM::kBuildingTypeArena || kind == BM::kBuildingTypeCommTower) {
        return BM::hasUpgrade(tile) ? bracketed(name, LocalizationManager::msg("comm_tower_broken")) : name;
    }
    if (kind == BM::kBuildingTypeCryo) {
        const auto type = BM::getAppointmentTypeDefaultForTile(tile);
        // Counts the jobs in scheduled slots as occupied places: three of them in a building with
        // capacity 10 give 3/10.
        const int used = static_cast<int>(BM::getAppointmentDatas(tile, type, BM::kAppointmentSlotScheduled).size());
        const int capacity = BM::getAppointmentCapacity(tile, type);
        return bracketed(name, LocalizationManager::msg(
                                   "cryo_capacity", ValueList{std::to_string(used) + "/" + std::to_string(capacity)}));
    }
    if (kind == BM::kBuildingTypeFusion || kind == BM::kBuildingTypeCrystallizer) {
        // The cast is there only because the call takes a counted reference to a mutable tile,
        // while this method promises not to change it.
        const auto quality = BM::getCurrentQuality(Ref<Tile>(const_cast<Tile*>(&tile)));
        const char* key = kind == BM::kBuildingTypeFusion ? "max_fuse_level" : "max_crystal_level";
        // "Up to" the rarest beasts it takes: where a language inflects a rarity standing for beasts after a word
        // such as "до", the form after a count is the one that the phrase takes.
        const std::string rarest =
            quality ? MonsterRarityManager::nameAgreeingWith(quality->m_Name, MonsterRarityManager::kCountedBeastsNoun)
                    : "";
        return bracketed(name, LocalizationManager::msg(key, ValueList{rarest}));
    }
    return bracketed(name, LocalizationManager::msg("building_level", ValueList{level + 1}));
}

void TargetTileHud::createNameLabel(Tile& tile) {
    // The text is only stored here; the build writes it into the field once the label's widget
    // exists.
    m_LabelText = labelText(tile);
    m_NameLabel = refCast<display::DisplayObjectContainer>(display::createSymbol("BuildingNameMC"));
    m_NameLabel->setName("buildingName");
    m_NameLabel->setY(-kLabelLift * m_NameLabel->height());
    // Starts transparent, and onFrame raises it step by step along with the buttons.
    m_NameLabel->setAlpha(0);
    m_Container->addChild(m_NameLabel);
}

// ---- Layout ----

void TargetTileHud::layOut() {
    const double scale = Globals::s_GlobalScale;
    // The scale is set on the whole bar, so positions below are in unscaled container units, while
    // the two stored sizes at the end are in stage units.
    m_Display->setScaleX(scale);
    m_Display->setScaleY(scale);
    m_StartX.clear();
    m_StartY.clear();
    double x = 0;
    double rowHeight = 0;
    for (const auto& button : m_AllButtons) {
        button->setPosition(x, kTargetEndPostionY);
        m_StartX.push_back(x);
        // The place below the row where buttons start and to which they leave. The loop puts each
        // button at its resting place for now, and startSlideIn moves it away again.
        m_StartY.push_back(3 * kButtonSpacingY);
        x += button->width() + kButtonSpacingX;
        rowHeight = std::max(rowHeight, button->height());
    }
    // Takes off the gap after the last button. If the spacing were 10, buttons 80 and 100 wide
    // would stand at 0 and 90, x would end at 200 and the row would be 190 wide, or 380 on the
    // stage at scale 2.
    const double rowWidth = m_AllButtons.empty() ? 0 : x - kButtonSpacingX;
    // The gap under the row is added after scaling, so it keeps its size at any scale. A bar
    // without buttons takes a fixed height, which leaves room for the label.
    m_UnbiasedHeight = m_AllButtons.empty() ? kNoButtonDefaultHeight : rowHeight * scale + kTileHudSpacingY;
    m_UnbiasedWidth = rowWidth * scale;
}

void TargetTileHud::place() {
    const auto stage = Globals::nativeStage;
    if (!stage) return;
    // Centred along the bottom edge: a bar 380 wide on a stage of 1024 starts at 512 - 190 = 322.
    const Point global{stage->stageWidth() / 2.0 - m_UnbiasedWidth / 2, stage->stageHeight() - m_UnbiasedHeight};
    const auto parent = m_Display->parent();
    // The parent may be scaled or shifted itself, so the stage point is converted into its
    // coordinates.
    const Point local = parent ? parent->globalToLocal(global) : global;
    m_Display->setPosition(local.x, local.y);
    if (m_AllButtons.empty()) return;
    // Covers only the buttons themselves, so the bottom gap that layOut added is taken off again.
    // It uses the measured size, not the buttons' current positions, which are already those of
    // the slide-in's start.
    const Rect row{global.x, global.y, m_UnbiasedWidth, m_UnbiasedHeight - kTileHudSpacingY};
    if (const auto hud = mainHud()) hud->makeWayForTargetHud(row);
}

// ---- Wiring ----

void TargetTileHud::wireButtons() {
    for (const auto& display : m_AllButtons) {
        const auto button = getChildElementByDisplay<ButtonElement>(*display);
        // Widgets exist only after the search in the build; a display without a button widget is
        // passed over.
        if (!button) continue;
        const std::string symbol = display->linkageName();
        if (std::ranges::find_if(kDisplayOnly, [&](const char* s) { return symbol == s; }) != std::end(kDisplayOnly)) {
            // These buttons report a state, so they neither shrink under a tap nor get a handler.
            button->setScaleWithClick(false);
            continue;
        }
        for (const auto& wiring : kWiring) {
            if (symbol == wiring.symbol) button->addClickFunction(ClickFunction(weakly(this, wiring.handler)));
        }
        // The tutorial can hold these three actions back. Its answer is read once per build, so a
        // change shows only after the next update.
        if (symbol == "CancelBreedButtonMC") button->setEnabled(TutorialManager::canCancelBreeding());
        if (symbol == "UpgradeButtonMC") button->setEnabled(TutorialManager::canUpgradeBuilding());
        if (symbol == "CreatePartyButtonMC") button->setEnabled(TutorialManager::canEditTeam());
    }
}

// ---- Animation ----

void TargetTileHud::startSlideIn() {
    if (m_AllButtons.empty()) {
        // With no buttons the frames still have to run, because they fade the name in. Returning
        // here also keeps back() from being called on an empty list.
        m_AnimationState = kAnimationStateIn;
        startFrames();
        return;
    }
    const auto& last = m_AllButtons.back();
    // Half the row's width, since the first button stands at 0: a last button at 90, 100 wide,
    // gives 95. An 80 wide button then starts at 55, so the row fans out from its centre.
    const double middle = (last->x() + last->width()) / 2;
    for (const auto& button : m_AllButtons) {
        button->setPosition(middle - button->width() / 2, 3 * kButtonSpacingY);
        button->setAlpha(0);
    }
    m_AnimationState = kAnimationStateIn;
    startFrames();
}

void TargetTileHud::startFrames() {
    // Guards against a second frame listener, which would run the animation at double speed; a
    // slide-out may start while the slide-in is still going.
    if (m_Framing) return;
    m_Framing = true;
    m_Display->addEventListener(Event::ENTER_FRAME, this, &TargetTileHud::onFrame);
}

void TargetTileHud::stopFrames() {
    // Clears the flag and tests its old value in one step, so repeated calls from the cleanup
    // paths do nothing.
    if (!std::exchange(m_Framing, false)) return;
    m_Display->removeEventListener(Event::ENTER_FRAME, this, &TargetTileHud::onFrame);
}

void TargetTileHud::onFrame() {
    const double t = m_FrameCounter;
    if (m_AnimationState == kAnimationStateIn) {
        // The share of the remaining way covered this frame: 0 at t = 0, and 1 - 2^-5, about 0.97,
        // halfway through. It applies to the current position rather than the starting one, so the
        // steps compound and the buttons settle early.
        const double e = 1 - std::pow(2, -10 * t / kButtonSlideDurationIn);
        if (m_NameLabel) m_NameLabel->setAlpha(std::min(1.0, m_NameLabel->alpha() + kButtonAlphaChangeAmount));
        for (std::size_t i = 0; i < m_AllButtons.size(); ++i) {
            const auto& button = m_AllButtons[i];
            // Cut to whole units, so that buttons do not rest at fractional positions.
            const double y = std::trunc(button->y() + (kTargetEndPostionY - button->y()) * e);
            const double x = std::trunc(button->x() + (m_StartX[i] - button->x()) * e);
            button->setPosition(x, y);
            button->setAlpha(std::min(1.0, button->alpha() + kButtonAlphaChangeAmount));
        }
        if (++m_FrameCounter >= kButtonSlideDurationIn) {
            m_FrameCounter = 0;
            m_AnimationState = kAnimationStateNone;
            stopFrames();
        }
    } else if (m_AnimationState == kAnimationStateOut) {
        const double e = 1 - std::pow(2, -10 * t / kButtonSlideDurationOut);
        if (m_NameLabel) m_NameLabel->setAlpha(std::max(0.0, m_NameLabel->alpha() - kButtonAlphaChangeAmount));
        for (std::size_t i = 0; i < m_AllButtons.size(); ++i) {
            const auto& button = m_AllButtons[i];
            // Only y changes on the way out: the buttons sink straight down from wherever they
            // stand, without gathering in the middle again.
            button->setY(std::trunc(button->y() + (m_StartY[i] - button->y()) * e));
            button->setAlpha(std::max(0.0, button->alpha() - kButtonAlphaChangeAmount));
        }
        if (++m_FrameCounter >= kButtonSlideDurationOut) {
            m_AnimationState = kAnimationStateNone;
            stopFrames();
            // Runs last, because it clears the lists that the loop above was reading and tells
            // listeners that the bar has gone.
            empty();
        }
    } else {
        // No animation is running, so a leftover listener takes itself off.
        stopFrames();
    }
}

void TargetTileHud::removeSlideTargets() {
    // Goes over a fixed set of targets whichever of them this bar registered. The breeding
    // speed-up and party targets are not among them; the cleanup removes those by their flags.
    for (const char* target : {kTargetBeastSlot, kTargetEggSlot, kTargetBreed, kTargetFinishConstruction})
        TutorialManager::removeTarget(target);
}

void TargetTileHud::activateSlideDownAnimation() {
    removeSlideTargets();
    // From here on updates are ignored, so the row leaving the screen cannot be rebuilt halfway.
    // The tile stays set until empty runs at the end of the slide.
    m_CleaningUp = true;
    m_AnimationState = kAnimationStateOut;
    startFrames();
}

void TargetTileHud::empty() {
    // The balance is let go before the buttons whose prices follow it are removed.
    stopFollowingBalance();
    m_Container->removeChildren();
    m_AllButtons.clear();
    m_EggButtons.clear();
    m_PetButtons.clear();
    m_CostButtons.clear();
    m_StartX.clear();
    m_StartY.clear();
    removeSlideTargets();
    removeVariable(kValueTile);
    m_Tile = nullptr;
    // Sent on the display, where the main HUD listens: the widget itself is cleaned up before its slide-out ends.
    Event event(kFinishedTileSlideOut);
    // Sent after the tile and the lists are cleared, so a listener that asks this bar for its tile
    // gets null.
    m_Display->dispatchEvent(event);
}

// The immediate way out, without animation. Handlers and bindings go first because both are found
// through m_AllButtons, which empty clears; empty still sends the slide-out event, so listeners
// learn of both endings in the same way.
void TargetTileHud::cleanupHard() {
    m_CleaningUp = true;
    for (const auto& display : m_AllButtons) {
        if (const auto button = getChildElementByDisplay<ButtonElement>(*display)) button->removeClickFunction();
    }
    removeButtonBindings();
    stopFrames();
    m_AnimationState = kAnimationStateNone;
    empty();
    cleanup();
}

void TargetTileHud::cleanupInternal() {
    // Undoes whatever registrations outlive a single build: tutorial targets, the second timer,
    // the watch on jobs and balance, and the frame listener. The base class comes last, after the
    // bar has stopped listening.
    if (m_EverFinishBreeding) TutorialManager::removeTarget(kTargetSpeedUpBreeding);
    if (m_EverCreateParty) TutorialManager::removeTarget(kTargetCreateParty);
    if (std::exchange(m_ListeningToSeconds, false)) {
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                       &TargetTileHud::refreshCollectLunar);
    }
    stopWatchingJobs();
    stopFollowingBalance();
    stopFrames();
    HudElement::cleanupInternal();
}

Ref<Tile> TargetTileHud::tileOf(ButtonMouseEvent& event) const {
    if (const auto button = event.targetButton()) {
        // A tile bound to the tapped button wins over the bar's own, which serves as the fallback
        // when the event has no button or the button carries no tile. The result can still be null
        // after empty.
        if (auto tile = button->getObject<Tile>(kValueTile)) return tile;
    }
    return m_Tile;
}

}  // namespace driftkin
