/*
 * Composes a campaign planet from display symbols and a loaded picture, then turns the whole into
 * one image. build fills a panel with the texts and the lock or "new" mark and requests the
 * picture; onPictureLoaded arranges the panel around it, and finishIfComplete draws the image and
 * lets the panel go. The tap area and the label boxes are recorded on the way, since they can only
 * be measured while the panel exists. A generation number ties each load to the build that asked
 * for it.
 */
#include "game/campaign/CampaignPlanetSprite.h"

#include "engine/display/DisposableImage.h"
#include "engine/display/GpuUtils.h"
#include "engine/util/TextUtils.h"
#include "game/player/Player.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"

namespace driftkin {

namespace {

constexpr char kInfoSymbol[] = "PlanetMapInfoMC";
constexpr char kLockSymbol[] = "LockMC";
constexpr char kNewSymbol[] = "NewDialogObjectMC";
constexpr char kLockName[] = "Lock";
constexpr char kNewName[] = "newTag";
constexpr char kTitleField[] = "planet$planetTitle";
constexpr char kProgressField[] = "player$getPlanetProgress";
constexpr char kStarRequirementField[] = "planet$starRequirement";
constexpr char kPreviousPlanetField[] = "planet$previousPlanetRequirement";
constexpr char kDefeatField[] = "defeatText";
constexpr char kWarningField[] = "warningText";
constexpr char kLockStar[] = "lockStar";
constexpr int kStarsPerBattle = 3;

/// Keeps the alpha and sets every colour to 0.
const display::ColorMatrixFilter kSilhouette{{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}};

// Removes trailing blanks and line breaks, which would keep a field's start text from matching its
// localization key. Text of blanks alone becomes empty.
std::string trimEnd(const std::string& text) {
    const std::size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Gives null when the symbol is no container or has no such text field; the callers then leave the
// symbol as it is.
Ref<display::TextField> fieldOf(const display::DisplayObject& symbol, const std::string& name) {
    const auto container = dynamic_cast<const display::DisplayObjectContainer*>(&symbol);
    return container ? container->getChildByName<display::TextField>(name) : nullptr;
}

/// Gives the field the text, with the font that can show it, shrunk to fit.
void showFitted(const display::DisplayObject& symbol, const std::string& name, const std::string& text) {
    const Ref<display::TextField> field = fieldOf(symbol, name);
    if (!field) return;
    // The format is chosen before the text is set, and the shrinking comes last because it depends
    // on both.
    TextUtils::selectWhichTextFormatForTextField(text, *field);
    field->setText(text);
    TextUtils::resizeTextToTextfield(*field);
}

/// A field whose start text is a localization key shows the key's text.
void localizeStartText(const display::DisplayObject& symbol, const std::string& name) {
    if (const Ref<display::TextField> field = fieldOf(symbol, name))
        showFitted(symbol, name, LocalizationManager::msg(trimEnd(field->text())));
}

void hideChild(const display::DisplayObject& symbol, const std::string& name) {
    const auto container = dynamic_cast<const display::DisplayObjectContainer*>(&symbol);
    if (!container) return;
    if (const Ref<display::DisplayObject> child = container->getChildByName(name)) child->setVisible(false);
}

}  // namespace

CampaignPlanetSprite::CampaignPlanetSprite(const Ref<CampaignPlanetTag>& planet) : m_CampaignPlanetTag(planet) {
    build();
}

CampaignPlanetSprite::~CampaignPlanetSprite() {
    // The holder is still set only if the piece goes away before its drawing was finished;
    // finishIfComplete clears it otherwise.
    if (m_PictureHolder) ClipAssetManager::unload(m_PictureHolder);
}

int CampaignPlanetSprite::hasPlanet(const CampaignPlanetTag& planet) const {
    // Compares the tag objects, not their ids: another tag object with the same id gives -1.
    return m_CampaignPlanetTag.get() == &planet ? 0 : -1;
}

void CampaignPlanetSprite::reloadPlanets() {
    releaseImages();
    // The tap area goes with the old image, so the piece takes no taps until the new picture has
    // arrived and areas do not pile up.
    m_LoadedPlanets.clear();
    m_LabelBoxes.clear();
    build();
}

void CampaignPlanetSprite::recordLabelBoxes() {
    // The image starts at the top-left corner of the panel's content and stands at (m_PlanetOffset, 0).
    const Rect content = m_Panel->getBounds(m_Panel);
    m_LabelBoxes.clear();
    for (int i = 0; i < m_Panel->numChildren(); ++i) {
        const Ref<display::DisplayObject> child = m_Panel->getChildAt(i);
        // The picture is no label, and hidden children leave nothing in the image.
        if (child == m_PictureHolder || !child->visible()) continue;
        const Rect box = child->getBounds(m_Panel);
        if (box.isEmpty()) continue;
        // Moves the box from panel to piece units: with content.x -150 and an offset of -100, a
        // box at x -40 lands at -40 + 150 - 100 = 10.
        m_LabelBoxes.push_back({box.x - content.x + m_PlanetOffset, box.y - content.y, box.width, box.height});
    }
}

void CampaignPlanetSprite::releaseImages() {
    for (const Ref<DisposableImage>& image : m_Images) {
        image->removeFromParent();
        image->dispose();
    }
    m_Images.clear();
}

void CampaignPlanetSprite::build() {
    // From here on, the callback of an earlier load finds another number and does nothing.
    ++m_Generation;
    // The exchange clears the member before unload runs, so the old holder cannot be reached
    // through the piece any more.
    if (m_PictureHolder) ClipAssetManager::unload(std::exchange(m_PictureHolder, nullptr));
    // Starting from 0 is right even with a load under way, because the generation check keeps that
    // load from counting down.
    m_PendingLoads = 0;
    m_Lock = nullptr;
    m_NewTag = nullptr;

    const CampaignPlanetTag& planet = *m_CampaignPlanetTag;
    const Player& player = *Player::player;
    m_Panel = display::createSymbol(kInfoSymbol);
    showFitted(*m_Panel, kTitleField, planet.planetTitle());
    // Ten battles with 7 stars won show as 7/30.
    showFitted(*m_Panel, kProgressField,
               fmt::format("{}/{}", player.getStarRating(planet), kStarsPerBattle * std::ssize(planet.m_BattleIds)));

    // There are three cases: a closed planet gets the lock, an open one without stars gets the
    // "new" mark, and an open one with stars gets neither.
    const bool open = CampaignManager::isUnlocked(player, planet);
    m_DrawnLocked = !open;
    if (!open) {
        const Ref<display::MovieClip> lock = display::createSymbol(kLockSymbol);
        lock->setName(kLockName);
        // A planet that asks for no stars shows neither the star nor a number on its lock.
        if (planet.m_StarRequirement == 0) {
            hideChild(*lock, kLockStar);
            hideChild(*lock, kStarRequirementField);
        } else {
            showFitted(*lock, kStarRequirementField, std::to_string(planet.m_StarRequirement));
        }
        showFitted(*lock, kPreviousPlanetField, planet.previousPlanetRequirement());
        localizeStartText(*lock, kDefeatField);
        m_Panel->addChild(lock);
        m_Lock = lock;
    } else if (player.getStarRating(planet) == 0) {
        const Ref<display::MovieClip> mark = display::createSymbol(kNewSymbol);
        mark->setName(kNewName);
        localizeStartText(*mark, kWarningField);
        m_Panel->addChild(mark);
        m_NewTag = mark;
    }

    const std::string filename = planet.getFilename();
    if (filename.empty()) return;  // nothing to draw: the piece stays empty and takes no taps
    const int generation = m_Generation;
    const Weak<CampaignPlanetSprite> self(this);
    const Ref<display::MovieClip> holder = ClipAssetManager::load(
        filename, {.m_OnComplete =
                       [self, generation](display::DisplayObject&) {
                           const Ref<CampaignPlanetSprite> piece = self.lock();
                           if (piece && piece->m_Generation == generation && piece->m_PictureHolder)
                               piece->onPictureLoaded(piece->m_PictureHolder);
                       },
                   .m_Priority = kPriorityLow});
    if (!holder) return;
    holder->setScale(planet.m_Scale);
    // Index 0 puts the picture behind the texts and the mark, which are already in the panel.
    m_Panel->addChildAt(holder, 0);
    m_PictureHolder = holder;
    ++m_PendingLoads;
}

void CampaignPlanetSprite::onPictureLoaded(const Ref<display::MovieClip>& holder) {
    const CampaignPlanetTag& planet = *m_CampaignPlanetTag;
    // Centre the picture on the holder's origin.
    const Rect art = holder->getBounds(holder);
    // Only x is centred; the top edge goes to y 0. Art from x 10 to 210 with its top at 20 moves
    // by -110 and -20, and then spans -100 to 100 from 0 down.
    for (int i = 0; i < holder->numChildren(); ++i) {
        const Ref<display::DisplayObject> content = holder->getChildAt(i);
        content->setPosition(content->x() - (art.x + art.width / 2), content->y() - art.y);
    }
    // Measured on the holder itself, so the planet's scale is included.
    const double pictureWidth = holder->width();
    const double pictureHeight = holder->height();
    // The lock moves down from where its symbol put it, so this may run only once for each lock;
    // every build makes a new one.
    if (m_Lock) m_Lock->setY(m_Lock->y() + pictureHeight / 2);
    // The mark is centred on the picture's height: a mark 40 high on a picture of 200 stands at
    // 80.
    if (m_NewTag) m_NewTag->setPosition(m_NewTag->x(), pictureHeight / 2 - m_NewTag->height() / 2);
    holder->setFilters(CampaignManager::isUnlocked(*Player::player, planet) ? display::FilterList{}
                                                                            : display::FilterList{kSilhouette});
    m_PlanetOffset = -pictureWidth / 2;
    // Planet coordinates plus panel size: a planet at x 500 with a picture 200 wide takes taps
    // from 400. The panel's full size is used, so its labels count too.
    m_LoadedPlanets.push_back({.m_ClickArea = Rect{planet.m_X - pictureWidth / 2, static_cast<double>(planet.m_Y),
                                                   m_Panel->width(), m_Panel->height()},
                               .m_PlanetTag = m_CampaignPlanetTag});
    --m_PendingLoads;
    // Must stay the last step: the callback passes m_PictureHolder itself by reference, and this
    // call sets it to null, so holder is null afterwards.
    finishIfComplete();
}

void CampaignPlanetSprite::finishIfComplete() {
    // A finished drawing has no panel, so a further call does nothing.
    if (m_PendingLoads > 0 || !m_Panel) return;
    // Needs the panel's children and m_PlanetOffset, so it comes after the picture is placed and
    // before the panel is dropped.
    recordLabelBoxes();
    const Ref<DisposableImage> image = GpuUtils::fromClassicDisplayObjectPackedAlpha(*m_Panel);
    if (image) {
        image->setPosition(m_PlanetOffset, 0);
        addChild(image);
        m_Images.push_back(image);
    }
    // Only now may the picture go: it is a child of the panel that was just drawn into the image.
    if (m_PictureHolder) ClipAssetManager::unload(std::exchange(m_PictureHolder, nullptr));
    m_Panel = nullptr;
    m_Lock = nullptr;
    m_NewTag = nullptr;
}

}  // namespace driftkin
