/*
 * Lets an administrator pick a gift, fill in its details and a reason, and send it to one player.
 * start() wires up the fields and buttons, then makes the first choices through the same choose
 * methods that clicks use; these keep the chosen names, the ids, the highlights and the previews
 * in step. onConfirm() turns that state into a type and a single integer and queues the
 * transaction. onGiftSent() then either reports a refusal and leaves the dialog open, or closes
 * it.
 */
#include "game/hud/dialog/AdminGiftDialog.h"

#include "engine/tags/LootTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/social/ChatWindow.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/social/GiftVO.h"
#include "platform/display/Events.h"
#include "wire/Protocol.h"

namespace driftkin {
namespace {

constexpr char kAdminGift[] = "adminGift";
constexpr char kAmount[] = "amount";
constexpr char kAmountBg[] = "amountBg";
constexpr char kReason[] = "reason";
constexpr char kAttack[] = "atk";
constexpr char kDefense[] = "def";
constexpr char kRarityText[] = "rarity";
// These names serve twice: they find the option buttons in the symbol, and they are the values of
// m_OptionName that chooseOption() and onConfirm() compare. The rune and crystal names also name
// the preview variables.
constexpr char kOptionLunar[] = "lunar";
constexpr char kOptionStargem[] = "stargem";
constexpr char kOptionRune[] = "rune";
constexpr char kOptionCrystal[] = "crystal";
constexpr std::array<const char*, 5> kOptionNames = {kOptionLunar, kOptionStargem, kOptionRune, kOptionCrystal,
                                                     "talisman"};
constexpr std::array<const char*, 6> kElementNames = {"aquatic", "flame", "snow", "flora", "terra", "lightning"};
constexpr std::array<const char*, 6> kRarityNames = {"common", "uncommon", "rare", "elite", "epic", "legendary"};
// Place values of a packed crystal: defence fills the lowest two digits, attack the next two, and
// the element index all above them.
constexpr int kTwoDigits = 100;
constexpr int kElementPlace = 10000;
// The largest number that two digits hold: a defence of 100 would carry into the attack.
constexpr int kMostCrystalPoints = 99;

void grey(HudElement& widget) {
    widget.getDisplay()->setFilters({AdminGiftDialog::s_GreyFilter});
}

// Empties the whole filter list, so a filter put on the widget for another reason would go as
// well.
void ungrey(HudElement& widget) {
    widget.getDisplay()->setFilters({});
}

}  // namespace

AdminGiftDialog::AdminGiftDialog(std::int64_t playerId, Callback<void()> callback)
    : Dialog(kSymbol, kFlags), m_PlayerId(playerId), m_OnClose(std::move(callback)) {}

// Element index 2, attack 15 and defence 7 give 20000 + 1500 + 7 = 21507. Nothing is clamped here;
// the caller must keep both points to two digits, as onConfirm() does.
int AdminGiftDialog::crystalGiftValue(int elementIndex, int attack, int defense) {
    return elementIndex * kElementPlace + attack * kTwoDigits + defense;
}

Ref<HudText> AdminGiftDialog::field(const char* name) const {
    return findChild<HudText>(name);
}

// A maxLength of 0 sets no limit here. With zeroStart the field begins on the kZero start text,
// which onConfirm() treats as not filled in.
void AdminGiftDialog::setUpField(const char* name, bool digitsOnly, int maxLength, bool zeroStart) {
    const Ref<HudText> input = field(name);
    if (!input) return;
    if (digitsOnly) input->setAllowableCharacterSet(HudText::kCharacterSetNumeric);
    if (maxLength > 0) input->setMaxLength(maxLength);
    if (zeroStart) input->setStartText(kZero);
    // An emptied field shows its start text again, as its own text.
    HudText* held = input.get();
    // The listener takes a plain pointer, as a Ref would let the field's own listener keep the
    // field alive.
    input->textField().addEventListener(display::kEventFocusOut, this, [held] {
        if (held->getText().empty()) held->setStartText(held->getStartText());
    });
}

void AdminGiftDialog::start() {
    Dialog::start();
    setUpField(kAmount, true, kAmountMaxLength, false);
    setUpField(kReason, false, 0, false);
    setUpField(kAttack, true, 0, true);
    setUpField(kDefense, true, 0, true);
    // Needed before chooseElement() below, whose refreshPreviews() looks up a rune by m_Rarity
    // before chooseRarity() has run; the id would still be -1 there.
    if (const auto first = MonsterRarityManager::getRarityByOrder(0)) m_Rarity = first->m_Id;

    for (const char* name : kOptionNames) {
        const auto option = findChild<ButtonElement>(name);
        if (!option) continue;
        m_Options.push_back({name, option});
        grey(*option);
        option->addClickFunction(ClickFunction(weakly(this, &AdminGiftDialog::chooseOption, std::string(name))));
    }
    const auto runes = LootManager::getAllEvoRunesItems();
    // First previews for the rune and crystal buttons, taken from the front of each list;
    // chooseElement() below sets the same variables again for the chosen element.
    if (!runes.empty()) addVariable(runes.front(), kValueLoot, kOptionRune);
    const auto elementIds = ElementManager::getAllIds();
    if (!elementIds.empty()) {
        CrystalDataVO crystal;
        crystal.setElementId(elementIds.front());
        addVariable(LootManager::getCrystalForCrystalData(crystal), kValueLoot, kOptionCrystal);
    }
    // Must follow the loop that fills m_Options, or no button would be ungreyed. The element and
    // rarity groups are still empty at this point, so this call cannot hide them; their own loops
    // hide each button instead.
    chooseOption(kOptionLunar);

    for (const char* name : kElementNames) {
        const auto element = findChild<ButtonElement>(name);
        if (!element) continue;
        m_Elements.push_back({name, element});
        element->setVisible(false);
        grey(*element);
        element->addClickFunction(ClickFunction(weakly(this, &AdminGiftDialog::chooseElement, std::string(name))));
    }
    chooseElement("aquatic");

    for (const char* name : kRarityNames) {
        const auto button = findChild<ButtonElement>(name);
        if (!button) continue;
        m_Rarities.push_back({name, button});
        button->setVisible(false);
        if (const auto rarity = MonsterRarityManager::getRarityByNameCaseless(name)) {
            if (const auto text = button->findChild<HudText>(kRarityText)) text->setText(rarity->m_Name);
        }
        // For rarities the selected state marks the ones not chosen: all start selected, and
        // chooseRarity() deselects the one picked.
        button->select();
        button->addClickFunction(ClickFunction(weakly(this, &AdminGiftDialog::chooseRarity, std::string(name))));
    }
    chooseRarity("common");
    bindButton("OkButtonMC", &AdminGiftDialog::onConfirm);
}

// ---- Choices ----

void AdminGiftDialog::setGroupShown(const std::vector<Choice>& group, bool shown) {
    for (const Choice& each : group) each.widget->setVisible(shown);
}

// The background is a separate display child, so hiding the field alone would leave an empty box
// behind.
void AdminGiftDialog::setAmountShown(bool shown) {
    if (const auto amount = field(kAmount)) amount->setVisible(shown);
    if (const auto background = Utils::getChildByName(getDisplay(), kAmountBg)) background->setVisible(shown);
}

void AdminGiftDialog::chooseOption(const std::string& name) {
    if (name == m_OptionName) return;
    for (const Choice& each : m_Options) {
        if (each.name == m_OptionName) grey(*each.widget);
        if (each.name == name) ungrey(*each.widget);
    }
    // Set only after the loop, which still needs the old name to find the button to grey.
    m_OptionName = name;
    const bool rune = name == kOptionRune;
    const bool crystal = name == kOptionCrystal;
    // A rune is picked by element and rarity, so both groups show and the amount hides. A crystal
    // needs the element but no rarity. Other options show the amount and neither group.
    setAmountShown(!rune && !crystal);
    setGroupShown(m_Elements, rune || crystal);
    setGroupShown(m_Rarities, rune);
}

void AdminGiftDialog::chooseElement(const std::string& name) {
    if (name == m_ElementName) return;
    for (const Choice& each : m_Elements) {
        if (each.name == m_ElementName) grey(*each.widget);
        if (each.name == name) ungrey(*each.widget);
    }
    m_ElementName = name;
    // When no element is found by this name, m_Element keeps its former id and the previews follow
    // that.
    if (const auto element = ElementManager::getElement(name)) m_Element = element->m_Id;
    refreshPreviews();
}

void AdminGiftDialog::chooseRarity(const std::string& name) {
    if (name == m_RarityName) return;
    for (const Choice& each : m_Rarities) {
        // Choice stores a plain HudElement, so the button has to be cast back to reach select()
        // and deselect().
        const auto button = refCast<ButtonElement>(each.widget);
        if (!button) continue;
        if (each.name == m_RarityName) button->select();
        if (each.name == name) button->deselect();
    }
    m_RarityName = name;
    if (const auto rarity = MonsterRarityManager::getRarityByNameCaseless(name)) m_Rarity = rarity->m_Id;
    refreshPreviews();
}

// Uses the same rune lookup as onConfirm(), so the rune previewed is the one that would be sent.
// The crystal preview depends on the element alone; the attack and defence typed in do not reach
// it.
void AdminGiftDialog::refreshPreviews() {
    addVariable(LootManager::getEvoRuneByElementAndRarity(m_Element, m_Rarity), kValueLoot, kOptionRune);
    CrystalDataVO crystal;
    crystal.setElementId(m_Element);
    addVariable(LootManager::getCrystalForCrystalData(crystal), kValueLoot, kOptionCrystal);
}

// ---- Sending ----

void AdminGiftDialog::refuse(const std::string& text) {
    // Returns nothing, so that the void handlers can show the error and leave in one statement.
    // The dialog stays open.
    HudCreationManager::errorDialog(text, true);
}

void AdminGiftDialog::onConfirm() {
    const Ref<HudText> amount = field(kAmount);
    // Only a visible amount is checked: chooseOption() hides it for runes and crystals, where an
    // untouched amount must not block the gift.
    const bool amountShown = amount && amount->getDisplay()->visible();
    if (amountShown && amount->textIsStartText()) return refuse("Please enter a valid amount to gift.");
    const Ref<HudText> reason = field(kReason);
    // A missing field is refused too, which is what lets reason->getText() below go without a null
    // check.
    if (!reason || reason->textIsStartText()) return refuse("Please enter a reason for this gift.");

    int type = 0;
    int value = 0;
    if (m_OptionName == kOptionLunar || m_OptionName == kOptionStargem) {
        type = m_OptionName == kOptionLunar ? GiftVO::kGiftTypeLunar : GiftVO::kGiftTypeStargem;
        // The field takes at most seven digits, so the largest amount is 9999999, well within an
        // int.
        value = toInt(parseNumber(amount ? amount->getText() : ""));
    } else if (m_OptionName == kOptionRune) {
        type = GiftVO::kGiftTypeRune;
        const auto rune = LootManager::getEvoRuneByElementAndRarity(m_Element, m_Rarity);
        value = rune ? rune->id : 0;
    } else if (m_OptionName == kOptionCrystal) {
        const Ref<HudText> attack = field(kAttack);
        const Ref<HudText> defense = field(kDefense);
        if (!attack || !defense || attack->textIsStartText() || defense->textIsStartText()) {
            return refuse("Please enter a valid attack and defense for this crystal.");
        }
        const int attackPoints = toInt(parseNumber(attack->getText()));
        const int defensePoints = toInt(parseNumber(defense->getText()));
        // The value holds two digits of each; more would be read back as another crystal.
        if (attackPoints > kMostCrystalPoints || defensePoints > kMostCrystalPoints) {
            return refuse("Please enter a valid attack and defense for this crystal.");
        }
        type = GiftVO::kGiftTypeCrystal;
        // The packed value takes the element's index in the list, not the id that m_Element holds.
        value = crystalGiftValue(ElementManager::getIndex(m_Element), attackPoints, defensePoints);
    }
    TransactionManager::queue(kAdminGift, completion(this, &AdminGiftDialog::onGiftSent), m_PlayerId,
                              int{GiftVO::kGiftStatusAdmin}, type, value, reason->getText());
}

void AdminGiftDialog::onGiftSent(const Value& reply) {
    // A refused gift was not sent, whatever else the reply holds; the dialog stays for another try.
    if (reply[0].has(protocol::kItemError)) return refuse("The gift was not sent.");
    HudCreationManager::infoDialog("Admin Action", "Gift Sent");
    // The reply comes later, and the dialog may have been closed in the meantime.
    if (!isClosed()) close();
}

void AdminGiftDialog::closeInternal() {
    ChatWindow::keepExtended(false);
    // The member is emptied before the call, so the callback runs at most once, even if it leads
    // back here.
    if (const auto callback = std::exchange(m_OnClose, nullptr)) callback();
    Dialog::closeInternal();
}

void AdminGiftDialog::cleanupInternal() {
    m_Options.clear();
    m_Elements.clear();
    m_Rarities.clear();
    Dialog::cleanupInternal();
}

}  // namespace driftkin
