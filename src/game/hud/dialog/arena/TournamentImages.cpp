/*
 * Switches a movie clip between labelled frames to show a medal, cup or rarity picture. The
 * setters turn a cup number, rarity id or difficulty into a label and pass it to setImage, which
 * checks it against the known labels before moving the clip. Input outside the known ranges leaves
 * the current picture in place. On a display update the element also picks up a cup from the
 * "info" value, if there is one.
 */
#include "game/hud/dialog/arena/TournamentImages.h"

#include "managers/arena/ChallengeManager.h"
#include "managers/beasts/MonsterRarityManager.h"

namespace driftkin {
namespace {

// The labels setImage accepts. A new frame name has to be added here too, or requests for it are
// ignored.
constexpr std::array<const char*, 16> kLabels = {
    TournamentImages::kFrameNameSPnormal, TournamentImages::kFrameNameSPnormalDark,
    TournamentImages::kFrameNameSPheroic, TournamentImages::kFrameNameSPheroicDark,
    TournamentImages::kFrameNameMPbronze, TournamentImages::kFrameNameMPsilver,
    TournamentImages::kFrameNameMPgold,   TournamentImages::kFrameNameMPplatinum,
    TournamentImages::kFrameNameMPcommon, TournamentImages::kFrameNameMPuncommon,
    TournamentImages::kFrameNameMPrare,   TournamentImages::kFrameNameMPelite,
    TournamentImages::kFrameNameMPepic,   TournamentImages::kFrameNameMPlegendary,
    TournamentImages::kFrameNameMPvalue,  TournamentImages::kFrameNamenone};

// Indexed directly by cup number, so the order matters: cup 2 gives MPgold.
constexpr std::array<const char*, 4> kCups = {TournamentImages::kFrameNameMPbronze,
                                              TournamentImages::kFrameNameMPsilver, TournamentImages::kFrameNameMPgold,
                                              TournamentImages::kFrameNameMPplatinum};

/// By rarity index, from 1.
constexpr std::array<const char*, 6> kRarities = {
    TournamentImages::kFrameNameMPcommon, TournamentImages::kFrameNameMPuncommon,
    TournamentImages::kFrameNameMPrare,   TournamentImages::kFrameNameMPelite,
    TournamentImages::kFrameNameMPepic,   TournamentImages::kFrameNameMPlegendary};

constexpr char kCupField[] = "cup";

}  // namespace

void TournamentImages::initVariablesInternal() {
    HudElement::initVariablesInternal();
    // Starts on the "none" frame until a setter picks a picture.
    clip().gotoAndStop(kFrameNamenone);
}

void TournamentImages::setImage(const std::string& label) {
    // The label is a std::string, so the comparison goes by text and not by pointer.
    if (std::ranges::find(kLabels, label) != kLabels.end()) clip().gotoAndStop(label);
}

void TournamentImages::setCupImage(int cup) {
    if (cup >= 0 && cup < std::ssize(kCups)) setImage(kCups[static_cast<std::size_t>(cup)]);
}

void TournamentImages::setRarity(int rarityId) {
    const int index = MonsterRarityManager::getRarityIndex(rarityId);
    // Rarity indices start at 1 and the array at 0: index 3 reads element 2, MPrare. Index 0 or 7
    // fails the range check and changes nothing.
    if (index >= 1 && index <= std::ssize(kRarities)) setImage(kRarities[static_cast<std::size_t>(index - 1)]);
}

void TournamentImages::setDifficulty(int difficulty) {
    if (difficulty == ChallengeManager::kDifficultyNormal) setImage(kFrameNameSPnormal);
    if (difficulty == ChallengeManager::kDifficultyHard) setImage(kFrameNameSPheroic);
}

void TournamentImages::updateDisplayInternal() {
    // A row that publishes an "info" record with a cup shows that cup: a map with the entry, or an object that lists
    // the member.
    const Value info = getValue(kValueInfo);
    // The kind of value and the presence of the entry are checked before the read, so a record
    // without a cup, such as one holding just a place, does not turn into cup 0 and show bronze.
    if ((info.isMap() || info.isObject()) && info.has(kCupField)) setCupImage(info[kCupField].asInt());
}

}  // namespace driftkin
