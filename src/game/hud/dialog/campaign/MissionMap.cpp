/*
 * Shows one planet close up and leads the player into a battle on it. showPlanet clears the last
 * planet, loads the new art, picks a battle and builds one marker per battle id. A tap on a marker
 * comes back through showSelectedMission, which moves the selection and redraws the stars and
 * runes. Both paths set m_SelectedBattleId, and openPreBattle later reads it, after a fuel
 * purchase if the player is short. The buttons must be bound by start() before showPlanet runs.
 * hide and cleanupInternal both undo the built planet through clearPlanet.
 */
#include "game/hud/dialog/campaign/MissionMap.h"

#include "engine/tags/LootTag.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/MissionPlanet.h"
#include "game/player/Player.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/loot/LootManager.h"
#include "managers/store/StoreManager.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTargets.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {

namespace {

constexpr char kValuePlanet[] = "planet";
constexpr char kValueBattleTag[] = "battleTag";
constexpr char kStartButton[] = "StartBattleMC";
constexpr char kBackButton[] = "CancelButtonMC";
constexpr char kPlanetParent[] = "planetParent";
constexpr char kElementsText[] = "elementsText";
constexpr char kThreeStarText[] = "threeStarText";
constexpr char kMarkerName[] = "mission";
constexpr char kLabelStar[] = "star";
constexpr char kLabelNone[] = "none";
// A star rating is a set of bits, one for each star, and not a count: 5 is 1 + 4, so it lights the
// first and third stars and leaves the second dark.
constexpr std::array<int, 3> kStarBits = {1, 2, 4};
constexpr int kMillisecondsPerSecond = 1000;

std::string runeName(int index) {
    return "rune" + std::to_string(index);
}

// A child that is missing, or that is not a MovieClip, is passed over silently.
void showFrame(const HudElement& owner, const std::string& name, const std::string& label) {
    if (const auto clip = refCast<display::MovieClip>(Utils::getChildByName(owner.getDisplay(), name)))
        clip->gotoAndStop(label);
}

}  // namespace

MissionMap::MissionMap(display::DisplayObject& display, const Ref<HudElement>& parent) : HudElement(display, parent) {}

void MissionMap::describe(Members<MissionMap>& m) {
    m.getter("missionName", &MissionMap::missionName)
        .getter("missionPlanetName", &MissionMap::missionPlanetName)
        .getter("getPlanetFuelCost", &MissionMap::getPlanetFuelCost)
        .getter("totalStars", &MissionMap::totalStars)
        .getter("missionDescription", &MissionMap::missionDescription)
        .getter("missionChallenge", &MissionMap::missionChallenge);
}

void MissionMap::start() {
    HudElement::start();
    // bindButton returns a reference, so both pointers are set from here on. showPlanet uses
    // m_StartButton without a null check and relies on that.
    m_StartButton = &bindButton(kStartButton, &MissionMap::onStartClick);
    m_BackButton = &bindButton(kBackButton, &MissionMap::onBackClick);
}

void MissionMap::initVariablesInternal() {
    addVariable(this, kValueInfo);
    addVariable(m_Planet, kValuePlanet);
    HudElement::initVariablesInternal();
}

void MissionMap::cleanupInternal() {
    // The tutorial targets go first, while the buttons they name are still held. clearPlanet looks
    // up the planet's parent among this element's children, so it has to run before the base class
    // cleans up.
    TutorialManager::removeTarget(TutorialTargets::kTargetFirstCampaignStart, m_StartButton);
    if (m_BackButton) TutorialManager::removeTarget(TutorialManager::kTargetCloseDialog, m_BackButton->getDisplay());
    clearPlanet();
    HudElement::cleanupInternal();
}

Ref<CampaignHud> MissionMap::campaignHud() const {
    return getParentByType<CampaignHud>();
}

// ---- What "info" shows ----

Ref<CampaignBattleTag> MissionMap::selectedBattle() const {
    // An id of 0 or less, such as the initial -1, means that no battle is selected. Callers must
    // expect null.
    return m_SelectedBattleId > 0 ? CampaignManager::getBattleTagById(m_SelectedBattleId) : nullptr;
}

std::string MissionMap::missionName() const {
    const Ref<CampaignBattleTag> battle = selectedBattle();
    return battle ? battle->m_LocName : "";
}

std::string MissionMap::missionPlanetName() const {
    return m_Planet ? m_Planet->planetTitle() : "";
}

std::string MissionMap::getPlanetFuelCost() const {
    return m_Planet ? std::to_string(m_Planet->getBattleFuelCost()) : "";
}

