/*
 * Builds the scrolling list of campaign planets and finds which one a tap hits. buildEntries makes
 * one entry per planet tag, and each entry loads its art, works out its click rectangle and
 * reports to the list. When enough reports are in, flatten draws the entries into one bitmap that
 * scrolls in their place. Taps are matched against the stored rectangles, so the entries stay in
 * m_Entries even when hidden. Opening a planet disables the list until backFromZoomPlanet enables
 * it.
 */
#include "game/hud/dialog/campaign/PlanetMapScrollCollection.h"

#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudManager.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/player/Player.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTargets.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Events.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "platform/scene/Image.h"

namespace driftkin {

namespace {

constexpr char kValuePlanet[] = "planet";
constexpr char kEntryName[] = "planetEntry";
constexpr char kLockSymbol[] = "LockMC";
constexpr char kBackgroundSymbol[] = "PlanetMapBackgroundMC";
constexpr char kTitleField[] = "planet$planetTitle";
constexpr char kProgressField[] = "player$getPlanetProgress";
constexpr char kStarRequirementField[] = "planet$starRequirement";
constexpr int kStarsPerBattle = 3;

/// Keeps the alpha and sets every colour to 0.
const display::ColorMatrixFilter kSilhouette{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}};

void setField(const Ref<display::DisplayObject>& symbol, const std::string& name, const std::string& text) {
    if (const auto field = refCast<display::TextField>(Utils::getChildByName(symbol, name))) field->setText(text);
}

}  // namespace

// ---- One entry ----

std::string PlanetProgressVO::getPlanetProgress() const {
    if (!m_Planet) return "";
    // The total allows three stars for each battle, so a planet with four battles and 7 stars won
    // reads "7/12".
    return fmt::format("{}/{}", Player::player->getStarRating(*m_Planet),
                       kStarsPerBattle * std::ssize(m_Planet->m_BattleIds));
}

void PlanetProgressVO::describe(Members<PlanetProgressVO>& m) {
    m.getter("getPlanetProgress", &PlanetProgressVO::getPlanetProgress);
}

PlanetMapInfo::PlanetMapInfo(display::DisplayObject& display, const Ref<HudElement>& parent)
    : HudElement(display, parent) {}

void PlanetMapInfo::describe(Members<PlanetMapInfo>&) {}

Ref<CampaignPlanetTag> PlanetMapInfo::planet() const {
    return getObject<CampaignPlanetTag>(kValuePlanet);
}

void PlanetMapInfo::initCompletedInternal() {
    HudElement::initCompletedInternal();
    const Ref<CampaignPlanetTag> tag = planet();
    if (!tag) return;
    // The art may arrive after the entry is gone, so the callback holds the entry weakly.
    const Weak<PlanetMapInfo> self(this);
    m_Art = ClipAssetManager::load(tag->getFilename(), {.m_OnComplete =
                                                            [self](display::DisplayObject&) {
                                                                if (const auto entry = self.lock())
                                                                    entry->onArtLoaded();
                                                            },
                                                        .m_Priority = kPriorityLow});
    if (!m_Art) return;
    m_Art->setScale(tag->m_Scale);
    // Index 0 puts the art beneath the entry's texts and its lock.
    getDisplayAsContainer()->addChildAt(m_Art, 0);
}

void PlanetMapInfo::onArtLoaded() {
    const Ref<CampaignPlanetTag> tag = planet();
    if (!m_Art || !tag) return;
    // Measured in the art's own space, then applied to its contents, so the art ends up centred on
    // x = 0 with its top at y = 0. Bounds from x = -20 with a width of 200 have their centre at
    // 80, so the contents move left by 80.
    const Rect art = m_Art->getBounds(m_Art);
    for (const auto& content : m_Art->children())
        content->setPosition(content->x() - (art.x + art.width / 2), content->y() - art.y);
    // Unlike the bounds above, these sizes include the scale from the tag, as the lock and the
    // click rectangle need them.
    const double width = m_Art->width();
    const double height = m_Art->height();
    const bool open = CampaignManager::isUnlocked(*Player::player, *tag);
    if (const auto lock = Utils::getChildByType(getDisplayAsContainer(), kLockSymbol))
        lock->setY(lock->y() + height / 2);
    m_Art->setFilters(open ? display::FilterList{} : display::FilterList{kSilhouette});
    // Given in the space of the list's holder. An entry at x = 300 with art 120 wide gets a
    // rectangle from 240 to 360, starting at the entry's own y.
    m_ClickRectangle = Rect{m_Display->x() - width / 2, m_Display->y(), width, height};
    if (const auto list = getParentByType<PlanetMapScrollCollection>()) list->loadedPlanet(m_ClickRectangle);
}

