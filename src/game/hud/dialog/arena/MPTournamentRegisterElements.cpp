/*
 * Runs the panel of a tournament event that has yet to start: its rules, rewards, countdown and
 * the two registration buttons. On enable, initElements writes the texts and images, setState then
 * shows or hides parts to suit the registration, and updateTime corrects that once the start has
 * passed, so the three must keep this order. A timer calls updateTime until disable removes it.
 * Registering hands over to another dialog, while cancelling goes through a confirmation that is
 * shared by all panels and closed whenever one is enabled or disabled.
 */
#include "game/hud/dialog/arena/MPTournamentRegisterElements.h"

#include "game/hud/HudCreationManager.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/arena/TournamentDialog.h"
#include "game/hud/dialog/arena/TournamentImages.h"
#include "game/hud/dialog/arena/TournamentReward.h"
#include "game/player/Player.h"
#include "managers/arena/MPTournamentManager.h"
#include "managers/arena/TournamentPlayer.h"
#include "managers/arena/TournamentPool.h"
#include "managers/arena/TournamentRestrictionTag.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "platform/display/DisplayObjectContainer.h"

namespace driftkin {
namespace {

constexpr char kDesc[] = "desc";
constexpr char kTimeTitle[] = "timeRemainingTitle";
constexpr char kTime[] = "timeRemaining";
constexpr char kPartyText[] = "party_size_text";
constexpr char kPartyValue[] = "party_size_value";
constexpr char kTwoOfThreeText[] = "twoOfThreeText";
constexpr char kTwoOfThreeBeasts[] = "twoOfThreeBeasts";
// Shown as the party size when no restriction sets one; it is text because it goes straight into a
// label.
constexpr char kFullParty[] = "6";
constexpr int kSecondsInMinute = 60;

/// The marks of the elements, by element id.
constexpr std::array<std::pair<int, const char*>, 6> kElementMarks = {
    {{393, "aquatic"}, {441, "flame"}, {243, "snow"}, {333, "flora"}, {106, "terra"}, {465, "lightning"}}};

/// Greys an element that the rules leave out.
const display::ColorMatrixFilter kGreyFilter{
    {0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 0, 0, 0.11, 0.11, 0.11, 1, 0}};

/// The rule's name, or the rarity's tournament for an event without a rule.
std::string eventTitle(const TournamentEvent& event) {
    // Without a restriction the key is built from the rarity, so an m_Rarity of "rare" would look
    // up "tournament_rarity_rare".
    const Ref<TournamentRestrictionTag> restriction = MPTournamentManager::getTournamentRestriction(event);
    return LocalizationManager::msg(restriction ? restriction->m_Name : "tournament_rarity_" + event.m_Rarity);
}

/// A text of the event's rules, which ask for six beasts of the rarity that it takes.
std::string ruleText(const TournamentEvent& event, const std::string& key) {
    // An unknown rarity leaves the name empty, and the text is still built around it.
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getRarity(event.m_RarityId);
    const std::string name =
        rarity ? MonsterRarityManager::nameAgreeingWith(rarity->m_Name, MonsterRarityManager::kCountedBeastsNoun) : "";
    return LocalizationManager::msg(key, {name});
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    // The separator goes before each name except the first, when the text is still empty: "a", "b"
    // and "c" give "a, b, c", and an empty list gives an empty text.
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

void MPTournamentRegisterElements::start() {
    HudElement::start();
    auto& registerButton = bindButton(kRegisterButton, &MPTournamentRegisterElements::onRegister);
    if (const auto label = registerButton.findChild<HudText>("buttonText"))
        label->setText(LocalizationManager::msg("tournament_register_button"));
    bindButton(kCancelButton, &MPTournamentRegisterElements::onCancel);
    // The panel starts hidden and without a timer, and waits for enable.
    disable();
}

void MPTournamentRegisterElements::enable(const Ref<TournamentEvent>& event) {
    // With no argument the event shown last is taken again. Either way it is looked up anew by id,
    // so the panel works on the manager's present object; if the manager does not have it, the
    // call returns and changes nothing.
    const Ref<TournamentEvent> wanted = event ? event : m_Event;
    const Ref<TournamentEvent> current = wanted ? MPTournamentManager::getEvent(wanted->m_Id) : nullptr;
    if (!current) return;
    m_Event = current;
    initElements();
    // Enabling a panel that is already ticking must not add a second timer listener, since disable
    // removes just one.
    if (!m_Ticking) {
        m_Ticking = true;
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this,
                                                    &MPTournamentRegisterElements::updateTime);
    }
    setState();
    // A question still open may concern an event shown earlier, so it must not outlast the switch.
    closeConfirmation();
    updateTime();
    updateDisplay();
    setVisible(true);
}

// Exactly one of closing, registered and open holds, and closing wins: a registered player whose
// event is closing sees the note about too few players, with no countdown and neither button.
// Needs m_Event to be set, which enable sees to before calling.
void MPTournamentRegisterElements::setState() {
    const bool closing = MPTournamentManager::isClosing(m_Event);
    const bool registered = !closing && MPTournamentManager::isRegistered(m_Event->m_Id);
    const bool open = !closing && !registered;
    showDisplayChild(kDesc, !registered);
    // Replaces the rule text that initElements has just written, which is why this method has to
    // run after it.
    if (closing) setChildText(kDesc, LocalizationManager::msg("tournament_not_enough_players"));
    showDisplayChild(kTimeTitle, registered);
    showDisplayChild(kTime, registered);
    if (const auto button = findChild<ButtonElement>(kRegisterButton)) button->setVisible(open);
    if (const auto button = findChild<ButtonElement>(kCancelButton)) button->setVisible(registered);
    showDisplayChild(kPartyText, open);
    showDisplayChild(kPartyValue, open);
}

void MPTournamentRegisterElements::initElements() {
    if (!m_Event) return;
    const TournamentEvent& event = *m_Event;
    const Ref<TournamentRestrictionTag> restriction = MPTournamentManager::getTournamentRestriction(event);
    const int tier = MPTournamentManager::getTier(event);
    // The rewards depend on the cup that the player's own medals for this event give, counted as 0
    // when there is no tournament player. The cup image further down uses the overload that takes
    // the event instead.
    const int cup = MPTournamentManager::getCup(
        MPTournamentManager::s_Player ? MPTournamentManager::s_Player->getMedalsForEvent(event) : 0);
    const bool registered = MPTournamentManager::isRegistered(event.m_Id);
    const std::array<const char*, 3> places = {"first", "second", "third"};
    // The index counts from 0 and places from 1, so "first" gets place 1 and "third" gets place 3.
    // A reward absent from the display is skipped.
    for (std::size_t i = 0; i < places.size(); ++i)
        if (const auto reward = findChild<TournamentReward>(places[i]))
            reward->setPlace(static_cast<int>(i) + 1, tier, cup);
    setChildText("title", eventTitle(event));
    setChildText(kDesc, ruleText(event, restriction ? restriction->m_Desc : "tournament_register_info"));
    setChildText("tier", MPTournamentManager::getLocalizedTier(event));
    setChildText(kTimeTitle, LocalizationManager::msg("time_until_tournament"));
    setChildText(kPartyText, LocalizationManager::msg("party_size"));
    setChildText(kPartyValue, restriction ? std::to_string(restriction->m_MaxParty) : kFullParty);
    setChildText(kTwoOfThreeText, LocalizationManager::msg("two_of_three_text"));
    if (const auto image = findChild<TournamentImages>("cup")) image->setCupImage(MPTournamentManager::getCup(event));
    for (const char* side : {"leftSymbol", "rightSymbol"})
        if (const auto image = findChild<TournamentImages>(side)) image->setRarity(event.m_RarityId);
    const bool twoOfThree = restriction && restriction->m_TwoOfThree;
    showMarks(registered, twoOfThree);
    // The names are fetched only for a two-of-three rule, whose text takes the place of the
    // element marks.
    if (twoOfThree) setChildText(kTwoOfThreeBeasts, joined(MPTournamentManager::getRandomNames(event)));
    showDisplayChild(kTwoOfThreeText, !registered && twoOfThree);
    showDisplayChild(kTwoOfThreeBeasts, !registered && twoOfThree);
}

// Marks the elements that the restriction allows. An empty list means no limit, so nothing is
// greyed; a list of 441 and 243 leaves flame and snow as they are and greys the other four. The
// marks are hidden altogether for a registered player or a two-of-three rule.
void MPTournamentRegisterElements::showMarks(bool registered, bool twoOfThree) {
    const Ref<TournamentRestrictionTag> restriction = MPTournamentManager::getTournamentRestriction(*m_Event);
    const std::vector<int> allowed = restriction ? restriction->m_SpecificElements : std::vector<int>{};
    for (const auto& [element, name] : kElementMarks) {
        const auto mark = displayChild(name);
        if (!mark) continue;
        mark->setVisible(!registered && !twoOfThree);
        auto filters = mark->filters();
        // The grey filter is taken out before it may be added again, so repeated calls do not
        // stack it and a mark greyed for an earlier event recovers. Other filters on the mark are
        // kept.
        std::erase(filters, display::Filter(kGreyFilter));
        if (!allowed.empty() && std::ranges::find(allowed, element) == allowed.end()) filters.push_back(kGreyFilter);
        mark->setFilters(std::move(filters));
    }
}

void MPTournamentRegisterElements::updateTime() {
    if (!m_Event || refCast<TournamentPool>(m_Event)) {
        disable();
        return;
    }
    const double remaining = m_Event->m_Start - TimeManager::getServerTime();
    // From the start time on, the registration can no longer be taken back here: the button goes,
    // and a note on the preparation replaces the countdown.
    if (remaining <= 0) {
        showDisplayChild(kTimeTitle, false);
        if (const auto button = findChild<ButtonElement>(kCancelButton)) button->setVisible(false);
        showTime(LocalizationManager::msg("preparing_multiplayer_tournament"));
        return;
    }
    // With 150 seconds left the seconds are omitted; from 59 down they are shown.
    const int omitted = remaining >= kSecondsInMinute ? TimeManager::kTimeFlagSeconds : 0;
    showTime(TimeManager::secsToString(remaining, TimeManager::kNoDigitLimit, omitted));
}

void MPTournamentRegisterElements::showTime(const std::string& text) {
    // A text of this name always shows the value published under it, as the building timers do.
    addVariable(Value(text), kTime);
    setChildText(kTime, text);
}

void MPTournamentRegisterElements::onRegister() {
    if (!m_Event) return;
    // Nothing is registered at this point. The dialog receives the tournament player and the event
    // and takes over from here.
    if (MPTournamentManager::canRegister(*m_Event)) {
        HudCreationManager::spaceshipDialog(
            Player::kPartyIdTournament, false,
            {.tournamentPlayer = MPTournamentManager::s_Player, .tournamentEvent = m_Event});
        return;
    }
    // Nothing has gone wrong: the player lacks what the event's rule asks for, so the notice is titled with the event
    // and says what is missing, rather than standing as an error.
    const Ref<TournamentRestrictionTag> restriction = MPTournamentManager::getTournamentRestriction(*m_Event);
    // The restriction's own message is preferred, and the general one stands in when there is no
    // restriction or its message is empty. Both have the rarity's name filled in by ruleText.
    const bool ownError = restriction && !restriction->m_Error.empty();
    HudCreationManager::infoDialog(
        eventTitle(*m_Event), ruleText(*m_Event, ownError ? restriction->m_Error : "tournament_requirement_error"));
}

void MPTournamentRegisterElements::onCancel() {
    if (!m_Event) return;
    closeConfirmation();
    // The id and the event are copied for the callbacks, which do not touch this panel: by the
    // time the answer arrives it may be gone or show another event. The window is held weakly, so
    // a closed one is neither kept alive nor selected again.
    const int eventId = m_Event->m_Id;
    // Once the reload after the server's answer is complete, the window shows the event as it then stands.
    const Callback<void()> reselect = [window = Weak<TournamentDialog>(TournamentDialog::s_CurrentDialog),
                                       event = m_Event] {
        if (const Ref<TournamentDialog> open = window.lock(); open && !open->isClosed())
            open->selectThisTournament(*event);
    };
    s_CancelConfirmation = HudCreationManager::confirmationDialogSimple(
        [reselect, eventId](DialogResult result) {
            // Called for whatever result the dialog reports, so cancelRegistration is what tells a
            // yes from a no.
            MPTournamentManager::cancelRegistration(result, reselect, eventId);
        },
        {.title = LocalizationManager::msg("tournament_deregister_title"),
         .info = LocalizationManager::msg("tournament_deregister_info")});
}

void MPTournamentRegisterElements::closeConfirmation() {
    // The reference is static, so this also closes a question opened from another panel. It may
    // already have expired or been closed, and then only the reference is cleared.
    if (const Ref<Dialog> open = s_CancelConfirmation.lock(); open && !open->isClosed()) open->close();
    s_CancelConfirmation = nullptr;
}

// Can be called when nothing is running, as start does, because the flag guards the removal.
// m_Event stays set so that a later enable without an argument can show the same event.
void MPTournamentRegisterElements::disable() {
    if (m_Ticking) {
        m_Ticking = false;
        TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                       &MPTournamentRegisterElements::updateTime);
    }
    closeConfirmation();
    setVisible(false);
}

void MPTournamentRegisterElements::cleanupInternal() {
    // Takes the panel off the timer before the event is released and the base class cleans up.
    disable();
    m_Event = nullptr;
    HudElement::cleanupInternal();
}

}  // namespace driftkin