std::string MissionMap::totalStars() const {
    return std::to_string(Player::player->getTotalStarRating());
}

std::string MissionMap::missionDescription() const {
    return "We ain't got no description here!";
}

std::string MissionMap::missionChallenge() const {
    return "This doesn't appear to be in yet!";
}

// ---- Showing a planet ----

int MissionMap::chooseBattle(const CampaignPlanetTag& planet, const Ref<CampaignBattleTag>& given) {
    // The last battle is the fallback, and -1 stands for a planet without battles. The loop then
    // looks for the first battle with no stars, where -1 and 0 both count as none and an id
    // without a tag counts as -1. With ratings 7, 3, 0, -1 the third battle is chosen.
    int chosen = planet.m_BattleIds.empty() ? -1 : planet.m_BattleIds.back();
    bool chosenHasStars = true;
    for (const int battleId : planet.m_BattleIds) {
        const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(battleId);
        const int rating = battle ? Player::player->getCampaignProgressStarRating(planet, *battle) : -1;
        if (rating == -1 || rating == 0) {
            chosen = battleId;
            chosenHasStars = false;
            break;
        }
    }
    // The given battle counts only when the loop found no battle without stars. With ratings 7, 3,
    // 0 it is ignored and the third battle opens; with 7, 3, 1 it wins over the last one.
    if (given && chosenHasStars) return given->id;
    return chosen;
}

bool MissionMap::isShown() const {
    return m_Display->visible();
}

void MissionMap::showPlanet(CampaignPlanetTag& planet, const Ref<CampaignBattleTag>& battleTag) {
    // Art, markers and their variables from an earlier planet must be gone first, because the new
    // markers reuse the same names: mission0, mission1 and so on.
    clearPlanet();
    setVisible(true);
    // The planet covers the campaign's own close button: the tutorial points at this one meanwhile.
    if (m_BackButton) TutorialManager::addTarget(TutorialManager::kTargetCloseDialog, m_BackButton->getDisplay());
    m_Planet = &planet;
    // Replaces the value that initVariablesInternal registered, which was taken from m_Planet
    // before this planet was set.
    addVariable(m_Planet, kValuePlanet);

    if (TutorialManager::canFightBattle(planet)) {
        m_StartButton->enable();
    } else {
        m_StartButton->disable();
        if (!TutorialManager::isTutorialDialogViewed(kTutorialFuelCapacity))
            TutorialManager::showTutorialDialog(kTutorialFuelCapacity);
    }

    auto& parent = child(kPlanetParent);
    const auto container = parent.getDisplayAsContainer();
    // The art gets a container of its own, added before the markers so that it lies beneath them.
    // placePlanetArt can then centre it on the container's origin.
    m_PlanetArtContainer = make<display::Sprite>();
    container->addChild(m_PlanetArtContainer);
    // The load may complete after this map is gone, so the callback holds it weakly and does
    // nothing if it can't be locked.
    const Weak<MissionMap> self(this);
    m_PlanetArt = ClipAssetManager::load(planet.getFilename(), {.m_OnComplete = [self](display::DisplayObject& art) {
                                             if (const Ref<MissionMap> map = self.lock()) map->placePlanetArt(art);
                                         }});
    if (m_PlanetArt) m_PlanetArtContainer->addChild(m_PlanetArt);

    // Chosen before the markers are built: showStars reads it just below, and the loop compares
    // each id with it to find the marker to select.
    m_SelectedBattleId = chooseBattle(planet, battleTag);
    showStars();
    hideRunes();

    for (std::size_t i = 0; i < planet.m_BattleIds.size(); ++i) {
        const Ref<display::MovieClip> symbol = display::createSymbol(MissionPlanet::kSymbol);
        const std::string name = kMarkerName + std::to_string(i);
        symbol->setName(name);
        // Positions are optional for each battle, and a marker without one stays where its symbol
        // was created. A position of (400, 300) puts the marker at (400 - 260, 300 - 271) = (140,
        // 29).
        if (i < planet.m_BattleIdPositions.size() && planet.m_BattleIdPositions[i])
            symbol->setPosition(planet.m_BattleIdPositions[i]->x - kFailureInX,
                                planet.m_BattleIdPositions[i]->y - kFailureInY);
        container->addChild(symbol);
        // The battle id is registered under the marker's name before checkDisplay makes an element
        // of the symbol, since the marker reads its battle, and from that its lock, through this
        // value.
        parent.addVariable(planet.m_BattleIds[i], kValueBattleTag, name);
        HudManager::checkDisplay(symbol, &parent);
        const Ref<MissionPlanet> marker = parent.getChildElementByDisplay<MissionPlanet>(*symbol);
        if (!marker) continue;
        m_Markers.push_back(marker);
        // A new marker starts out deselected, so only the chosen one needs a call. Remembering it
        // lets showSelectedMission deselect it later.
        if (planet.m_BattleIds[i] == m_SelectedBattleId) {
            m_SelectedMarker = marker;
            marker->selectThisMission();
        }
    }
    showRunes();
    updateDisplay();
    TutorialManager::addTarget(TutorialTargets::kTargetFirstCampaignStart, m_StartButton);
}

