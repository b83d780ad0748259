/*
 * Runs a scrolling list of stored players and a digit pad. The list walks
 * PlatformManager::s_Uuids, builds a clip for each pair of the current environment and binds the
 * pair's data under the clip's name. An entry reads that binding back, finds its pair in s_Uuids
 * again, and then selects or deletes it. The pad collects digits as text from its buttons or,
 * while shown, from the stage's keyboard, and getId returns them as a number.
 */
#include "game/hud/dialog/debug/DebugPlayerSelectorInfoLight.h"
#include "game/hud/dialog/debug/DebugPlayerVerticalContainer.h"
#include "game/hud/dialog/debug/NumPad.h"

#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/debug/DebugPlayerSelectDialog.h"
#include "game/screen/PlayerSelectScreen.h"
#include "managers/network/PlatformManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Events.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin {
namespace {

constexpr char kEntrySymbol[] = "DebugPlayerSelectorInfoLightMC";
constexpr char kEntryName[] = "debugPlayerSelectorInfoLightMC";
constexpr char kPlayerSelect[] = "playerSelect";
constexpr double kEntryGap = 20;
constexpr char kInputText[] = "inputText";
constexpr char kDigitButton[] = "button_";
constexpr char kDeleteButton[] = "button_Del";
constexpr char kSpoofButton[] = "button_Spoof";
constexpr char kArrow[] = "arrow";
constexpr int kNumpadFirstKey = 96;
constexpr int kDigits = 10;

// The position is an index into s_Uuids, not the row in the list; the uuid goes with it so that
// pair() can tell whether the index still fits.
Value bindingOf(const UuidPlayerIdPair& pair, std::size_t position) {
    return ValueMap{{"uuid", pair.uuid()},
                    {"playerId", pair.playerId()},
                    {"playerName", pair.playerName()},
                    {"debugIndicator", pair.debugIndicator()},
                    {"position", static_cast<int>(position)}};
}

}  // namespace

DebugPlayerSelectDialog::DebugPlayerSelectDialog() : Dialog(*make<display::Sprite>()) {}

// ---- The list ----

DebugPlayerVerticalContainer::DebugPlayerVerticalContainer(display::DisplayObject& display,
                                                           const Ref<HudElement>& parent)
    : ScrollCollection(display, parent, kDirectionY) {}

void DebugPlayerVerticalContainer::initCompletedInternal() {
    ScrollCollection::initCompletedInternal();
    updatePlayerButtons();
}

// Builds only what is new: m_PairsBuilt counts the pairs already looked at, so a repeated call
// carries on from there. Without a holder nothing is counted, and a later call can still build
// them all.
void DebugPlayerVerticalContainer::updatePlayerButtons() {
    const auto holder = getDragObjectAsContainer();
    if (!holder) return;
    const auto& pairs = PlatformManager::s_Uuids;
    for (; m_PairsBuilt < pairs.size(); ++m_PairsBuilt) {
        const UuidPlayerIdPair& pair = pairs[m_PairsBuilt];
        // Skipped pairs still advance the index. If only pairs 0 and 2 match, pair 2 gets a name
        // ending in 2 but stands in the second row, one entry height plus 20 down.
        if (pair.m_Environment != Globals::s_Environment) continue;
        const Ref<display::MovieClip> entry = display::createSymbol(kEntrySymbol);
        entry->setName(kEntryName + std::to_string(m_PairsBuilt));
        entry->setPosition(0, static_cast<double>(m_Entries.size()) * (entry->height() + kEntryGap));
        // Bound before the clip is attached and passed to checkDisplay, so that a lookup of
        // kPlayerSelect from there on finds the data.
        addVariable(bindingOf(pair, m_PairsBuilt), kPlayerSelect, entry->name());
        holder->addChild(entry);
        HudManager::checkDisplay(entry, this);
        addScrollableObject(*entry);
        m_Entries.push_back(entry);
    }
    updateDisplay();
}

