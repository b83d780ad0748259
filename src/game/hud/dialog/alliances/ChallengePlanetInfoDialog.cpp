/*
 * Runs the pop-up of one challenge planet from opening to teardown. The constructor takes the
 * defenders, the holder and the last battle's record from the planet, initVariablesInternal()
 * publishes them to the child elements, start() binds the buttons, and cleanupInternal() withdraws
 * it all again. What the buttons offer is decided afresh in updateDisplayInternal(), mostly from
 * whether m_DefendingAlliance and m_Record are set. An attack goes through the checks of
 * tryStartBattle(), and a fuel purchase leads back into them through buyFuelComplete(). Answers
 * that arrive late may find the pop-up closed, so they test its state before they use it.
 */
#include "game/hud/dialog/alliances/ChallengePlanetInfoDialog.h"

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/vo/CostVO.h"
#include "game/challenge/ChallengePlanet.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/HudEvent.h"
#include "game/hud/HudManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/DialogOptions.h"
#include "game/hud/dialog/arena/LeaderboardLists.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/alliances/ChallengeStateVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/network/TimeManager.h"
#include "managers/raids/BattleLogRecordVO.h"
#include "managers/social/FriendsInfoVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/store/StoreManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace driftkin {
namespace {

constexpr char kLeftArrow[] = "leftArrow";
constexpr char kRightArrow[] = "rightArrow";
constexpr char kStarPrefix[] = "star";
constexpr char kStarFrame[] = "star";
constexpr char kNoStarFrame[] = "none";
constexpr int kStarCount = 3;
constexpr char kRefusalTitle[] = "challenge_planet_cooldown_title";
constexpr char kNoFuel[] = "challenge_insufficient_fuel";
constexpr char kFuelSource[] = "bought extra challenge attack";
constexpr char kNoStargems[] = "infodialog_20_info";
constexpr char kProfileLoadingId[] = "ChallengePlanetInfoDialog:showAttacker";

/// Loads an attacker whose data is not here yet and then shows the profile. It outlives the pop-up, so that a load
/// under way always ends.
LeaderboardInfoOpener& profileOpener() {
    // Made on the first call and kept until the program ends, so every pop-up shares this one
    // opener.
    static const Ref<LeaderboardInfoOpener> s_Opener = make<LeaderboardInfoOpener>(kProfileLoadingId);
    return *s_Opener;
}

}  // namespace

ChallengePlanetInfoDialog::ChallengePlanetInfoDialog(ChallengePlanet& challengePlanet)
    : Dialog(kSymbol, kFlags), m_Planet(&challengePlanet) {
    m_DefendingBeasts = challengePlanet.getBattleMonsters();
    // Id 0 means that nobody holds the planet. m_DefendingAlliance then stays null, which the rest
    // of the class reads as "no holder".
    if (const int allianceId = challengePlanet.m_PlanetState->m_DefendingAllianceId; allianceId != 0)
        m_DefendingAlliance = AllianceManager::getCachedAlliance(allianceId);
    m_Record = challengePlanet.m_PlanetState->m_BattleRecord;
}

void ChallengePlanetInfoDialog::initVariablesInternal() {
    addVariable(m_Planet, kValueChallengePlanet);
    for (std::size_t i = 0; i < m_DefendingBeasts.size(); ++i) {
        // A null entry leaves its slot to the loop below. With beasts at 0 and 2 and null at 1,
        // pet0 and pet2 are bound here, and pet1, pet3, pet4 and pet5 count as empty.
        if (!m_DefendingBeasts[i]) continue;
        const std::string slot = kPetSlot + std::to_string(i);
        addVariable(m_DefendingBeasts[i], kValuePet, slot);
        addVariable(kNoStatusMarks, kValuePetStatusOverrider, slot);
        // The name is kept for two uses: the next loop skips bound slots, and cleanupInternal()
        // removes just the variables that were added.
        m_BoundPets.push_back(slot);
    }
    // The slots beyond the defenders show no beast.
    for (int i = 0; i < kPetSlots; ++i) {
        const std::string slot = kPetSlot + std::to_string(i);
        // A slot that the artwork lacks is passed over too, so m_EmptySlots names only slots that
        // did receive a null beast.
        if (std::ranges::find(m_BoundPets, slot) != m_BoundPets.end() || !displayChild(slot)) continue;
        addVariable(nullptr, kValuePet, slot);
        m_EmptySlots.push_back(slot);
    }
    addVariable(m_DefendingAlliance, kValueAlliance, kDefender);
    // The defending player is looked up among the members of the holder's alliance, so without a
    // holder no kValueFriend is published here and the badge's getHudIcon() finds no member.
    if (m_DefendingAlliance)
        addVariable(m_DefendingAlliance->getMember(m_Planet->m_PlanetState->m_DefendingPlayerId), kValueFriend);
    Dialog::initVariablesInternal();
}

