#include "support/game/Journey.h"

#include <poll.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/objects/Pet.h"
#include "engine/objects/Tile.h"
#include "engine/playfield/Playfield.h"
#include "engine/tags/MonsterTag.h"
#include "game/Debug.h"
#include "game/GameLoader.h"
#include "game/Globals.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/common/ScrollCollection.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/NewPetDialog.h"
#include "game/hud/dialog/beasts/breeding/NewEggDialog.h"
#include "game/hud/dialog/beasts/breeding/StartBreedingDialog.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/hud/dialog/tutorial/TutorialDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/main/TargetTileHud.h"
#include "game/hud/store/StoreItemButton.h"
#include "game/hud/store/StoreWidgets.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/startup/Main.h"
#include "managers/DialogManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/buildings/BuildingAppointmentDataVO.h"
#include "managers/buildings/BuildingManager.h"
#include "managers/buildings/BuildingManagerState.h"
#include "managers/data/LocalizationManager.h"
#include "managers/store/StoreItemVO.h"
#include "managers/store/StoreManager.h"
#include "platform/codec/Image.h"
#include "platform/core/Clock.h"
#include "platform/core/Unicode.h"
#include "platform/desktop/Application.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Events.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/io/Files.h"
#include "platform/scene/Stage.h"
#include "platform/services/NativeAlert.h"
#include "support/game/ContentFolder.h"
#include "support/game/FirstTutorial.h"