void MissionMap::placePlanetArt(display::DisplayObject&) {
    // Null here means that clearPlanet has already let the art go, or that load has not yet
    // returned it.
    if (!m_PlanetArt) return;
    // Moves the art so that the centre of its bounds falls on the container's origin. Bounds
    // starting at x = 10 with a width of 200 have their centre at 110, so the art moves left by
    // 110.
    const Rect bounds = m_PlanetArt->getBounds(m_PlanetArt->parent());
    m_PlanetArt->setPosition(m_PlanetArt->x() - (bounds.x + bounds.width / 2),
                             m_PlanetArt->y() - (bounds.y + bounds.height / 2));
}

void MissionMap::showStars() {
    const Ref<CampaignBattleTag> battle = selectedBattle();
    const int rating = m_Planet && battle ? Player::player->getCampaignProgressStarRating(*m_Planet, *battle) : -1;
    for (std::size_t i = 0; i < kStarBits.size(); ++i) {
        // The test for a rating above 0 matters: -1 has every bit set, and without the test a
        // battle with no progress would show three stars.
        showFrame(*this, "star" + std::to_string(i),
                  rating > 0 && (rating & kStarBits[i]) != 0 ? kLabelStar : kLabelNone);
    }
    if (const Ref<HudText> text = findChild<HudText>(kThreeStarText)) {
        // Integer division drops the part second, so 90500 milliseconds read as 90 seconds.
        // Without a battle the text shows 0.
        const int seconds = battle ? Battle::thirdStarTime(battle->m_SpawnInfo) / kMillisecondsPerSecond : 0;
        text->setText(LocalizationManager::msg("battle_three_star", {seconds}));
    }
}

void MissionMap::hideRunes() {
    for (int i = 0; i < kRuneIcons; ++i) {
        if (const Ref<HudElement> icon = findChild(runeName(i))) icon->setVisible(false);
        // The loot value goes along with the icon, so a hidden icon does not keep the reward of an
        // earlier battle.
        removeVariable(kValueLoot, runeName(i));
    }
}

void MissionMap::showRunes() {
    const Ref<CampaignBattleTag> battle = selectedBattle();
    if (!battle) return;
    std::vector<Ref<LootTag>> runes;
    for (const int lootId : battle->m_RuneRewards) {
        const Ref<LootTag> tag = LootManager::getTagById(lootId);
        // A rune rewarded more than once gets a single icon, and ids without a loot tag are left
        // out.
        if (tag && std::ranges::find(runes, tag) == runes.end()) runes.push_back(tag);
    }
    // The symbol holds six icons; further runes are left out.
    if (std::ssize(runes) > kRuneIcons) runes.resize(kRuneIcons);

    const Ref<display::DisplayObject> label = Utils::getChildByName(m_Display, kElementsText);
    double centre = 0;
    double top = 0;
    if (label) {
        centre = label->x() + label->width() / 2;
        top = label->y() + label->height();
    }
    // This is the centre of the first icon, half the row's length left of the label's centre.
    // Three runes start at centre - 69 and six at centre - 172.5. The size is cast before 1 is
    // taken off, so an empty list can't wrap around as an unsigned number.
    double first = centre - kRuneSpacing * (static_cast<double>(runes.size()) - 1) / 2;
    // A long row centred under its label would reach over the end of the third star's words beside it, as six runes
    // do in the longer languages: it then starts where those words end.
    const Ref<display::DisplayObject> starText = Utils::getChildByName(m_Display, kThreeStarText);
    const Ref<HudElement> firstIcon = runes.empty() ? nullptr : findChild(runeName(0));
    if (label && starText && firstIcon && starText->parent() == label->parent()) {
        // Half an icon's width is added because first is a centre and not a left edge. If the
        // words end at 300 and the icon is 60 wide, the first centre is at least 330 and the icon
        // begins at 300. The parents must match, or the two x values could not be compared.
        first = std::max(first, starText->x() + starText->width() + firstIcon->getDisplay()->width() / 2);
    }
    for (std::size_t i = 0; i < runes.size(); ++i) {
        const Ref<HudElement> icon = findChild(runeName(static_cast<int>(i)));
        if (!icon) continue;
        addVariable(runes[i], kValueLoot, runeName(static_cast<int>(i)));
        const Ref<display::DisplayObject> display = icon->getDisplay();
        // Turns the icon's centre into its left edge. Without the label there is no row height to
        // go by, so the icon keeps its own y.
        display->setPosition(first + kRuneSpacing * static_cast<double>(i) - display->width() / 2,
                             label ? top : display->y());
        icon->setVisible(true);
        icon->updateDisplay();
    }
}

