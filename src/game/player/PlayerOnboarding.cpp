// The player's place in the tutorial, the tips seen, the daily bonus, and the options.

#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "generated/io2/PlayerSaveData.h"
#include "managers/missions/DailyBonusManager.h"
#include "managers/network/TimeManager.h"
#include "managers/social/GiftInbox.h"
#include "managers/sound/SoundManager.h"
#include "managers/tutorial/TutorialManager.h"

namespace driftkin {
namespace {

/// A little under a day, so that playing at the same hour each day never misses a bonus.
constexpr double kSecondsBetweenDailyBonuses = 23 * 3600;
// gender returns this for each player and setGender drops its argument, so the value cannot change
// at run time.
constexpr int kOnlyGender = 2;

}  // namespace

int Player::getTutorialIndex() const {
    return m_PlayerSaveData->getTutorialIndex();
}

void Player::setTutorialIndex(int index) {
    m_PlayerSaveData->setTutorialIndex(index);
}

int Player::getTutorialId() const {
    return m_PlayerSaveData->getTutorialId();
}

void Player::setTutorialId(int id) {
    m_PlayerSaveData->setTutorialId(id);
}

int Player::getTutorialLastId() const {
    return m_PlayerSaveData->getTutorialLastId();
}

void Player::setTutorialLastId(int id) {
    m_PlayerSaveData->setTutorialLastId(id);
}

std::uint32_t Player::getTutorialDialogs() const {
    return static_cast<std::uint32_t>(m_PlayerSaveData->getTutorialDialogs());
}

// The save keeps the mask as a signed int, and the casts here and in getTutorialDialogs keep the
// bit pattern. A mask with only the top bit set, 0x80000000, is stored as -2147483648 and reads
// back as 0x80000000.
void Player::setTutorialDialogs(std::uint32_t mask) {
    m_PlayerSaveData->setTutorialDialogs(static_cast<int>(mask));
}

// Only keeps a tally for returnTutorialStargems to pay back; the balance is not touched here. Once
// the last tutorial is complete the tally no longer grows.
void Player::addTutorialStargems(int amount) {
    if (TutorialManager::tutorialComplete(TutorialManager::kTutorialLAST)) return;
    m_PlayerSaveData->setTutorialStargems(m_PlayerSaveData->getTutorialStargems() + amount);
}

// The refund goes first because the earned total is then read back from the balance in the save.
// Clearing the tally means that a second call in a row pays back 0.
void Player::returnTutorialStargems() {
    adjustGameVar("currency2", m_PlayerSaveData->getTutorialStargems(), "tutorial");
    m_PlayerSaveData->setTutorialStargems(0);
    setTotalCurrency2Earned(toInt(m_PlayerSaveData->getCurrency2()));
    setTotalCurrency2Spent(0);
}

// Asking also marks the tip as seen, so a call is not a harmless query. With 0b0100 stored and bit
// 0b0001, the first call stores 0b0101 and returns false; the next one returns true.
bool Player::hasSeenAdvanceTip(std::uint32_t bit) {
    const std::uint32_t seen = m_PlayerSaveData->m_PlayerStatsSaveData->getAdvanceTipsFlag();
    setAdvanceTipsFlag(seen | bit);
    return (seen & bit) != 0;
}

void Player::setAdvanceTipsFlag(std::uint32_t mask) {
    m_PlayerSaveData->m_PlayerStatsSaveData->setAdvanceTipsFlag(mask);
}

void Player::handleDailyEvent() {
    const int last = m_PlayerSaveData->getLastDailyBonusGiven();
    // The gap is 82800 seconds: 79200 since the last bonus is too soon, exactly 82800 is enough.
    // Because of abs, a last time lying that far ahead of the server clock also lets the bonus
    // through.
    if (std::abs(TimeManager::getServerTime() - last) < kSecondsBetweenDailyBonuses) return;
    GiftInbox::setDailyBonusGift(DailyBonusManager::getDailyBonusReward(last, getDailyBonusCount()));
}

bool Player::getMutedMusic() const {
    return m_PlayerSaveData->m_RuntimeOptions->getMutedMusic();
}

bool Player::getMutedSound() const {
    return m_PlayerSaveData->m_RuntimeOptions->getMutedSound();
}

void Player::setMutedMusic(bool muted) {
    // This has to be worked out before setMusic below, since it asks whether the sound manager is
    // still muted. loadPlayerHandler sets m_PlayerDataLoaded before it calls here, so the load
    // itself may start the music.
    const bool comesBack = !muted && SoundManager::isMusicMuted() && m_PlayerDataLoaded;
    if (comesBack && Game::getInstance() && !SoundManager::isSoundPlayingByType(SoundManager::kAudioTypeLevelMusic)) {
        Game::getInstance()->startLevelMusic({.region = 0});
    }
    m_PlayerSaveData->m_RuntimeOptions->setMutedMusic(muted);
    if (isMainPlayer()) SoundManager::setMusic(muted);
}

// The option is stored for whichever player this is, but only the main player's choice reaches the
// device's sound.
void Player::setMutedSound(bool muted) {
    m_PlayerSaveData->m_RuntimeOptions->setMutedSound(muted);
    if (isMainPlayer()) SoundManager::setSound(muted);
}

bool Player::shouldShowCoins() const {
    return m_ShouldShowCoins;
}

// The field is set before the event goes out, so that listeners read the new value. The event is
// sent on each call, also when nothing changed; the other show setters work the same way.
void Player::setShouldShowCoins(bool show) {
    m_ShouldShowCoins = show;
    dispatchEventWith(EVENT_UPDATE_TOP_HUD);
}

bool Player::shouldShowStarGems() const {
    return m_ShouldShowStarGems;
}

void Player::setShouldShowStarGems(bool show) {
    m_ShouldShowStarGems = show;
    dispatchEventWith(EVENT_UPDATE_TOP_HUD);
}

bool Player::shouldShowXP() const {
    return m_ShouldShowXP;
}

void Player::setShouldShowXP(bool show) {
    m_ShouldShowXP = show;
    dispatchEventWith(EVENT_UPDATE_TOP_HUD);
}

bool Player::shouldShowGlowbugs() const {
    return m_ShouldShowGlowbugs;
}

void Player::setShouldShowGlowbugs(bool show) {
    m_ShouldShowGlowbugs = show;
    dispatchEventWith(EVENT_UPDATE_TOP_HUD);
}

bool Player::showFleeButton() const {
    return m_ShowFleeButton;
}

void Player::setShowFleeButton(bool show) {
    m_ShowFleeButton = show;
    dispatchEventWith(EVENT_SHOW_FLEE_BUTTON);
}

bool Player::showGameplayTips() const {
    return m_ShowGameplayTips;
}

void Player::setShowGameplayTips(bool show) {
    m_ShowGameplayTips = show;
    dispatchEventWith(EVENT_SHOW_GAMEPLAY_TIPS);
}

bool Player::skipAllOnboarding() const {
    return m_SkipAllOnboarding;
}

// Turning this off again only clears the flag: what skipOnboarding has revealed stays shown.
void Player::setSkipAllOnboarding(bool skip) {
    m_SkipAllOnboarding = skip;
    if (skip) skipOnboarding();
}

// Goes through the setters instead of the fields so that the screens hear of it: four updates of
// the top HUD, one for the flee button and one for the gameplay tips.
void Player::skipOnboarding() {
    player->setShouldShowCoins(true);
    player->setShouldShowStarGems(true);
    player->setShouldShowXP(true);
    player->setShouldShowGlowbugs(true);
    player->setShowFleeButton(true);
    player->setShowGameplayTips(true);
}

int Player::gender() const {
    return kOnlyGender;
}

void Player::setGender(int) {}

}  // namespace driftkin