namespace driftkin::test {
namespace {

constexpr std::int64_t kTapPauseMillis = ButtonElement::kClickSpamTime + 300;
constexpr int kMostDismissedDialogs = 8;
/// Real time that an earlier start may take before it is ended.
constexpr unsigned kEarlierStartSeconds = 300;
constexpr int kDragSteps = 12;
/// Frames that a finger rests before it is lifted, so that a drag does not end in a flick.
constexpr int kDragRestFrames = 6;
/// Drags that may be needed to bring something into view before it counts as out of reach.
constexpr int kMostDrags = 10;
/// A building is in view when it lies within this share of the stage's size from its middle.
constexpr double kInViewShare = 0.3;
/// The longest single drag of the homeworld, in pixels along each axis.
constexpr double kLongestPan = 250;
/// Time enough for the game to send its pending changes.
constexpr std::int64_t kUploadMillis = 5000;
/// How long a player looks at something that covers what they want to tap, and how often.
constexpr std::int64_t kLongestLook = 5000;
constexpr std::int64_t kLookMillis = 250;
constexpr char kShopButton[] = "ShopButtonMC";
constexpr char kPlacementTick[] = "placementGui.ok";

Journey* s_Current = nullptr;

/// Shown: on the stage, with it and every ancestor visible.
bool shown(const display::DisplayObject& display) {
    if (!display.stage()) return false;
    Ref<display::DisplayObjectContainer> parent = display.parent();
    if (!display.visible()) return false;
    for (; parent; parent = parent->parent()) {
        if (!parent->visible()) return false;
    }
    return true;
}

/// Whether a press at the point reaches the display object or one of its descendants.
bool isUnder(const display::DisplayObject& display, Point point) {
    for (Ref<display::DisplayObject> at = Globals::nativeStage->targetAt(point); at; at = at->parent()) {
        if (at.get() == &display) return true;
    }
    return false;
}

Ref<Playfield> playfield() {
    const auto game = Game::getInstance();
    if (!game || !game->playfield) throw std::runtime_error("no homeworld on the screen");
    return game->playfield;
}

Ref<MainHud> mainHud() {
    const auto game = Game::getInstance();
    return game ? game->m_MainHud : nullptr;
}

/// The building's action bar is shown.
bool isSelected(const Tile& tile) {
    const auto hud = mainHud();
    return hud && hud->targetTileHud() && hud->targetTileHud()->getTile().get() == &tile;
}

/// What stands in front, for the messages of a step that fails.
std::string frontName() {
    if (const auto dialog = DialogManager::getActive()) return dialog->className();
    const auto hud = mainHud();
    if (hud && hud->targetTileHud()) return "the action bar";
    return "the homeworld";
}

/// The screens that take a tap, the front one first.
std::vector<Ref<HudElement>> frontScreens() {
    if (const auto dialog = DialogManager::getActive()) return {dialog};
    std::vector<Ref<HudElement>> screens;
    if (const auto hud = mainHud()) {
        if (hud->targetTileHud()) screens.push_back(hud->targetTileHud());
        screens.push_back(hud);
    }
    return screens;
}

/// The dialog of that class, once the notices that stand in front of it (tutorial texts, missions done, level-ups)
/// are sent away with the back key, as a player does once they are read.
template <class T>
Ref<T> frontDialog(const std::string& what) {
    for (int notice = 0; notice <= kMostDismissedDialogs; ++notice) {
        if (const auto dialog = refCast<T>(DialogManager::getActive())) return dialog;
        const bool queued = std::ranges::any_of(DialogManager::queuedDialogs(), [](const Ref<Dialog>& dialog) {
            return refCast<T>(dialog) && !dialog->isClosed();
        });
        if (!queued) break;
        DialogManager::onAndroidBackButton();
        Journey::runFor(kTapPauseMillis);
    }
    throw std::runtime_error(fmt::format("{} expected in front, but {} is", what, frontName()));
}

/// The middle of a building's footprint, where the game looks for it under a tap.
IsoVec middleOf(const Tile& tile) {
    return {tile.pos.x - (tile.xTiles() - 1) / 2.0, tile.pos.y - (tile.yTiles() - 1) / 2.0, tile.pos.z};
}

Point centreOf(const display::DisplayObject& display) {
    return display.getBounds(nullptr).center();
}

/// Drags the list until the display lies in its window.
void scrollIntoView(const ScrollCollection& list, const display::DisplayObject& item, const std::string& what) {
    const Rect window = list.getMaskRectangle();
    for (int drag = 0;; ++drag) {
        const Point at = centreOf(item);
        if (window.contains(at) && shown(item)) return;
        if (drag == kMostDrags) throw std::runtime_error(fmt::format("{} does not come into view", what));
        const Point middle = window.center();
        const Point reach{window.width / 3, window.height / 3};
        const Point step{std::clamp(middle.x - at.x, -reach.x, reach.x),
                         std::clamp(middle.y - at.y, -reach.y, reach.y)};
        Journey::drag(middle - step * 0.5, middle + step * 0.5);
    }
}

int intOr(const Value& value, int fallback) {
    return value.isNull() ? fallback : value.asInt();
}

bool boolOr(const Value& value) {
    return !value.isNull() && value.asBool();
}

}  // namespace

// The save to start from

Save Save::afterTutorial(int starter) {
    Save save;
    save.m_Starter = starter;
    return save;
}

Save Save::withLunar(int amount) && {
    m_Lunar = amount;
    return std::move(*this);
}

Save Save::withStarterKin(int count, int level) && {
    m_KinCount = count;
    m_KinLevel = level;
    return std::move(*this);
}

namespace {

/// A habitat with room for the beast, or null.
Ref<Tile> habitatFor(const Pet& pet) {
    for (const auto& habitat : Player::player->getBuildingTiles(BuildingManager::kBuildingTypeHabitat)) {
        if (BuildingManager::validPetPlacementLocation(pet.getIndex(), *habitat) == kTileSelectValid) return habitat;
    }
    return nullptr;
}

constexpr int kHabitatStoreItem = 24;

/// Beasts of the starter's species, each made as an egg's beast is and housed; while the habitats are full, another
/// is bought in the store.
void raiseKin(Journey& journey, int count, int level) {
    const int species = Player::player->pets.front()->id();
    for (int kin = 0; kin < count; ++kin) {
        const Ref<Pet> pet = Player::player->newPetById(species, level, "egg");
        if (!habitatFor(*pet)) journey.buyBuilding(kHabitatStoreItem);
        const Ref<Tile> habitat = habitatFor(*pet);
        if (!habitat) throw std::runtime_error("no habitat takes the beast");
        BuildingManager::scheduleAppointment(*habitat, BuildingManager::kAppointmentTypeFarm,
                                             BuildingManager::kAppointmentSlotIdle, {.petIndex = pet->getIndex()});
    }
}

}  // namespace

void Save::prepare(Journey& journey) const {
    if (!m_Starter) return;
    const std::string left = journey.playEarlierStart([this] {
        playTheFirstTutorial(*m_Starter);
        Journey::runFor(2000);
        Journey::closeTheWindow();
        return std::to_string(Globals::playerID);
    });
    const std::int64_t playerId = left.empty() ? 0 : std::stoll(left);
    if (playerId <= 0) throw std::runtime_error("the earlier start made no player");
    if (m_Lunar) {
        journey.onServer(
            [&](server::Context& context) { context.saves.setFields(playerId, {}, {{"currency", *m_Lunar}}); });
    }
    if (m_KinCount == 0) return;
    journey.playEarlierStart([this, &journey] {
        journey.start();
        raiseKin(journey, m_KinCount, m_KinLevel);
        Journey::runFor(2000);
        Journey::closeTheWindow();
        return std::string();
    });
}

// The journey

void Journey::SetUp() {
    s_Current = this;
    startServer();
    Files::setApplicationDirectory(packedContentFolder().string());
    Files::setStorageDirectory(m_Storage.path().string());
    useServer(gameServer().url());

    Debug::setErrorObserver([problems = m_Problems](const std::string& text) { problems->push_back(text); });
    LocalizationManager::missingKeys().add(
        [problems = m_Problems](const std::string& key) { problems->push_back("missing text " + key); });
    HudVariableManager::unresolvedBindings().add(
        [problems = m_Problems](const std::string& path, const std::string& name) {
            problems->push_back("unresolved binding " + name + " at " + path);
        });

    Application& application = Application::create({.width = m_StageWidth, .height = m_StageHeight});
    RodeDev::start(application);
}

void Journey::TearDown() {
    EXPECT_THAT(takeProblems(), testing::IsEmpty());
    s_Current = nullptr;
}

Journey& Journey::current() {
    if (!s_Current) throw std::logic_error("no journey is running");
    return *s_Current;
}

Journey& Journey::start(const Save& save) {
    save.prepare(*this);
    runUntil(&Journey::playing);
    runFor(2000);
    dismissDialogs();
    return *this;
}

Journey& Journey::tap(const std::string& nameOrSymbol) {
    const auto screens = frontScreens();
    for (const auto& screen : screens) {
        const auto widget = screen->findChild<HudElement>(nameOrSymbol);
        if (!widget) continue;
        if (!shown(*widget->getDisplay())) {
            throw std::runtime_error(fmt::format("{} is hidden on {}", nameOrSymbol, frontName()));
        }
        if (const auto button = refCast<ButtonElement>(widget); button && !button->m_ButtonEnabled) {
            throw std::runtime_error(fmt::format("{} is disabled on {}", nameOrSymbol, frontName()));
        }
        // Something laid over the screen, such as a splash, is waited out as a player would.
        const Point at = centreOf(*widget->getDisplay());
        for (std::int64_t waited = 0; !isUnder(*widget->getDisplay(), at); waited += kLookMillis) {
            if (waited >= kLongestLook) {
                throw std::runtime_error(fmt::format("{} on {} is covered", nameOrSymbol, frontName()));
            }
            runFor(kLookMillis);
        }
        return tap(at);
    }
    throw std::runtime_error(fmt::format("no {} on {}", nameOrSymbol, frontName()));
}

Journey& Journey::type(const std::string& field, const std::string& text) {
    tap(field);
    // What the field holds goes first, a key at a time from its end.
    Ref<HudText> widget;
    for (const auto& screen : frontScreens()) {
        if (!widget) widget = screen->findChild<HudText>(field);
    }
    if (!widget) throw std::runtime_error(fmt::format("{} on {} takes no text", field, frontName()));
    Application& application = Application::current();
    for (std::size_t held = unicode::length(widget->textField().text()); held > 0; --held) {
        application.keyDown({.keyCode = display::kKeyBackspace});
        application.keyUp({.keyCode = display::kKeyBackspace});
        frame();
    }
    application.typeText(text);
    runFor(kTapPauseMillis);
    return *this;
}

Journey& Journey::tapBuilding(const std::string& kind) {
    const auto buildings = Player::player->getBuildingTiles(kind);
    if (buildings.empty()) throw std::runtime_error(fmt::format("the player has no {} building", kind));
    return tapTile(*buildings.front());
}

Journey& Journey::tapTile(const Tile& tile) {
    // What stands in front of the homeworld (missions done, offers, notices) is sent away first, as a player does.
    dismissDialogs();
    if (DialogManager::hasDialog()) {
        throw std::runtime_error(fmt::format("{} stands in front of the homeworld", frontName()));
    }
    // A selected building takes its next tap as the one that puts its action bar away, and one whose construction
    // has just ended takes a tap for that; the player taps again until the building answers.
    if (isSelected(tile)) tapInView(tile);
    tapInView(tile);
    if (!DialogManager::hasDialog() && !isSelected(tile)) tapInView(tile);
    return *this;
}

Journey& Journey::tapInView(const Tile& tile) {
    const Point middle{m_StageWidth / 2.0, m_StageHeight / 2.0};
    for (int pan = 0;; ++pan) {
        const Point at = playfield()->getScreenCoordsFromIso(middleOf(tile));
        const Point off = at - middle;
        if (std::abs(off.x) <= m_StageWidth * kInViewShare && std::abs(off.y) <= m_StageHeight * kInViewShare) {
            return tap(at);
        }
        if (pan == kMostDrags)
            throw std::runtime_error(fmt::format("tile {} cannot be brought into view", tile.luid()));
        const Point step{std::clamp(-off.x, -kLongestPan, kLongestPan), std::clamp(-off.y, -kLongestPan, kLongestPan)};
        drag(middle - step * 0.5, middle + step * 0.5);
    }
}

Journey& Journey::wait(std::chrono::milliseconds duration) {
    for (const std::int64_t end = Clock::millis() + duration.count(); Clock::millis() < end;) {
        frame();
        // A game left without a touch for long says so, and a player answers it and plays on.
        if (const Ref<NativeAlert> alert = NativeAlert::current()) {
            alert->press(0);
            runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
            runFor(2000);
            dismissDialogs();
        }
    }
    return *this;
}

Journey& Journey::restart() {
    reloadFromTheServer();
    dismissDialogs();
    return *this;
}

Journey& Journey::pickFromList(const std::string& listName, int index) {
    const Ref<Dialog> dialog = DialogManager::getActive();
    if (!dialog) throw std::runtime_error(fmt::format("no dialog shows the list {}", listName));
    const auto list = dialog->findChild<PetListVerticalCenterSelect>(listName);
    if (!list || !shown(*list->getDisplay())) {
        throw std::runtime_error(fmt::format("no list {} shown on {}", listName, frontName()));
    }
    if (index < 0 || index >= std::ssize(list->entries())) {
        throw std::runtime_error(fmt::format("the list {} has no entry {}", listName, index));
    }
    const Ref<Pet> wanted = list->entries()[index]->getTargetPet();
    const Rect window = list->getMaskRectangle();
    for (int drag = 0; list->selectedPet() != wanted; ++drag) {
        if (drag == kMostDrags) throw std::runtime_error(fmt::format("entry {} of {} is not chosen", index, listName));
        const Ref<HudElement> selected = list->getSelectedObject();
        const Point line = selected ? centreOf(*selected->getDisplay()) : window.center();
        const Point at = centreOf(*list->entries()[index]->getDisplay());
        const double reach = window.height / 3;
        const double step = std::clamp(line.y - at.y, -reach, reach);
        // The player takes hold of the wanted beast, or of the one nearest it, and pulls it towards the middle.
        const double margin = window.height / 10;
        const Point from{at.x, std::clamp(at.y, window.y + margin, window.bottom() - margin)};
        Journey::drag(from, from + Point{0, step});
        runFor(1000);
    }
    return *this;
}

Journey& Journey::pickParents(int left, int right) {
    frontDialog<StartBreedingDialog>("the breeding dialog");
    pickFromList(StartBreedingDialog::kSelectorLeft, left);
    return pickFromList(StartBreedingDialog::kSelectorRight, right);
}

Journey& Journey::readNotices() {
    for (int notice = 0; notice < kMostDismissedDialogs; ++notice) {
        const Ref<Dialog> front = DialogManager::getActive();
        if (!refCast<TutorialDialog>(front) && !refCast<InfoDialog>(front)) break;
        DialogManager::onAndroidBackButton();
        runFor(kTapPauseMillis);
    }
    return *this;
}

Journey& Journey::collectEgg() {
    tapBuilding(BuildingManager::kBuildingTypeBreeding);
    frontDialog<NewEggDialog>("the new egg");
    return tap("IncubateDialogButtonMC");
}

Journey& Journey::hatchAndPlace() {
    tapBuilding(BuildingManager::kBuildingTypeIncubation);
    const auto hatched = frontDialog<NewPetDialog>("the hatched beast");
    const Ref<Pet> pet = hatched->getObject<Pet>(HudValueNames::kValuePet);
    if (!pet) throw std::runtime_error("the hatched beast's dialog shows no beast");
    tap(NewPetDialog::kPlaceButton);
    return chooseBuildingFor(BuildingManager::kBuildingTypeHabitat, pet->getIndex());
}

Journey& Journey::chooseBuildingFor(const std::string& kind, int petIndex) {
    if (!playfield()->isTileSelectInProgress()) {
        throw std::runtime_error(fmt::format("the game asks for no building; {} is in front", frontName()));
    }
    std::vector<std::string> refusals;
    for (const auto& building : Player::player->getBuildingTiles(kind)) {
        const TileSelectResult answer = BuildingManager::validPetPlacementLocation(petIndex, *building);
        if (answer == kTileSelectValid) {
            tapTile(*building);
            if (playfield()->isTileSelectInProgress()) throw std::runtime_error("the chosen building was not taken");
            return *this;
        }
        const int error = BuildingManager::canScheduleAppointment(
            *building, BuildingManager::getAppointmentTypeDefaultForTile(*building),
            BuildingManager::kAppointmentSlotIdle, {.petIndex = petIndex});
        const auto quality = BuildingManager::getCurrentQuality(building);
        refusals.push_back(fmt::format("{} at upgrade {} for {} answers {} (error {})", building->luid(),
                                       BuildingManager::getUpgradeLevel(*building), quality ? quality->m_Name : "-",
                                       int(answer), error));
    }
    const Ref<Pet> pet = Player::player->getPetByPetIndex(petIndex);
    const auto rarity = pet && pet->tag ? pet->tag->rarity() : nullptr;
    throw std::runtime_error(fmt::format("no {} building can take beast {} ({}) of {}: {}", kind, petIndex,
                                         rarity ? rarity->m_Name : "-", Player::player->pets.size(),
                                         fmt::join(refusals, ", ")));
}

Journey& Journey::buyBuilding(int storeItemId) {
    tap(kShopButton);
    const auto store = frontDialog<StoreDialog>("the store");
    tap(StoreManager::kTabBuildings);
    runFor(1000);
    Ref<StoreItemButton> button;
    store->storeItems()->forEachChildElementByType<StoreItemButton>([&](StoreItemButton& item) {
        if (item.selectedItem() && item.selectedItem()->id == storeItemId) button = Ref<StoreItemButton>(&item);
    });
    if (!button) throw std::runtime_error(fmt::format("the store offers no item {}", storeItemId));
    scrollIntoView(*store->storeItems(), *button->getDisplay(), fmt::format("store item {}", storeItemId));
    if (!button->m_ButtonEnabled) throw std::runtime_error(fmt::format("store item {} is disabled", storeItemId));
    std::set<int> standing;
    for (const auto& building : Player::player->getBuildingTiles()) standing.insert(building->luid());
    tap(*button);
    confirmPlacement();
    for (const auto& building : Player::player->getBuildingTiles()) {
        if (!standing.contains(building->luid())) return wait(timeLeft(*building));
    }
    throw std::runtime_error(fmt::format("store item {} put up no building", storeItemId));
}

Journey& Journey::upgradeBuilding(const Tile& building) {
    tapTile(building).tap("UpgradeButtonMC").tap("BuyBuildingUpgradeButtonMC");
    if (!BuildingManager::isAppointmentScheduled(building, BuildingManager::kAppointmentTypeUpgrade)) {
        throw std::runtime_error(fmt::format("building {} is not being upgraded", building.luid()));
    }
    return wait(timeLeft(building));
}

Ref<Tile> Journey::newestBuilding(const std::string& kind) {
    Ref<Tile> newest;
    for (const auto& building : Player::player->getBuildingTiles(kind)) {
        if (!newest || building->luid() > newest->luid()) newest = building;
    }
    if (!newest) throw std::runtime_error(fmt::format("the player has no {} building", kind));
    return newest;
}

Journey& Journey::confirmPlacement() {
    if (!playfield()->isPlacementInProgress()) throw std::runtime_error("nothing is being placed");
    const auto tick = playfield()->placementGui->getChildByName(kPlacementTick);
    if (!tick || !tick->visible()) throw std::runtime_error("the placement shows no tick");
    tap(tick->localToGlobal(tick->getBounds(tick.get()).center()));
    return wait(std::chrono::seconds(1));
}

std::vector<SavedBeast> Journey::savedBeasts() {
    // The game sends its changes every few seconds.
    runFor(kUploadMillis);
    settle();
    std::vector<SavedBeast> beasts;
    const std::int64_t playerId = Globals::playerID;
    onServer([&](server::Context& context) {
        std::map<int, int> habitats;
        std::map<int, int> vaults;
        for (const auto& [path, building] : context.saves.elements(playerId, "buildingTable")) {
            const int luid = intOr(building["luid"], 0);
            for (const auto& [jobPath, job] : context.saves.elements(playerId, path + "/appointmentDatas")) {
                const int pet = intOr(job["petIndex"], -1);
                if (pet < 0) continue;
                const int type = intOr(job["type"], 0);
                if (type == BuildingManager::kAppointmentTypeFarm) habitats[pet] = luid;
                if (type == BuildingManager::kAppointmentTypeFreeze) vaults[pet] = luid;
            }
        }
        for (const auto& [path, pet] : context.saves.elements(playerId, "pets")) {
            SavedBeast beast{.index = intOr(pet["index"], -1),
                             .name = pet["name"].isNull() ? std::string() : pet["name"].asText(),
                             .species = intOr(pet["tagId"], 0),
                             .level = intOr(pet["level"], 1),
                             .echelon = intOr(pet["echelon"], 0),
                             .inBreeding = boolOr(pet["inBreeding"]),
                             .inCryo = boolOr(pet["inCryo"]),
                             .inFusion = boolOr(pet["inFusion"]),
                             .inIncubation = boolOr(pet["inIncubation"])};
            beast.habitat = habitats.contains(beast.index) ? habitats[beast.index] : 0;
            beast.cryo = vaults.contains(beast.index) ? vaults[beast.index] : 0;
            beasts.push_back(beast);
        }
    });
    return beasts;
}

std::chrono::milliseconds Journey::timeLeft(const std::string& kind) {
    const auto buildings = Player::player->getBuildingTiles(kind);
    return buildings.empty() ? std::chrono::milliseconds{} : timeLeft(*buildings.front());
}

std::chrono::milliseconds Journey::timeLeft(const Tile& building) {
    double finish = 0;
    for (const auto type : {BuildingManager::kAppointmentTypeConstruction, BuildingManager::kAppointmentTypeUpgrade,
                            BuildingManager::getAppointmentTypeDefaultForTile(building)}) {
        if (type == BuildingManager::kAppointmentTypeFarm) continue;
        for (const auto& job : BuildingManager::getAppointmentDatasForType(building, type)) {
            if (job->isScheduled()) finish = std::max(finish, job->getFinishTime());
        }
    }
    const double left = finish - buildings::now();
    return left <= 0 ? std::chrono::milliseconds{} : std::chrono::seconds(toInt(std::ceil(left)) + 1);
}

// Lower-level moves

bool Journey::playing() {
    return Game::getInstance() && Game::gameMode() == GAME_MODE_PLAY;
}

void Journey::savePicture(const std::string& name) {
    const char* folder = std::getenv("DRIFTKIN_PICTURES");
    if (!folder) return;
    Files::write(fmt::format("{}/{}.png", folder, name), encodePng(Application::current().screenshot()));
}

Journey& Journey::tap(Point point) {
    Application::current().pointerDown(point);
    frame();
    Application::current().pointerUp(point);
    runFor(kTapPauseMillis);
    return current();
}

Journey& Journey::tap(const HudElement& widget) {
    return tap(*widget.getDisplay());
}

Journey& Journey::tap(const display::DisplayObject& display) {
    return tap(centreOf(display));
}

Journey& Journey::tap(const HudElement& screen, const std::string& nameOrSymbol) {
    return tap(screen.child(nameOrSymbol));
}

Journey& Journey::drag(Point from, Point to) {
    Application& application = Application::current();
    application.pointerDown(from);
    frame();
    for (int step = 1; step <= kDragSteps; ++step) {
        application.pointerMove(from + (to - from) * (step / double(kDragSteps)));
        frame();
    }
    for (int rest = 0; rest < kDragRestFrames; ++rest) {
        application.pointerMove(to);
        frame();
    }
    application.pointerUp(to);
    runFor(500);
    return current();
}

void Journey::reloadFromTheServer() {
    runFor(kUploadMillis);
    settle();
    GameLoader::forceReload();
    runUntil([] { return GameLoader::errorFlags() == GameLoader::kFlagsNoError && playing(); });
    runFor(2000);
}

void Journey::dismissDialogs() {
    for (int notice = 0; notice < kMostDismissedDialogs && DialogManager::hasDialog(); ++notice) {
        DialogManager::onAndroidBackButton();
        runFor(kTapPauseMillis);
    }
}

void Journey::closeTheWindow() {
    Application& application = Application::current();
    application.requestExit();
    runUntil([&application] { return !application.executeInBackground(); });
}

std::string Journey::playEarlierStart(const std::function<std::string()>& session) {
    int channel[2] = {-1, -1};
    if (::pipe(channel) != 0) throw std::runtime_error("no pipe for the earlier start");
    void* shared =
        ::mmap(nullptr, sizeof(std::atomic<std::int64_t>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("no shared clock for the earlier start");
    auto* clock = new (shared) std::atomic<std::int64_t>(Clock::epochMillis());
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("the earlier start cannot be forked");
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(kEarlierStartSeconds);
        s_ClockMirror = clock;
        int code = 0;
        try {
            const std::string answer = session();
            if (::write(channel[1], answer.data(), answer.size()) != std::ssize(answer)) code = 1;
        } catch (const std::exception& error) {
            fmt::print(stderr, "The earlier start failed: {}\n", error.what());
            code = 1;
        }
        for (const std::string& problem : takeProblems()) {
            fmt::print(stderr, "The earlier start saw: {}\n", problem);
            code = 1;
        }
        if (HasFailure()) code = 1;
        std::fflush(nullptr);
        // Without destructors, which would remove the folders that the test goes on with.
        ::_exit(code);
    }
    ::close(channel[1]);
    std::string answer;
    std::array<char, 256> buffer{};
    for (;;) {
        // The server here answers the earlier start by the time that start has reached.
        pollfd ready{.fd = channel[0], .events = POLLIN, .revents = 0};
        const int polled = ::poll(&ready, 1, 1);
        if (const std::int64_t ahead = clock->load() - Clock::epochMillis(); ahead > 0) Clock::advance(ahead);
        if (polled <= 0) continue;
        const ssize_t got = ::read(channel[0], buffer.data(), buffer.size());
        if (got <= 0) break;
        answer.append(buffer.data(), got);
    }
    ::close(channel[0]);
    ::munmap(shared, sizeof(std::atomic<std::int64_t>));
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the earlier start failed";
    return answer;
}

std::vector<std::string> Journey::takeProblems() {
    return std::exchange(*m_Problems, {});
}

}  // namespace driftkin::test