void PlanetMapInfo::onThisPlanetClicked(const display::MouseEvent&) {
    const Ref<CampaignPlanetTag> tag = planet();
    if (!tag) return;
    const auto battles = std::ssize(tag->m_BattleIds);
    // The battle count is checked before the lock, so a planet with a wrong count shows this
    // message even while locked. The message spells out its limits, so it has to change along with
    // the two constants.
    if (battles < PlanetMapScrollCollection::kFewestBattles || battles > PlanetMapScrollCollection::kMostBattles) {
        HudCreationManager::infoDialog("invalid planet", "2 <= # battles <= 5");
        return;
    }
    if (!CampaignManager::isUnlocked(*Player::player, *tag)) return;
    if (const auto list = getParentByType<PlanetMapScrollCollection>()) {
        list->loadedPlanet(m_ClickRectangle);
        // Keeps the list from taking touches while the planet is shown over it.
        list->disable();
    }
    if (const auto hud = getParentByType<CampaignHud>()) hud->showZoomedPlanet(*tag, nullptr);
}

void PlanetMapInfo::cleanupInternal() {
    if (m_Art) ClipAssetManager::unload(std::exchange(m_Art, nullptr));
    HudElement::cleanupInternal();
}

// ---- The list ----

PlanetMapScrollCollection::PlanetMapScrollCollection(display::DisplayObject& display, const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

void PlanetMapScrollCollection::initCompletedInternal() {
    ScrollCollection::initCompletedInternal();
    buildEntries();
}

void PlanetMapScrollCollection::buildEntries() {
    const auto holder = getDragObjectAsContainer();
    if (!holder) return;
    // The list's own background comes first, and stays where it is while the planets scroll.
    const Ref<display::MovieClip> background = display::createSymbol(kBackgroundSymbol);
    // Centres the background on x = 0: one 800 wide runs from -400 to 400.
    background->setX(-background->width() / 2);
    holder->addChild(background);
    // Must be the first scrolled object, because flatten takes the front one as the background and
    // moveScrollItemsY skips index 0.
    addScrollableObject(*background);
    for (std::size_t i = 0; i < CampaignManager::m_PlanetTags.size(); ++i) {
        const Ref<CampaignPlanetTag>& tag = CampaignManager::m_PlanetTags[i];
        const Ref<display::MovieClip> symbol = display::createSymbol(PlanetMapInfo::kSymbol);
        const std::string name = kEntryName + std::to_string(i);
        symbol->setName(name);
        symbol->setPosition(tag->m_X, tag->m_Y);
        setField(symbol, kTitleField, tag->planetTitle());
        const auto progress = make<PlanetProgressVO>();
        progress->m_Planet = tag;
        setField(symbol, kProgressField, progress->getPlanetProgress());
        // Registered under the entry's name, so each entry sees its own planet's progress as its
        // player value.
        addVariable(progress, kValuePlayer, name);
        m_Progress.push_back(progress);
        addVariable(tag, kValuePlanet, name);
        holder->addChild(symbol);
        addScrollableObject(*symbol);
        // The arrow points at what the player taps: the planet's entry on the map.
        if (tag->id == TutorialTargets::kTargetFirstCampaignPlanetId)
            TutorialManager::addTarget(TutorialTargets::kTargetFirstCampaignPlanet, symbol);
        if (!CampaignManager::isUnlocked(*Player::player, *tag)) {
            const Ref<display::MovieClip> lock = display::createSymbol(kLockSymbol);
            setField(lock, kStarRequirementField, std::to_string(tag->m_StarRequirement));
            // Added before checkDisplay creates the entry, so that onArtLoaded finds the lock and
            // can move it down to the middle of the art.
            symbol->addChild(lock);
        }
        HudManager::checkDisplay(symbol, this);
        if (const auto entry = getChildElementByDisplay<PlanetMapInfo>(*symbol)) m_Entries.push_back(entry);
    }
}

void PlanetMapScrollCollection::loadedPlanet(const Rect&) {
    if (isFlattened()) return;
    // Only the number of calls counts here; the rectangle is not used. With eight entries, seven
    // reports return early and the eighth flattens the list.
    if (++m_Reported < std::ssize(m_Entries)) return;
    flatten();
}

void PlanetMapScrollCollection::flatten() {
    const auto holder = getDragObjectAsContainer();
    if (!holder) return;
    // The background stays a scrolled object of its own, so it is left out of the picture.
    const Ref<display::DisplayObject> background = m_AllScrollObjects.empty() ? nullptr : m_AllScrollObjects.front();
    if (background) background->setVisible(false);
    const Rect bounds = holder->getBounds(holder);
    // With nothing to draw there is no picture to make. The background is shown again and the
    // entries go on scrolling one by one.
    if (bounds.width <= 0 || bounds.height <= 0) {
        if (background) background->setVisible(true);
        return;
    }
    // Rounded up so that a part pixel at the edge is not cut off: a width of 640.3 gives 641
    // pixels.
    const auto pixels = make<display::BitmapData>(static_cast<int>(std::ceil(bounds.width)),
                                                  static_cast<int>(std::ceil(bounds.height)), true, 0);
    // Shifts the drawing so that its top left corner lands on pixel (0, 0). Bounds starting at x =
    // -320 are moved right by 320, and placing the bitmap at bounds.x below moves them back.
    pixels->draw(*holder, {.matrix = Matrix{1, 0, 0, 1, -bounds.x, -bounds.y}});
    if (background) background->setVisible(true);
    for (const Ref<PlanetMapInfo>& entry : m_Entries) {
        // The entries leave the scrolled objects because the bitmap now moves for them. They are
        // hidden only after the drawing, or they would be absent from it.
        removeScrollableObject(*entry->getDisplay());
        entry->getDisplay()->setVisible(false);
    }
    m_Flattened = make<display::Bitmap>(pixels);
    m_Flattened->setPosition(bounds.x, bounds.y);
    holder->addChild(m_Flattened);
    addScrollableObject(*m_Flattened);
}

void PlanetMapScrollCollection::moveScrollItemsY(double value) {
    // Starts at 1 so that the background stays put. A positive value moves the rest up: 30 takes
    // an item from y = 100 to 70.
    for (std::size_t i = 1; i < m_AllScrollObjects.size(); ++i)
        m_AllScrollObjects[i]->setY(m_AllScrollObjects[i]->y() - value);
}

Ref<PlanetMapInfo> PlanetMapScrollCollection::entryAt(Point stagePoint) const {
    const Rect list = m_Display->getBounds(nullptr);
    for (const Ref<PlanetMapInfo>& entry : m_Entries) {
        const Rect& r = entry->m_ClickRectangle;
        // An entry whose art has not loaded has no rectangle yet and can't be hit.
        if (r.width <= 0) continue;
        // The rectangle stays as it was measured, so the list's place on the stage and the
        // scrolled distance are added. With the list at y = 100, a rectangle at 400 and a scroll
        // of -250, the entry is hit from y = 250. Where two overlap, the earlier entry wins.
        const Rect onStage{list.x + r.x, list.y + r.y + m_ScrollObjectRelativePosition, r.width, r.height};
        if (onStage.contains(stagePoint)) return entry;
    }
    return nullptr;
}

void PlanetMapScrollCollection::onClick(display::MouseEvent& event) {
    // Going by rectangles rather than by the display that was touched works alike before and after
    // flattening, when the entries are hidden.
    if (const Ref<PlanetMapInfo> entry = entryAt({event.stageX, event.stageY})) entry->onThisPlanetClicked(event);
}

void PlanetMapScrollCollection::backFromZoomPlanet() {
    enable();
}

void PlanetMapScrollCollection::scrollToPlanet(const CampaignPlanetTag& planet) {
    for (const Ref<PlanetMapInfo>& entry : m_Entries) {
        // Compares the tag objects themselves and not their ids, so the caller must pass the same
        // tag the list was built from. An unknown planet scrolls nothing.
        if (entry->planet().get() != &planet) continue;
        scrollToObject(isFlattened() ? static_cast<display::DisplayObject&>(*m_Flattened) : *entry->getDisplay());
        return;
    }
}

void PlanetMapScrollCollection::cleanupInternal() {
    // The background is a static of CampaignManager and outlasts this list, so its position is put
    // back to the origin for its next use.
    if (CampaignManager::s_Background) CampaignManager::s_Background->setPosition(0, 0);
    m_Entries.clear();
    ScrollCollection::cleanupInternal();
    m_Progress.clear();
}

}  // namespace driftkin
