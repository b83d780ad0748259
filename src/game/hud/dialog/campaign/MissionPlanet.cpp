/*
 * Draws one battle marker on the close-up planet and handles its tap. The marker gets its planet
 * and battle id through inherited HUD values, and initCompletedInternal works out from them
 * whether it is locked. It also measures the anchor that later scaling keeps in place, then starts
 * deselected. A tap selects this marker first and then tells the MissionMap, which deselects the
 * previous one.
 */
#include "game/hud/dialog/campaign/MissionPlanet.h"

#include "engine/util/Utils.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/player/Player.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"

namespace driftkin {

namespace {

constexpr char kBattleButton[] = "battleButton";
constexpr char kButtonSymbol[] = "ZoomPlanetMissionMC";
constexpr char kValuePlanet[] = "planet";
constexpr char kValueBattleTag[] = "battleTag";
constexpr char kLabelSelected[] = "selected";
constexpr char kLabelNone[] = "none";
constexpr char kLabelStar[] = "star";
constexpr std::array<int, 3> kStarBits = {1, 2, 4};

// A colour matrix of four rows of five, whose last column is added to the channel. With 70, a red
// of 200 becomes 130; alpha is left as it is.
display::ColorMatrixFilter darkening(double amount) {
    return {{1, 0, 0, 0, -amount, 0, 1, 0, 0, -amount, 0, 0, 1, 0, -amount, 0, 0, 0, 1, 0}};
}

const display::DropShadowFilter kSelectedShadow{.distance = 6, .angle = 90, .alpha = 0.6, .blurX = 8, .blurY = 8};

void showFrame(const HudElement& owner, const std::string& name, const std::string& label) {
    if (const auto clip = refCast<display::MovieClip>(Utils::getChildByName(owner.getDisplay(), name)))
        clip->gotoAndStop(label);
}

}  // namespace

MissionPlanet::MissionPlanet(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void MissionPlanet::describe(Members<MissionPlanet>& m) {
    m.getter("missionName", &MissionPlanet::missionName);
}

void MissionPlanet::start() {
    HudElement::start();
    m_Button = findChild<ButtonElement>(kButtonSymbol);
}

void MissionPlanet::initVariablesInternal() {
    addVariable(this, kValueInfo);
    HudElement::initVariablesInternal();
}

int MissionPlanet::battleId() const {
    const Value value = getValue(kValueBattleTag);
    // Despite its name, the value holds the battle's integer id and not a tag. -1 means that none
    // was registered.
    return value.isNull() ? -1 : value.asInt();
}

std::string MissionPlanet::missionName() const {
    const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(battleId());
    return battle ? battle->m_LocName : "";
}

void MissionPlanet::initCompletedInternal() {
    // Anchored at the bottom centre of its artwork.
    const Rect bounds = m_Display->getBounds(m_Display->parent());
    // Must be measured before deselectThisMission below first shrinks the marker. It is not
    // measured again, so a marker moved later would be pulled back here by its next change of
    // scale.
    m_Anchor = {bounds.x + bounds.width / 2, bounds.bottom()};

    const Ref<CampaignPlanetTag> planet = getObject<CampaignPlanetTag>(kValuePlanet);
    const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(battleId());
    // A marker whose planet or battle can't be found counts as locked, so it can't be tapped.
    m_Locked = !planet || !battle || !CampaignManager::isBattleUnlocked(*planet, *battle);
    if (m_Button) {
        m_Button->setScaleWithClick(false);
        if (m_Locked) {
            m_Button->removeClickFunction();
            m_Button->surpressMouseEffect(true);
            m_Button->disable();
        } else {
            m_Button->addClickFunction(weakly(this, &MissionPlanet::onClick));
        }
    }
    deselectThisMission();
}

void MissionPlanet::updateDisplayInternal() {
    const Ref<CampaignPlanetTag> planet = getObject<CampaignPlanetTag>(kValuePlanet);
    const Ref<CampaignBattleTag> battle = CampaignManager::getBattleTagById(battleId());
    // Raises -1 to 0, since -1 has every bit set and would light all three stars.
    const int rating =
        planet && battle ? std::max(0, Player::player->getCampaignProgressStarRating(*planet, *battle)) : 0;
    for (std::size_t i = 0; i < kStarBits.size(); ++i) {
        showFrame(*this, "star" + std::to_string(i), (rating & kStarBits[i]) != 0 ? kLabelStar : kLabelNone);
    }
}

void MissionPlanet::setMarkerScale(double scale) {
    m_Display->setScale(scale);
    // Scaling shifts the artwork, so the bounds are taken afterwards and the difference is made
    // up. With an anchor of (100, 200) and new bounds centred at x = 95 with their bottom at 180,
    // the marker moves by (5, 20).
    const Rect bounds = m_Display->getBounds(m_Display->parent());
    m_Display->setPosition(m_Display->x() + m_Anchor.x - (bounds.x + bounds.width / 2),
                           m_Display->y() + m_Anchor.y - bounds.bottom());
}

void MissionPlanet::selectThisMission() {
    m_Selected = true;
    setMarkerScale(1);
    showFrame(*this, kBattleButton, kLabelSelected);
    // Puts the marker last among its siblings, so that at full size it is drawn over its
    // neighbours.
    if (const auto parent = m_Display->parent()) parent->setChildIndex(m_Display, parent->numChildren() - 1);
    // Both methods build this filter from kDarkening, so the one taken off has the same values as
    // the one put on.
    removeFilter(darkening(kDarkening));
    addFilter(kSelectedShadow);
    if (m_Button && !m_Locked) m_Button->surpressMouseEffect(true);
}

void MissionPlanet::deselectThisMission() {
    m_Selected = false;
    setMarkerScale(kDeselectedScale);
    showFrame(*this, kBattleButton, kLabelNone);
    removeFilter(kSelectedShadow);
    addFilter(darkening(kDarkening));
    // A locked marker is left out, because its mouse effect was turned off for good when it was
    // set up.
    if (m_Button && !m_Locked) m_Button->surpressMouseEffect(false);
}

void MissionPlanet::onClick() {
    if (m_Locked) return;
    const Ref<MissionMap> map = getParentByType<MissionMap>();
    if (!map) return;
    selectThisMission();
    map->showSelectedMission(battleId(), *this);
}

}  // namespace driftkin