void ChallengePlanetInfoDialog::start() {
    Dialog::start();
    // The holder's badge is bound only where the artwork has it as a ChallengePlanetDefender.
    if (findChild<ChallengePlanetDefender>(kDefender)) bindButton(kDefender, &ChallengePlanetInfoDialog::showAttacker);
    bindButton(kBattleButton, &ChallengePlanetInfoDialog::tryStartBattle);
    bindButton(kCancelButton, &ChallengePlanetInfoDialog::close);
    bindButton(kReplayButton, &ChallengePlanetInfoDialog::replay);
    bindButton(kShareButton, &ChallengePlanetInfoDialog::share);
    for (const char* arrow : {kLeftArrow, kRightArrow})
        if (const auto child = displayChild(arrow)) child->setVisible(false);
    for (int i = 1; i <= kStarCount; ++i) {
        const auto star = refCast<display::MovieClip>(displayChild(kStarPrefix + std::to_string(i)));
        // Star clips are numbered from 1. With getStars() at 2, star1 and star2 stop on the "star"
        // frame and star3 on "none".
        if (star) star->gotoAndStop(i <= m_Planet->getStars() ? kStarFrame : kNoStarFrame);
    }
    if (findChild<HudText>(kTimeOwnedText)) {
        // Only a pop-up with the time text needs the tick. The listener has to go in
        // cleanupInternal(), as the timer is shared and goes on after the pop-up.
        TimeManager::secondTimer().addEventListener(TimeManager::kEventTimer, this,
                                                    &ChallengePlanetInfoDialog::onSecond);
        // Written once at once, so that the text does not wait a second for the first tick.
        writeTimeOwned();
    }
    m_Shared = false;
}

bool ChallengePlanetInfoDialog::isInvolved() const {
    // Without a record or a main player nobody counts as involved, which also keeps the share
    // button hidden.
    if (!m_Record || !Player::player) return false;
    const std::int64_t me = Player::player->playerID;
    return m_Record->m_AttackerId == me || m_Record->m_DefenderId == me;
}

bool ChallengePlanetInfoDialog::checkAttackerId() const {
    // An attacker id of 0 stands for no attacker, and updateDisplayInternal() then disables the
    // badge that would open the profile.
    return m_Record && m_Record->m_AttackerId != 0;
}

void ChallengePlanetInfoDialog::updateDisplayInternal() {
    const bool owned = bool(m_DefendingAlliance);
    for (const char* part : kOwnerParts)
        if (const auto child = displayChild(part)) child->setVisible(owned);
    // A planet without a holder can be attacked, and so can one held by another alliance. Only the
    // player's own alliance as holder disables the button.
    if (const auto battle = findChild<ButtonElement>(kBattleButton))
        battle->setEnabled(!owned || m_DefendingAlliance->id != AllianceManager::playerAllianceId);
    if (const auto replayButton = findChild<ButtonElement>(kReplayButton)) {
        replayButton->setVisible(bool(m_Record));
        replayButton->setEnabled(bool(m_Record));
    }
    if (const auto shareButton = findChild<ButtonElement>(kShareButton)) {
        // Sharing asks for more than the replay does: the player must have fought in the battle,
        // must not have shared it from this pop-up yet, and the defender must have an id. A battle
        // against defender 0 can therefore be replayed but not shared.
        const bool offered = m_Record && isInvolved() && !m_Shared && m_Record->m_DefenderId != 0;
        shareButton->setVisible(offered);
        shareButton->setEnabled(offered);
    }
    if (const auto defender = findChild<ChallengePlanetDefender>(kDefender)) defender->setEnabled(checkAttackerId());
    Dialog::updateDisplayInternal();
}

void ChallengePlanetInfoDialog::onSecond() {
    writeTimeOwned();
}