void DebugPlayerVerticalContainer::resetList() {
    // The exchange empties m_Entries before the first clip is taken down, so the member never
    // holds a half-dismantled list.
    for (const auto& entry : std::exchange(m_Entries, {})) {
        removeVariable(kPlayerSelect, entry->name());
        removeScrollableObject(*entry);
        entry->removeFromParent();
    }
    // Makes the next updatePlayerButtons start again from the first pair.
    m_PairsBuilt = 0;
}

void DebugPlayerVerticalContainer::enable() {
    ScrollCollection::enable();
    forEachChildElementByType<DebugPlayerSelectorInfoLight>(
        [](DebugPlayerSelectorInfoLight& entry) { entry.enable(); });
}

void DebugPlayerVerticalContainer::disable() {
    ScrollCollection::disable();
    forEachChildElementByType<DebugPlayerSelectorInfoLight>(
        [](DebugPlayerSelectorInfoLight& entry) { entry.disable(); });
}

void DebugPlayerVerticalContainer::removeChild(DebugPlayerSelectorInfoLight& entry) {
    // This reference keeps the clip alive through the entry's cleanup, as its name and the clip
    // itself are needed until it is detached.
    const Ref<display::DisplayObject> shown = entry.getDisplay();
    removeVariable(kPlayerSelect, shown->name());
    removeScrollableObject(*shown);
    std::erase_if(m_Entries, [&](const auto& each) { return each.get() == shown.get(); });
    entry.cleanup();
    shown->removeFromParent();
    // Undoes the current scroll offset first, because the rows are then laid out again from 0.
    scrollByValue(-m_ScrollObjectRelativePosition);
    double offset = 0;
    for (const auto& each : m_Entries) {
        each->setY(offset);
        // Every row is made visible before showVisibleChildren decides afresh, since a row hidden
        // at its old place may now be in view.
        each->setVisible(true);
        offset += each->height() + kEntryGap;
    }
    showVisibleChildren();
}

// ---- One entry ----

void DebugPlayerSelectorInfoLight::start() {
    ButtonElement::start();
    clip().gotoAndStop(1);
    addClickFunction(ClickFunction(weakly(this, &DebugPlayerSelectorInfoLight::onSelect)));
    if (const auto cancel = getChildElementByDisplayType<ButtonElement>("CancelButtonMC"))
        cancel->addClickFunction(ClickFunction(weakly(this, &DebugPlayerSelectorInfoLight::onDelete)));
}

// Returns null when nothing is bound, the index is past the end, or another uuid now sits at that
// index. A shifted list thus never makes an entry act on a different player. The pointer leads
// into s_Uuids and holds only until that list changes.
const UuidPlayerIdPair* DebugPlayerSelectorInfoLight::pair() const {
    const Value bound = getValue(kPlayerSelect);
    if (!bound.isMap()) return nullptr;
    const auto position = static_cast<std::size_t>(bound["position"].asInt());
    const auto& pairs = PlatformManager::s_Uuids;
    if (position >= pairs.size() || pairs[position].m_Uuid != bound["uuid"].asText()) return nullptr;
    return &pairs[position];
}

std::uint32_t DebugPlayerSelectorInfoLight::flagsOf(const UuidPlayerIdPair& pair) {
    std::uint32_t flags = PlayerSelectScreen::kSelectPlayerFlagsNone;
    if (pair.m_Debug) flags |= PlayerSelectScreen::kSelectPlayerFlagsDebug;
    if (pair.m_TraceEnabled) flags |= PlayerSelectScreen::kSelectPlayerFlagsTrace;
    if (pair.m_IsSpoofing) flags |= PlayerSelectScreen::kSelectPlayerFlagsSpoofing;
    return flags;
}

void DebugPlayerSelectorInfoLight::onSelect() {
    const UuidPlayerIdPair* chosen = pair();
    if (!chosen) return;
    // Copied so that the arguments stay valid even if s_Uuids changes during the call.
    const UuidPlayerIdPair copy = *chosen;
    PlayerSelectScreen::selectPlayer(copy.m_PlayerId, copy.m_Uuid, copy.m_PlayerName, copy.m_PlatformIdHashCrc,
                                     copy.m_PlatformIdHashMd5, flagsOf(copy), copy.m_ABTestId, copy.m_ABTestGroupId);
}