void MissionMap::showSelectedMission(int battleId, MissionPlanet& marker) {
    // The tapped marker has already selected itself, so only a different earlier one is
    // deselected. Tapping the selected marker again must not darken it.
    if (m_SelectedMarker && m_SelectedMarker.get() != &marker) m_SelectedMarker->deselectThisMission();
    m_SelectedMarker = &marker;
    m_SelectedBattleId = battleId;
    showStars();
    // Going from a battle with four runes to one with two would otherwise leave the third and
    // fourth icons showing.
    hideRunes();
    showRunes();
    updateDisplay();
}

// ---- Starting ----

void MissionMap::onStartClick() {
    if (!m_Planet) return;
    // With enough fuel the pre-battle dialog opens at once. Otherwise the purchase dialog comes
    // first and onFuelPurchase carries on from its answer.
    if (Player::player->canPayFuel(m_Planet->getBattleFuelCost())) return openPreBattle();
    HudCreationManager::purchaseFuelFromBattleDialog(completion(this, &MissionMap::onFuelPurchase),
                                                     {.planet = m_Planet});
}

void MissionMap::onFuelPurchase(DialogResult result, double fuel) {
    // Any other result, such as closing the dialog, leaves the player on the planet with nothing
    // started.
    if (result != kReturnTypeBattleFuel && result != kReturnTypeRefillFuel) return;
    // The purchase dialog has bought the fuel already and reports what is still missing; buying nothing would
    // still cost a stargem. A purchase that fails says so itself, and the pre-battle dialog opens all the same: it
    // will not start without fuel and offers the purchase again.
    if (fuel > 0) StoreManager::buyFuelRefill(fuel);
    openPreBattle();
}

void MissionMap::openPreBattle() {
    const Ref<CampaignHud> hud = campaignHud();
    const Ref<CampaignBattleTag> battle = selectedBattle();
    if (hud && m_Planet && battle) HudCreationManager::pvePreBattleDialog(*hud, *m_Planet, *battle);
}

// ---- Leaving ----

void MissionMap::onBackClick() {
    hide();
}

void MissionMap::onAndroidBackButton() {
    hide();
}

void MissionMap::hide() {
    // Read before setVisible(false), because isShown goes by the display's visibility. It keeps a
    // second hide from telling the campaign and the stage again that the planet was left.
    const bool wasShown = isShown() && m_Planet;
    setVisible(false);
    TutorialManager::removeTarget(TutorialTargets::kTargetFirstCampaignStart, m_StartButton);
    if (m_BackButton) TutorialManager::removeTarget(TutorialManager::kTargetCloseDialog, m_BackButton->getDisplay());
    clearPlanet();
    if (!wasShown) return;
    if (const Ref<CampaignHud> hud = campaignHud()) {
        hud->offerCloseToTutorial();
        hud->nothingSelectedFromPlanet();
    }
    if (Globals::nativeStage) Globals::nativeStage->dispatchEvent(HudEvent(kEventTypeNoBattleSelected));
}

void MissionMap::clearPlanet() {
    // The member is emptied before the unload, so a completion that still arrives finds null in
    // placePlanetArt.
    if (m_PlanetArt) ClipAssetManager::unload(std::exchange(m_PlanetArt, nullptr));
    const Ref<HudElement> parent = findChild(kPlanetParent);
    for (const Ref<MissionPlanet>& marker : m_Markers) {
        // The variable is removed by the display's name, the same one showPlanet registered it
        // under, while the marker is still attached to the parent.
        if (parent) parent->removeVariable(kValueBattleTag, marker->getDisplay()->name());
        marker->cleanup();
        if (parent) parent->removeChildElement(*marker);
    }
    m_Markers.clear();
    m_SelectedMarker = nullptr;
    // Takes away the art's container and the marker symbols together. Only the displays go here,
    // as their elements were cleaned up above.
    if (parent) parent->getDisplayAsContainer()->removeChildren();
    m_PlanetArtContainer = nullptr;
}

}  // namespace driftkin