void ChallengePlanetInfoDialog::writeTimeOwned() {
    // A planet without a holder has no holding time, so the tick ends here without touching the
    // display.
    if (!m_DefendingAlliance) return;
    if (const auto text = findChild<HudText>(kTimeOwnedText)) text->setText(m_Planet->getTimeOwnedString());
    updateDisplay();
}

void ChallengePlanetInfoDialog::refuse(const std::string& title, const std::string& text, const ValueList& params) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(text, params));
}

// The first check that fails decides what the player is told, so the order of the checks matters:
// cooldown, room for beasts, any available beast, fuel, and last a beast that fits this planet.
// Each failure leaves the pop-up open, and only a passed run closes it.
void ChallengePlanetInfoDialog::tryStartBattle() {
    const double cooldown = m_Planet->getCooldownTimeRemaining();
    const std::vector<Ref<Pet>> available = AllianceManager::getAvailableChallengePets();
    const Ref<ChallengePlayerStateVO> participant = AllianceManager::getChallengePlayerState();
    // A player without a participant record gets room 0 and is turned away below with the counts 0
    // and 0.
    const int room = participant ? participant->getMaxPetsInParty() : 0;
    const int fuel = Player::player ? Player::player->getChallengeFuelInt() : 0;
    const int cost = m_Planet->getChallengeFuelCost();
    const std::vector<Ref<Pet>> fitting = AllianceManager::getAvailableChallengePets(m_Planet);
    if (cooldown > 0) return refuse(kRefusalTitle, "challenge_planet_cooldown_desc");
    if (room == 0) {
        const ValueList counts =
            participant ? ValueList{participant->getDefendingBeastCount(), participant->getDefendingBeastCountMax()}
                        : ValueList{0, 0};
        return refuse(kRefusalTitle, "challenge_planet_maxnumpets_full", counts);
    }
    if (available.empty()) return refuse(kRefusalTitle, "challenge_no_beasts");
    if (fuel < cost) {
        // Only the shortfall is priced. With a cost of 3 and 1 fuel left, the price is that of 2
        // charges.
        const int price = AllianceManager::getChallengeAttackChargeCost(cost - fuel);
        // The attempt ends here for now. The player's answer arrives in buyFuelComplete(), which
        // starts the checks again from the top.
        HudCreationManager::confirmationDialogUseStarGems(completion(this, &ChallengePlanetInfoDialog::buyFuelComplete),
                                                          {.stargems = price, .info = kNoFuel});
        return;
    }
    if (fitting.empty()) return refuse("challenge_planet_no_valid_pets", "challenge_no_valid_beasts");
    AllianceManager::loadoutForChallengeBattle(*m_Planet);
    close();
}

void ChallengePlanetInfoDialog::buyFuelComplete(DialogResult result) {
    // The question may be answered after this pop-up has closed or the main player is gone, and
    // then nothing may be charged.
    if (result != kReturnTypeStarGems || isClosed() || !Player::player) return;
    // The shortfall is worked out anew, because the fuel can have changed while the question was
    // open. If it has reached the cost by now, the battle is tried without payment.
    const int missing = m_Planet->getChallengeFuelCost() - Player::player->getChallengeFuelInt();
    if (missing <= 0) return tryStartBattle();
    const CostVO cost(CostVO::kCostTypeCurrency2, AllianceManager::getChallengeAttackChargeCost(missing));
    // The funds are checked before payCost(), so a player who is short of them sees the notice and
    // neither pays nor gets fuel.
    if (!StoreManager::hasCost(cost)) {
        HudCreationManager::insufficientFundsStargemsDialog(LocalizationManager::msg(kNoStargems));
        return;
    }
    StoreManager::payCost(cost, kFuelSource);
    Player::player->addChallengeFuel(missing);
    // All checks run again, since a cooldown or a lack of beasts may have come up in the meantime.
    tryStartBattle();
}

void ChallengePlanetInfoDialog::replay() {
    // A local reference keeps the record for the callback, because cleanupInternal() clears
    // m_Record when the pop-up goes. The callback holds the record and not the dialog.
    const Ref<BattleLogRecordVO> record = m_Record;
    if (!record) return;
    HudManager::onTransitionHudElements([record] {
        if (const auto game = Game::getInstance())
            game->startBattleReplayFromLog(*record, [] { AllianceManager::showChallengeMap(); });
    });
    dispatchEvent(HudEvent(kEventTypeChildClose));
}

