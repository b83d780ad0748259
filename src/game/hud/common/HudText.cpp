/*
 * Keeps the text of a display field in step with a localized start text, a bound variable or the
 * player's typing. The constructor captures the authored format, `start` decides from the instance
 * name whether the field is bound, and later redraws run through `updateText`, `textFor` and
 * `setText`. `m_CurrentText` holds the text last set or typed, and both setters compare against it
 * to skip repeated work. A bound field that shows a price is also coloured by comparing the amount
 * with what the player holds.
 */
#include "game/hud/common/HudText.h"

#include "engine/input/InputManager.h"
#include "engine/util/TextUtils.h"
#include "engine/util/Utils.h"
#include "engine/vo/CostVO.h"
#include "game/Globals.h"
#include "game/hud/HudVariableManager.h"
#include "game/hud/common/Markup.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/store/StoreItemVO.h"
#include "platform/core/Unicode.h"
#include "platform/display/Stage.h"

namespace driftkin {
namespace {

using display::KeyboardEvent;
using display::MouseEvent;
using display::TextEvent;

constexpr std::uint32_t kValidColor = 0xFFFFFF;
constexpr std::uint32_t kInvalidColor = 0xFF0000;
constexpr std::uint32_t kDisabledColor = 0x777777;

/// For a text that need not be a key, so that it is not reported as a missing one.
std::string localizedIfKey(const std::string& text) {
    return LocalizationManager::hasMsg(text) ? LocalizationManager::msg(text) : text;
}

// Works on decoded code points, so a space of several bytes is removed whole and no character is
// cut apart.
std::string trimEnd(const std::string& text) {
    std::u32string characters = unicode::decode(text);
    while (!characters.empty() && unicode::isSpace(characters.back())) characters.pop_back();
    return unicode::encode(characters);
}

/// Both are empty for a name without a "$" in its last component.
std::pair<std::string, std::string> splitRootAndMember(const std::string& name) {
    // The search for "$" starts at the last dot: "a.b$c$d" gives "a.b" and "c$d", while "x$y.z"
    // gives two empty strings.
    const std::size_t dot = name.rfind('.');
    const std::size_t dollar = name.find('$', dot == std::string::npos ? 0 : dot);
    if (dollar == std::string::npos) return {};
    return {name.substr(0, dollar), name.substr(dollar + 1)};
}

std::string timeAgoText(int count) {
    struct Unit {
        int size;
        const char* one;
        const char* several;
    };
    // Each size tells how many of the previous unit make one of this unit.
    constexpr Unit kUnits[] = {{60, "chat_time_ago_minutes_1", "chat_time_ago_minutes"},
                               {60, "chat_time_ago_hours_1", "chat_time_ago_hours"},
                               {24, "chat_time_ago_days_1", "chat_time_ago_days"}};
    const char* key = "chat_time_ago_seconds";
    // 7200 seconds become 120 minutes, then 2 hours, and stop there because 2 is below 24.
    // Division drops the remainder, so 119 seconds count as one minute. Days have no larger unit
    // and grow without limit.
    for (const Unit& unit : kUnits) {
        if (count < unit.size) break;
        count /= unit.size;
        key = count == 1 ? unit.one : unit.several;
    }
    return LocalizationManager::msg(key, listOf(count));
}

// A value may arrive as text that is already grouped, so "1,250" is read as 1250.
int amountOf(const Value& value) {
    if (value.isNumber()) return value.asInt();
    std::string digits = value.asText();
    std::erase(digits, ',');
    return toInt(parseNumber(digits));
}

// Needs a live player, which the caller has to check. Types without a case of their own, including
// `kInsufficientTypeNone`, read the plain currency.
int holdingOf(HudText::InsufficientType type) {
    const Player& player = *Player::player;
    switch (type) {
        case HudText::kInsufficientTypeCurrency2: return player.getCurrency2();
        case HudText::kInsufficientTypeFuel: return player.getFuelInt();
        case HudText::kInsufficientTypeDust: return player.getDust();
        default: return player.currency();
    }
}

}  // namespace

// The format is copied before any text is fitted, so `resetFormat` can return to the authored size
// and colour.
HudText::HudText(display::TextField& field, const Ref<HudElement>& parent)
    : HudElement(field, parent), m_TextField(field), m_DefaultTextFormat(field.getTextFormat()) {}

void HudText::start() {
    m_TextField->setMouseWheelEnabled(false);
    m_TextField->setMouseEnabled(isInput());
    const std::string& name = m_Display->name();
    // Must be known before `setStartText`, which looks up the authored text of a bound field
    // without insisting that it is a key.
    m_VariableText = name.find('$') != std::string::npos || name == kValueTimeRemaining;
    setStartText(m_TextField->text());
    HudElement::start();

    if (!isInput()) return;
    // Replaces any restriction set earlier, so a field with its own character set must ask for it
    // after `start`.
    setAllowableCharacterSet(kCharacterSetDefault);
    m_TextField->addEventListener(MouseEvent::kClick, this, &HudText::onFirstTap);
    m_TextField->addEventListener(Event::CHANGE, this, &HudText::onEdited);
    m_TextField->addEventListener(KeyboardEvent::kKeyUp, this, &HudText::onKeyUp);
    m_TextField->addEventListener(TextEvent::kTextInput, this, &HudText::onTyped);
}

void HudText::initVariablesInternal() {
    if (m_VariableText) {
        HudVariableManager::addListener(*this, m_Display->name());
        // Shows the present value at once instead of waiting for the first change.
        updateText(getValue(m_Display->name()));
    }
    HudElement::initVariablesInternal();
}

void HudText::updateDisplayInternal() {
    if (m_VariableText) updateText(getShownValue(m_Display->name()));
}

void HudText::cleanupInternal() {
    // The stage must not keep the keyboard focus on a field whose widget is going away.
    if (Globals::nativeStage->focus() == m_TextField) Globals::nativeStage->setFocus(nullptr);
    m_TextField->removeEventListenersOf(*this);
    m_OnChange = nullptr;
    m_OnDoneInput = nullptr;
    HudElement::cleanupInternal();
}

// ---- Showing a text ----

std::string HudText::getTrimmedText() const {
    return unicode::trim(m_CurrentText);
}

void HudText::setText(const std::string& text) {
    if (text == m_CurrentText) return;
    // Read before the text is replaced and applied again afterwards, so that a colour or size
    // given to the old text carries over to the new one.
    const display::TextFormat format = m_TextField->getTextFormat();
    m_CurrentText =
        m_AbbreviateValue ? Utils::createAbbreviatedTextValueForString(text, m_AbbreviateValueThreshold) : text;
    m_TextField->setText(m_CurrentText);
    m_TextField->setTextFormat(format);
    finishSettingText();
}

void HudText::setHtmlText(const std::string& markup) {
    if (markup == m_CurrentText) return;
    // From here on the current text is the markup itself, tags included, and it is never
    // abbreviated.
    m_CurrentText = markup;
    m_TextField->setHtmlText(markup);
    finishSettingText();
}

void HudText::finishSettingText() {
    // Input fields keep their size while the player types; only display fields are fitted.
    if (!isInput()) {
        TextUtils::selectWhichTextFormatForTextField(m_CurrentText, *m_TextField);
        TextUtils::resizeTextToTextfield(*m_TextField);
    }
    // The callback is copied first, so it may replace `m_OnSet` without destroying the function
    // that is running.
    if (const auto callback = m_OnSet) callback(*this);
}

void HudText::setColor(std::uint32_t rgb) {
    m_TextField->setTextColor(rgb);
}

void HudText::setAbbrieviatedText(int threshold) {
    m_AbbreviateValueThreshold = threshold != 0 ? threshold : kAbbreiviationValueTenThousand;
    m_AbbreviateValue = true;
    // Text already on screen is converted at once, without a new fit and without calling
    // `m_OnSet`.
    m_CurrentText = Utils::createAbbreviatedTextValueForString(m_CurrentText, m_AbbreviateValueThreshold);
    m_TextField->setText(m_CurrentText);
}

void HudText::setValidFormat(bool valid) {
    // `std::exchange` stores the new state and returns the old one, so the colour is touched only
    // on a change. As the state begins as valid, an affordable price keeps its authored colour
    // until it has once been red.
    if (std::exchange(m_ValidFormat, valid) == valid) return;
    m_TextField->setTextFormat({.color = valid ? kValidColor : kInvalidColor});
}

void HudText::setStartText(const std::string& key) {
    // Trailing space, such as a line break in the authored text, would keep the key from matching.
    m_StartText = trimEnd(key);
    m_TextField->setDefaultTextFormat(m_TextField->getTextFormat());
    // What is authored into a bound field is often just a sample of its value.
    const bool needsKey = !m_VariableText && !m_StartText.empty();
    setText(needsKey ? LocalizationManager::msg(m_StartText) : localizedIfKey(m_StartText));
}

bool HudText::textIsStartText() const {
    // Compares contents rather than keeping a flag, so the same words typed by the player count as
    // the start text too.
    return m_CurrentText == localizedIfKey(m_StartText);
}

void HudText::resetFormat() {
    m_TextField->setTextFormat(m_DefaultTextFormat);
}

void HudText::resetToStartText() {
    setText(m_StartText);
    resetFormat();
}

void HudText::reset() {
    setText(m_StartText);
    // `onFirstTap` removes itself after one tap, so it has to be added again here.
    m_TextField->addEventListener(MouseEvent::kClick, this, &HudText::onFirstTap);
}

// ---- Bound texts ----

void HudText::updateText(const Value& value) {
    const auto [root, member] = splitRootAndMember(m_Display->name());
    // Found anew on each update, because the type can depend on a cost or store item published at
    // the time.
    m_SetInsufficientFundsFormat = insufficientTypeFor(root, member);
    if (const auto markup = value.object<Markup>()) {
        setHtmlText(markup->text);
    } else {
        setText(textFor(value, member));
    }
    // Colouring comes after the text is set. Holding exactly the price is enough: with 500 held,
    // 500 is valid and 501 is not.
    if (m_SetInsufficientFundsFormat != kInsufficientTypeNone && Player::player) {
        setValidFormat(amountOf(value) <= holdingOf(m_SetInsufficientFundsFormat));
    }
}

std::string HudText::textFor(const Value& value, const std::string& member) const {
    if (member == kValueSecondsAgo) return timeAgoText(value.asInt());
    // A time that is zero or negative is not counted down and falls through to the plain forms
    // below.
    if (m_Display->name() == kValueTimeRemaining && value.asInt64() > 0) {
        const int digits = getValue(kValueTimeRemainingDigits).asInt();
        return TimeManager::secsToString(TimeManager::timeUntilSTS(std::trunc(value.asNumber())),
                                         digits != 0 ? digits : TimeManager::kNoDigitLimit);
    }
    // A missing value leaves the shown text standing, except that a key is turned into its
    // message.
    if (value.isNull()) return localizedIfKey(m_CurrentText);
    if (value.has("getLocName")) return value["getLocName"].asText();
    // Numbers are rounded before grouping, so 1234.5 shows as "1,235".
    return value.isNumber() ? Utils::numberWithCommas(roundHalfUp(value.asNumber())) : value.asText();
}

HudText::InsufficientType HudText::insufficientTypeFor(const std::string& root, const std::string& member) const {
    if (root == kValueCost || member == "remainingLunarToStargems") return kInsufficientTypeCurrency2;
    if (root == kValueTile) {
        // A second "$" means that the member leads through a cost object. For "price$amount" the
        // cost is looked up under the root followed by "$price", and its type picks dust or
        // currency; without that object the answer is currency.
        const std::size_t dollar = member.find('$');
        if (dollar == std::string::npos) return kInsufficientTypeCurrency;
        const auto cost = getObject<CostVO>(root + "$" + member.substr(0, dollar));
        return cost && cost->m_Type == CostVO::kCostTypeDust ? kInsufficientTypeDust : kInsufficientTypeCurrency;
    }
    if (root == kValueLunarCost) return kInsufficientTypeCurrency;
    if (member == "getPvpBattleCost" || member == "getPvpSearchCost" || member == "getPlanetFuelCost" ||
        member == "getFuelCampaignCost") {
        return kInsufficientTypeFuel;
    }
    if (root == kStoreItem) {
        const auto item = getObject<StoreItemVO>(kStoreItem);
        // A missing item counts as having no cost type and so keeps the type found before.
        const int type = item ? item->getStoreItemCostType() : CostVO::kCostTypeNone;
        if (type == CostVO::kCostTypeCurrency) return kInsufficientTypeCurrency;
        return type == CostVO::kCostTypeCurrency2 ? kInsufficientTypeCurrency2 : m_SetInsufficientFundsFormat;
    }
    if (member == "calcTrainingCost" || member == "calcEvolutionCost" || member == kValueLunarCost) {
        return kInsufficientTypeCurrency;
    }
    if (member == "recipeDustCost" || member == "talismanDustCost") return kInsufficientTypeDust;
    // Names that match no rule keep the earlier type, which is none at first.
    return m_SetInsufficientFundsFormat;
}

// ---- Input ----

void HudText::setOnChange(Callback<void(Event&)> callback) {
    m_OnChange = std::move(callback);
    if (m_OnChange) m_TextField->addEventListener(Event::CHANGE, this, &HudText::onEdited);
}

void HudText::setAllowableCharacterSet(const std::string& set) {
    if (isInput()) m_TextField->setRestriction(set);
}

void HudText::setMaxLength(int length) {
    m_TextField->setMaxChars(length);
}

void HudText::forceTextToConform() {
    std::u32string characters = unicode::decode(m_CurrentText);
    // The cut comes first and counts code points, not bytes. With a limit of 3 and "#" not
    // allowed, "ab#d" becomes "ab#" and then "ab ".
    if (const int limit = m_TextField->maxChars(); limit > 0) characters = characters.substr(0, limit);
    std::ranges::replace_if(characters, [&](char32_t each) { return !m_TextField->allowsCharacter(each); }, U' ');
    setText(unicode::encode(characters));
}

void HudText::disableInput() {
    if (isInput()) {
        m_TextField->setMouseEnabled(false);
        // From now on `isInput` is false, so later texts are fitted like those of a display field
        // and character sets are ignored.
        m_TextField->setType(display::TextField::kDynamic);
    }
    m_TextField->setSelectable(false);
    m_TextField->setTextFormat({.color = kDisabledColor});
}

void HudText::onFirstTap() {
    // Clears only an untouched prompt; text that was set or typed in the meantime stays.
    if (textIsStartText()) setText("");
    m_TextField->removeEventListener(MouseEvent::kClick, this, &HudText::onFirstTap);
}

void HudText::onEdited(Event& event) {
    // Updated before the callback, so that `getText` already returns the edit there. Edits do not
    // pass through `setText` and therefore do not call `m_OnSet`.
    m_CurrentText = m_TextField->text();
    if (const auto callback = m_OnChange) callback(event);
    InputManager::resetLastEventTime();
}

void HudText::onTyped(TextEvent& event) {
    // The new input is joined to the field's text so that its characters count when the format is
    // chosen.
    TextUtils::selectWhichTextFormatForTextField(event.text + m_TextField->text(), *m_TextField, true);
}

void HudText::onKeyUp(KeyboardEvent& event) {
    if (event.keyCode != display::kKeyEnter) return;
    // The copy keeps the function alive even if it cleans up this widget, which clears
    // `m_OnDoneInput`.
    if (const auto callback = m_OnDoneInput) callback();
    Globals::nativeStage->setFocus(nullptr);
}

}  // namespace driftkin
