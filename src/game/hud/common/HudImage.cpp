/*
 * Shows the bound picture, scaled and centred in a box that is measured once at start. Each redraw
 * reads the binding and either loads a file by name or takes a ready clip; both ways end in
 * placePicture. m_CurrentThing remembers what was last asked for, so that redraws do not load it
 * again, and m_PictureClip holds the clip until releasePicture gives it up. The outcome is
 * announced by an event on the display object.
 */
#include "game/hud/common/HudImage.h"

#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "game/hud/HudVariableManager.h"
#include "managers/assets/ClipAssetManager.h"

namespace driftkin {
namespace {

constexpr std::string_view kStretchingFrame = "BattlefieldImageMC";
constexpr std::string_view kPetFrames[] = {"PetImageMC", "PetFullBodyImageMC", "PetPortraitImageMC"};
constexpr std::string_view kOtherFrames[] = {"LootImageMC",     "StoreItemImageMC",     "StoreTabImageMC",
                                             "TileImageMC",     "BeastJournalImageMC",  "NpcImageMC",
                                             "FilenameImageMC", "BeastFullBodyImageMC", kStretchingFrame};

bool isOneOf(const Ref<display::DisplayObject>& frame, std::span<const std::string_view> symbols) {
    return frame && std::ranges::count(symbols, frame->linkageName()) > 0;
}

// A getIconPath entry goes before plain text; a value with neither gives an empty name.
std::string filenameOf(const Value& value) {
    return value.has("getIconPath") ? value["getIconPath"].asText() : value.isText() ? value.asText() : "";
}

}  // namespace

void HudImage::start() {
    // Must run first: resetting the scale and removing the children would change the size it
    // measures.
    measureBox();
    m_Display->setScale(1);
    getDisplayAsContainer()->removeChildren();
    HudElement::start();
}

void HudImage::measureBox() {
    const auto frame = m_Display->parent();
    if (!frame) return;
    const bool framed = isOneOf(frame, kPetFrames) || isOneOf(frame, kOtherFrames);
    // A known frame symbol supplies the box; under another parent the placeholder's own size
    // counts. Without a parent the default of 100 by 100 stays.
    const display::DisplayObject& box = framed ? *frame : *m_Display;
    m_Width = box.width();
    m_Height = box.height();
    kPreserveAspectRatio = frame->linkageName() != kStretchingFrame;
    // The box already includes the frame's scale, which must not apply a second time.
    if (framed) frame->setScale(1);
}

void HudImage::initVariablesInternal() {
    if (isOneOf(m_Display->parent(), kPetFrames)) HudVariableManager::addListener(*this, "pet$evolution");
    HudElement::initVariablesInternal();
}

void HudImage::updateDisplayInternal() {
    const Value value = getShownValue(m_Display->name());
    const std::string filename = filenameOf(value);
    // A file name wins over a ready clip, and the clip is asked for only while no picture is held.
    if (filename.empty() && value.has("getIcon")) {
        if (m_PictureClip) return;
        const auto icon = value["getIcon"].object<display::MovieClip>();
        if (icon && m_CurrentThing != Value(icon)) return showReadyClip(*icon);
    }
    loadImage(filename);
}

void HudImage::cleanupInternal() {
    releasePicture();
    HudElement::cleanupInternal();
}

void HudImage::loadImage(const std::string& filename) {
    // Redraws with the same name stop here. This also holds after a failure, so a redraw alone
    // does not retry a file that could not be loaded.
    if (m_CurrentThing == Value(filename)) return;
    m_CurrentThing = filename;
    releasePicture();

    if (filename.empty()) {
        Debug::log("HudImage: cant find a filename function to load at: " + getRootName());
        onPictureFailed();
    } else if (filename.find(".zip") != std::string::npos) {
        Debug::log("HudImage: trying to load a tovin file into the ui at: " + getRootName());
        onPictureFailed();
    } else {
        // The returned clip is the holder that placePicture later fits into the box, once loading
        // completes.
        m_PictureClip = ClipAssetManager::load(filename, {.m_OnComplete = completion(this, &HudImage::placePicture),
                                                          .m_OnError = completion(this, &HudImage::onLoadError),
                                                          .m_Flags = kFlagDecodeAtRender});
    }
}

void HudImage::showReadyClip(display::MovieClip& icon) {
    m_CurrentThing = icon;
    // Set before placing, because placePicture does nothing without a held clip.
    m_PictureClip = icon;
    placePicture(icon);
}

void HudImage::placePicture(display::DisplayObject& content) {
    if (!m_PictureClip) return;
    display::MovieClip& holder = *m_PictureClip;
    Utils::stopAll(content);
    Utils::resetRegPoint(Utils::NativeObject(holder));

    // Back to natural size first, so that a scale from an earlier placing does not enter the
    // measurement.
    holder.setScale(1);
    // An empty clip is not scaled, which avoids a division by zero.
    if (holder.width() > 0 && holder.height() > 0) {
        const double scaleX = m_Width / holder.width();
        const double scaleY = m_Height / holder.height();
        // For a box of 100 by 100 and a clip of 200 by 50 the factors are 0.5 and 2. Keeping the
        // proportions takes 0.5 for both and gives 100 by 25; stretching uses each factor and
        // fills the box.
        kPreserveAspectRatio ? holder.setScale(std::min(scaleX, scaleY)) : holder.setScale(scaleX, scaleY);
    }
    // Uses the size after scaling: the 100 by 25 picture lands at (0, 37.5).
    holder.setPosition((m_Width - holder.width()) / 2, (m_Height - holder.height()) / 2);
    getDisplayAsContainer()->addChild(holder);
    m_Display->dispatchEventWith(kHudImageFinishedLoading, true);
}

void HudImage::onPictureFailed() {
    m_Display->dispatchEventWith(kHudImageFailedLoading, true);
}

void HudImage::onLoadError(const LoadError& error) {
    // An error that will be retried stays silent, so listeners hear only of the final failure.
    if (!error.willRetry) onPictureFailed();
}

void HudImage::releasePicture() {
    if (!m_PictureClip) return;
    m_PictureClip->removeFromParent();
    // The exchange empties the field as the clip is handed over, so a second call returns early
    // and does not unload it twice.
    ClipAssetManager::unload(std::exchange(m_PictureClip, nullptr));
}

}  // namespace driftkin
