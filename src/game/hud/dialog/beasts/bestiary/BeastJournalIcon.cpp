/*
 * Shows one species at one stage as owned, seen or unknown, then bakes the picture into a single
 * bitmap. Species and stage come from variables that must be set before the icon is initialised;
 * the player's record then picks the frame and the filters. When the image loads or fails, the
 * icon reports once to its category, whose count drives the loading bar. Taps reach
 * onProfileClick() from the list, or from the icon's own listener when no category stands above
 * it.
 */
#include "game/hud/dialog/beasts/bestiary/BeastJournalIcon.h"

#include "engine/tags/MonsterTag.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/dialog/beasts/bestiary/BeastInfoDialog.h"
#include "game/hud/dialog/beasts/bestiary/BeastsByType.h"
#include "game/player/Player.h"
#include "managers/battle/ElementManager.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

constexpr double kGreyShare = 0.3;
// The three colour channels each become 0.3 * (R + G + B) and alpha passes through: (200, 100, 50)
// turns into 105 in all three.
const display::ColorMatrixFilter kDesaturate{{kGreyShare, kGreyShare, kGreyShare, 0, 0,  //
                                              kGreyShare, kGreyShare, kGreyShare, 0, 0,  //
                                              kGreyShare, kGreyShare, kGreyShare, 0, 0,  //
                                              0,          0,          0,          1, 0}};
// Only the alpha row holds a 1, so the colours go to black while the transparency stays, which
// leaves the outline.
const display::ColorMatrixFilter kDarken{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}};

bool ownedBy(const Player& player, const MonsterTag& species, int stage) {
    return player.hasOwnedMonsterByIdAndEvolution(species.id, stage);
}

}  // namespace

BeastJournalIcon::BeastJournalIcon(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void BeastJournalIcon::describe(Members<BeastJournalIcon>& m) {
    m.getter("getHudFilename", &BeastJournalIcon::getHudFilename);
}

void BeastJournalIcon::start() {
    // A tap on any part of the portrait is a tap on the portrait.
    if (const auto container = getDisplayAsContainer()) container->setMouseChildren(false);
    HudElement::start();
}

void BeastJournalIcon::initVariablesInternal() {
    // Species and stage are read before this object is registered as a variable, because
    // getHudFilename() builds its answer from both.
    m_Species = getObject<MonsterTag>(kValueMonsterTag);
    m_Stage = getValue(kValueIndex).asInt();
    addVariable(this, kValueInfo);
    addEventListener(HudImage::kHudImageFinishedLoading, this, &BeastJournalIcon::onImageLoaded);
    addEventListener(HudImage::kHudImageFailedLoading, this, &BeastJournalIcon::onImageFailed);
    HudElement::initVariablesInternal();
}

std::string BeastJournalIcon::getHudFilename() const {
    return m_Species ? m_Species->getHudFilenamePortrait(m_Stage) : "";
}

void BeastJournalIcon::initCompletedInternal() {
    if (!m_Species) return;
    const auto player = Player::player;
    const bool seen = player && player->hasSeenMonsterByIdAndEvolution(m_Species->id, m_Stage);
    const bool owned = player && ownedBy(*player, *m_Species, m_Stage);
    // Owned wins over seen. Without a player both flags are false and the icon counts as unknown.
    m_Status = owned ? kStatusOwned : seen ? kStatusSeen : kStatusUnknown;
    auto& look = clip();
    if (m_Status == kStatusUnknown) {
        look.gotoAndStop(kUnknownFrame);
    } else if (const std::string element = ElementManager::idToName(m_Species->elementId); look.hasLabel(element)) {
        look.gotoAndStop(element);
    }
    if (m_Status == kStatusSeen) addFilter(kDesaturate);
    if (m_Status == kStatusUnknown) {
        // The filter goes on the image alone, so the rest of the "none" frame keeps its colours.
        if (const auto image = findChild<HudImage>(kPortraitImage)) image->getDisplay()->setFilters({kDarken});
    }
    // Inside a category the list finds the tapped portrait and calls onProfileClick() itself; a
    // listener here as well would handle the same tap twice.
    if (m_Status == kStatusOwned && !getParentByType<BeastsByType>()) {
        m_OwnTap = true;
        addEventListener(display::MouseEvent::kClick, this, &BeastJournalIcon::onOwnClick);
    }
}

void BeastJournalIcon::onOwnClick() {
    onProfileClick();
}

void BeastJournalIcon::onProfileClick() {
    const auto player = Player::player;
    if (m_Species && player && ownedBy(*player, *m_Species, m_Stage)) {
        HudCreationManager::beastInfoDialog(*m_Species, m_Stage);
    } else if (Globals::nativeStage) {
        // BeastTypesScrollList disables itself before it calls this method and waits for this
        // event, so a tap on an unowned portrait has to send it too.
        Globals::nativeStage->dispatchEvent(HudEvent(BeastInfoDialog::kFinishedViewingEvent));
    }
}

void BeastJournalIcon::onImageLoaded() {
    if (m_Flattened) return;
    flatten();
    reportArrival();
}

void BeastJournalIcon::onImageFailed() {
    // A portrait that cannot come counts as arrived, so that its category does not wait for it for good.
    reportArrival();
}

void BeastJournalIcon::reportArrival() {
    // Loading and failure both end here; the flag keeps one portrait from being counted twice.
    if (m_Arrived) return;
    m_Arrived = true;
    removeEventListener(HudImage::kHudImageFinishedLoading, this, &BeastJournalIcon::onImageLoaded);
    removeEventListener(HudImage::kHudImageFailedLoading, this, &BeastJournalIcon::onImageFailed);
    if (const auto category = refCast<BeastsByType>(m_Parent.lock())) category->onBeastJournalImageLoaded();
}

// The order matters: draw() needs the children and filters still in place, and only then may they
// go. A seen icon that kept its filter would be greyed twice, with 105 falling to 94.5.
void BeastJournalIcon::flatten() {
    const auto container = getDisplayAsContainer();
    // Rounded up so that no edge is cut, and at least 1 so that the bitmap has a size: 80.2
    // becomes 81, 0 becomes 1.
    const int width = std::max(1, toInt(std::ceil(container->width())));
    const int height = std::max(1, toInt(std::ceil(container->height())));
    auto raster = make<display::BitmapData>(width, height, true, 0);
    raster->draw(*container);
    // The raster holds the whole look, the icon's own filter included.
    removeFilter(kDesaturate);
    if (const auto image = findChild<HudImage>(kPortraitImage)) {
        image->cleanup();
        removeChildElement(*image);
    }
    container->removeChildren();
    container->addChild(make<display::Bitmap>(raster, true));
    m_Flattened = true;
}

void BeastJournalIcon::cleanupInternal() {
    removeEventListener(HudImage::kHudImageFinishedLoading, this, &BeastJournalIcon::onImageLoaded);
    removeEventListener(HudImage::kHudImageFailedLoading, this, &BeastJournalIcon::onImageFailed);
    if (m_OwnTap) removeEventListener(display::MouseEvent::kClick, this, &BeastJournalIcon::onOwnClick);
    m_Species = nullptr;
    HudElement::cleanupInternal();
}

}  // namespace driftkin