void DebugPlayerSelectorInfoLight::onDelete() {
    const UuidPlayerIdPair* chosen = pair();
    if (!chosen) return;
    // The pointer is not read after this call, which may change the list it leads into.
    PlatformManager::deleteUuid(chosen->m_Uuid);
    disable();
}

// ---- The number pad ----

void NumPad::start() {
    HudElement::start();
    setVisible(false);
    setText("");
    for (int digit = 0; digit < kDigits; ++digit) {
        const std::string name = kDigitButton + std::to_string(digit);
        // Buttons that the art lacks are skipped.
        if (findChild<ButtonElement>(name)) bindButton(name, &NumPad::appendDigit, digit);
    }
    if (findChild<ButtonElement>(kDeleteButton)) bindButton(kDeleteButton, &NumPad::removeDigit);
    if (findChild<ButtonElement>(kSpoofButton)) bindButton(kSpoofButton, &NumPad::spoof);
    if (const auto arrow = refCast<display::InteractiveObject>(Utils::getChildByName(getDisplay(), kArrow))) {
        // Lets taps on the arrow reach what lies beneath it. A container's children take the mouse
        // on their own, so they are switched off separately.
        arrow->setMouseEnabled(false);
        if (const auto container = refCast<display::DisplayObjectContainer>(arrow)) container->setMouseChildren(false);
    }
}

void NumPad::setText(const std::string& text) {
    // The digits are kept here and the field only mirrors them, so the pad also works without a
    // field.
    m_Digits = text;
    if (const auto field = findChild<HudText>(kInputText)) field->setText(text);
}

void NumPad::appendDigit(int digit) {
    // This limit also protects getId: stoll throws on a number beyond 64 bits, and up to 18 digits
    // always fit.
    if (static_cast<int>(m_Digits.size()) >= kMostDigits) return;
    setText(m_Digits + std::to_string(digit));
}

void NumPad::removeDigit() {
    if (!m_Digits.empty()) setText(m_Digits.substr(0, m_Digits.size() - 1));
}

void NumPad::spoof() {
    if (m_SpoofFunction) m_SpoofFunction();
}

std::int64_t NumPad::getId() const {
    // No digits count as 0, as stoll would throw on empty text.
    return m_Digits.empty() ? 0 : std::stoll(m_Digits);
}

void NumPad::toggleVisibility() {
    const bool show = !getDisplay()->visible();
    setVisible(show);
    const auto stage = getDisplay()->stage();
    if (show) {
        if (stage) stage->addEventListener(display::KeyboardEvent::kKeyDown, this, &NumPad::onKey);
        // The stage is remembered because the pad may have left it by the time the listener has to
        // be removed.
        m_Listening = stage;
        return;
    }
    // Hiding discards the digits, so getId gives 0 afterwards and must be read before.
    setText("");
    if (const auto listened = m_Listening.lock()) {
        listened->removeEventListener(display::KeyboardEvent::kKeyDown, this, &NumPad::onKey);
    }
    m_Listening = nullptr;
}

void NumPad::onKey(display::KeyboardEvent& event) {
    const int code = event.keyCode;
    // Codes 96 to 105 stand for the digits 0 to 9: code 99 appends 3.
    if (code >= kNumpadFirstKey && code < kNumpadFirstKey + kDigits) return appendDigit(code - kNumpadFirstKey);
    if (code == display::kKeyBackspace || code == display::kKeyDelete) return removeDigit();
    if (code == display::kKeyEnter) spoof();
}

void NumPad::cleanupInternal() {
    // Covers a pad torn down while still shown; the lock fails if it was not listening or the
    // stage is gone.
    if (const auto listened = m_Listening.lock()) {
        listened->removeEventListener(display::KeyboardEvent::kKeyDown, this, &NumPad::onKey);
    }
    HudElement::cleanupInternal();
}

}  // namespace driftkin