void ChallengePlanetInfoDialog::share() {
    if (m_Record)
        HudCreationManager::shareReplayMessageDialog(*m_Record, completion(this, &ChallengePlanetInfoDialog::onShared));
}

void ChallengePlanetInfoDialog::onShared(DialogResult result) {
    // Any other answer leaves the replay unshared, so the button stays on offer.
    if (result != kReturnTypeTrue) return;
    m_Shared = true;
    updateDisplay();
}

void ChallengePlanetInfoDialog::showAttacker() {
    if (!m_Record) return;
    HudCreationManager::showLoadingScreen();
    // The information is kept on the record, so a second tap needs no new request. Both ways end
    // in openAttackerProfile(), which takes the loading screen down.
    if (m_Record->m_AttackerPlayerInfo) return openAttackerProfile();
    // The callback holds a counted reference, so the dialog object outlives the request even if it
    // is closed meanwhile. cleanupInternal() may have cleared m_Record by then;
    // openAttackerProfile() then finds no information and only dismisses the loading screen.
    PlayerInfoManager::getPlayerInfo(m_Record->m_AttackerId,
                                     [self = Ref<ChallengePlanetInfoDialog>(this)](const Ref<PlayerInfoVO>& info) {
                                         if (self->m_Record) self->m_Record->m_AttackerPlayerInfo = info;
                                         self->openAttackerProfile();
                                     });
}

void ChallengePlanetInfoDialog::openAttackerProfile() {
    const Ref<PlayerInfoVO> info = m_Record ? m_Record->m_AttackerPlayerInfo : nullptr;
    const Ref<Player> player = m_Record ? Player::getInstance(m_Record->m_AttackerId) : nullptr;
    // Dismissed before any return, so the loading screen also goes when no profile can be shown.
    HudCreationManager::dismissLoadingScreen();
    // Without the attacker's public information there is nothing to show.
    if (!info) return;
    if (player && player->m_PlayerDataLoaded) {
        HudCreationManager::playerInfoDialog(*player, *info, false);
        return;
    }
    // An attacker whom nobody has loaded is loaded first, and let go again when the profile closes.
    profileOpener().open(*info);
}

void ChallengePlanetInfoDialog::cleanupInternal() {
    TimeManager::secondTimer().removeEventListener(TimeManager::kEventTimer, this,
                                                   &ChallengePlanetInfoDialog::onSecond);
    removeVariable(kValueChallengePlanet);
    // std::exchange empties each list as it is read, so a second cleanup would find no slot to
    // remove.
    for (const std::string& slot : std::exchange(m_EmptySlots, {})) removeVariable(kValuePet, slot);
    for (const std::string& slot : std::exchange(m_BoundPets, {})) {
        removeVariable(kValuePet, slot);
        removeVariable(kValuePetStatusOverrider, slot);
    }
    removeVariable(kValueAlliance, kDefender);
    removeVariable(kValueFriend);
    m_DefendingAlliance = nullptr;
    m_DefendingBeasts.clear();
    // Cleared so that a profile answer arriving later finds no record and opens nothing.
    m_Record = nullptr;
    m_Shared = false;
    Dialog::cleanupInternal();
}

// ---- The holder's badge ----

void ChallengePlanetDefender::describe(Members<ChallengePlanetDefender>& m) {
    // Registers getHudIcon under its name, which goes together with the badge publishing itself as
    // kValueInfo below.
    m.getter("getHudIcon", &ChallengePlanetDefender::getHudIcon);
}

std::string ChallengePlanetDefender::getHudIcon() const {
    const auto member = getObject<FriendsInfoVO>(kValueFriend);
    if (!member) return "";
    // The alliance comes from the member that the pop-up published as kValueFriend, not from the
    // pop-up's own field. No member or no cached alliance gives an empty name.
    const auto found = AllianceManager::getCachedAlliance(member->allianceId);
    return found ? found->getIconFilename() : "";
}

void ChallengePlanetDefender::initVariablesInternal() {
    setScaleWithClick(false);
    addVariable(this, kValueInfo);
    ButtonElement::initVariablesInternal();
}

void ChallengePlanetDefender::cleanupInternal() {
    removeVariable(kValueInfo);
    ButtonElement::cleanupInternal();
}

}  // namespace driftkin
