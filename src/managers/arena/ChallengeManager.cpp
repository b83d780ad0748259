/*
 * Keeps the arena's trials and ladders in memory and works out what the player may fight, against
 * whom and for what reward. init fills the lists and id tables from game data, and the lookups
 * answer from them, so they find nothing before it has run. Progress is one index per ladder and
 * difficulty, held in the player's TournamentSaveData: a trial's position in its ladder is
 * compared with that index to tell whether it is open or complete, and completeChallenge moves the
 * index forward. The enemies come from the trial's spawn lists or, for a mirror trial, from the
 * player's own party.
 */
#include "managers/arena/ChallengeManager.h"

#include "engine/objects/Monster.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "game/Debug.h"
#include "game/battle/StartBattleActionVO.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "generated/io2/TournamentSaveData.h"
#include "managers/arena/ChallengeTag.h"
#include "managers/arena/TournamentTag.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/SpawnInfoVO.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/RegisterClassAliases.h"

namespace driftkin {
namespace {

constexpr char kChallengesKey[] = "ChallengeManager.s_ChallengeTags";
constexpr char kLaddersKey[] = "ChallengeManager.s_TournamentTags";
constexpr char kOrderKey[] = "ChallengeManager.s_TournamentOrderTags";
constexpr int kGridSlots = 6;
constexpr int kTrialParty = 2;
/// A ladder opens to players who own this many beasts of its rarity at this level.
constexpr int kEntryBeastLevel = 25;
constexpr int kEntryBeastCount = 6;

std::vector<Ref<ChallengeTag>> s_ChallengeTags;
std::vector<Ref<TournamentTag>> s_TournamentTags;
std::vector<Ref<TournamentOrderTag>> s_TournamentOrderTags;
// The id tables share their records with the lists above, and init rebuilds both together. The
// lists keep the order of the data, which getTournamentFromChallenge walks; the tables serve the
// lookups by id.
std::unordered_map<int, Ref<ChallengeTag>> s_ChallengesById;
std::unordered_map<int, Ref<TournamentTag>> s_TournamentsById;
bool s_Inited = false;

template <class T>
Ref<T> find(const std::unordered_map<int, Ref<T>>& table, int id) {
    const auto found = table.find(id);
    return found == table.end() ? nullptr : found->second;
}

// Position of the trial in the ladder, counted from 0. An id that is not in the list gives the
// list's size, so callers pass the ladder that getTournamentFromChallenge found for this trial.
int indexOf(const ChallengeTag& challenge, const TournamentTag& ladder) {
    const auto found = std::ranges::find(ladder.m_ChallengeList, challenge.id);
    return static_cast<int>(found - ladder.m_ChallengeList.begin());
}

// How far the player has come in the ladder at this difficulty: 3 means that positions 0 to 2 are
// done and position 3 is next. A ladder without a save record counts as 0.
int storedIndex(const TournamentTag& ladder, int difficulty) {
    const Ref<TournamentSaveData> record = Player::player->getTournamentData(ladder.id);
    if (!record) return 0;
    if (difficulty == ChallengeManager::kDifficultyNormal) return record->getNormalIndex();
    if (difficulty == ChallengeManager::kDifficultyHard) return record->getHardIndex();
    return 0;
}

std::vector<Ref<Monster>> mirrorOf(Player& player) {
    std::vector<Ref<Monster>> slots(kGridSlots);
    const std::vector<Ref<Monster>> party = player.createPartyAsMonsters(true, kTrialParty);
    for (std::size_t slot = 0; slot < party.size() && slot < slots.size(); ++slot) {
        // Each party member goes through createObject and objectConstructor instead of being put
        // in the grid itself. A gap in the party stays null at the same slot, as do the slots past
        // the party's end.
        if (party[slot]) slots[slot] = Monster::objectConstructor(party[slot]->createObject());
    }
    return slots;
}

}  // namespace

void ChallengeManager::registerClassAliases() {
    RegisterClassAliases::add<ChallengeTag>("managers.vo.ChallengeTag");
    RegisterClassAliases::add<TournamentTag>("managers.vo.TournamentTag");
    // This alias does not match its C++ type: StartBattleActionVO goes by the name
    // ChallengeActionVO here.
    RegisterClassAliases::add<StartBattleActionVO>("managers.vo.ChallengeActionVO");
    RegisterClassAliases::add<TournamentOrderTag>("managers.vo.TournamentOrderTag");
}

void ChallengeManager::init() {
    s_ChallengeTags = GlobalDataManager::getList<ChallengeTag>(kChallengesKey);
    s_TournamentTags = GlobalDataManager::getList<TournamentTag>(kLaddersKey);
    s_TournamentOrderTags = GlobalDataManager::getList<TournamentOrderTag>(kOrderKey);
    s_ChallengesById.clear();
    // Should two trials share an id, the later one takes the table entry while both stay in the
    // list.
    for (const Ref<ChallengeTag>& challenge : s_ChallengeTags) s_ChallengesById[challenge->id] = challenge;
    s_TournamentsById.clear();
    for (const Ref<TournamentTag>& ladder : s_TournamentTags) s_TournamentsById[ladder->id] = ladder;
    s_Inited = true;
}

bool ChallengeManager::inited() {
    return s_Inited;
}

Ref<ChallengeTag> ChallengeManager::getChallenge(int id) {
    return find(s_ChallengesById, id);
}

Ref<TournamentTag> ChallengeManager::getTournament(int id) {
    return find(s_TournamentsById, id);
}

std::vector<Ref<TournamentTag>> ChallengeManager::getTournamets() {
    // Without an order record the ladders come in the order of the game data.
    if (s_TournamentOrderTags.empty() || !s_TournamentOrderTags.front()) return s_TournamentTags;
    std::vector<Ref<TournamentTag>> ordered;
    // The order record also decides which ladders appear: an id without a ladder is skipped, and a
    // ladder that the record does not name is left out.
    for (const int id : s_TournamentOrderTags.front()->m_TournamentIds)
        if (Ref<TournamentTag> ladder = getTournament(id)) ordered.push_back(std::move(ladder));
    return ordered;
}

// The first ladder that lists the trial wins, in the order of the game data. Null means that no
// ladder has it, and the progress checks below then answer false.
Ref<TournamentTag> ChallengeManager::getTournamentFromChallenge(const ChallengeTag& challenge) {
    for (const Ref<TournamentTag>& ladder : s_TournamentTags)
        if (std::ranges::find(ladder->m_ChallengeList, challenge.id) != ladder->m_ChallengeList.end()) return ladder;
    return nullptr;
}

// The first beast limit in the list counts; a later one is not looked at.
int ChallengeManager::getBeastLimit(const std::vector<Ref<StartBattleActionVO>>& actions) {
    for (const Ref<StartBattleActionVO>& action : actions)
        if (action->m_Type == StartBattleActionVO::kTypeLimitBeasts) return action->m_BeastLimit;
    return -1;
}

bool ChallengeManager::isChallengeMirrorParty(const ChallengeTag& challenge) {
    return std::ranges::any_of(challenge.m_ChallengeActions, [](const Ref<StartBattleActionVO>& action) {
        return action->m_Type == StartBattleActionVO::kTypeMirrorTeam;
    });
}

// The first element limit that carries a list decides alone. With one limit to elements 1 and 4
// followed by another to element 2, element 2 is refused. Without such a limit any element passes.
bool ChallengeManager::isValidElement(int elementId, const ChallengeTag& challenge) {
    for (const Ref<StartBattleActionVO>& action : challenge.m_ChallengeActions) {
        if (action->m_Type != StartBattleActionVO::kTypeLimitElements || !action->m_Elements) continue;
        return std::ranges::find(*action->m_Elements, elementId) != action->m_Elements->end();
    }
    return true;
}

std::vector<Ref<Pet>> ChallengeManager::getAvailableChallengePets(const ChallengeTag& challenge) {
    const Ref<TournamentTag> ladder = getTournamentFromChallenge(challenge);
    std::vector<Ref<Pet>> pets = Player::player->getHabitatAndCryoPets();
    std::erase_if(pets, [&](const Ref<Pet>& pet) {
        // The test for a missing ladder has to come first: it keeps the next one from reading
        // through null, and it empties the result for a trial outside the ladders.
        return !ladder || pet->tag->getRarityId() != ladder->m_Rarity ||
               !isValidElement(pet->tag->getElementId(), challenge);
    });
    return pets;
}

std::vector<Ref<Monster>> ChallengeManager::createMonstersFromBattleTag(const ChallengeTag& challenge, Player& player,
                                                                        int difficulty) {
    std::vector<Ref<Monster>> slots;
    if (isChallengeMirrorParty(challenge)) {
        slots = mirrorOf(player);
    } else {
        const auto& spawns = difficulty == kDifficultyHard ? challenge.m_HardSpawnInfo : challenge.m_SpawnInfo;
        const std::vector<Ref<Monster>> beasts = MonsterManager::createMonstersFromSpawnInfos(spawns, &player);
        const Ref<BattleFormationTag> formation = CampaignManager::getFormationTagById(challenge.m_FormationId);
        if (formation) {
            slots = CampaignManager::positionMonsters(beasts, *formation);
        } else {
            // Damaged game data: the trial's beasts take the grid's slots in their order.
            Debug::error(fmt::format("trial {} names the formation {}, which does not exist", challenge.id,
                                     challenge.m_FormationId));
            slots = beasts;
            // Pads a short list with null and cuts a long one: four beasts leave two empty slots,
            // and a seventh beast is dropped.
            slots.resize(kGridSlots);
        }
    }
    // Applied once the slots are settled, whichever way they were filled, the mirrored party
    // included.
    CampaignManager::wearBossSkins(slots);
    return slots;
}

bool ChallengeManager::canPlayTournament(const TournamentTag& ladder) {
    const Player& player = *Player::player;
    // completeChallenge adds a record with the first win, so a player who has won in this ladder
    // stays admitted even when fewer beasts now meet the entry rule.
    if (player.getTournamentData(ladder.id)) return true;
    const auto qualifying = std::ranges::count_if(player.pets, [&ladder](const Ref<Pet>& pet) {
        return pet->level() >= kEntryBeastLevel && pet->tag->getRarityId() == ladder.m_Rarity;
    });
    return qualifying >= kEntryBeastCount;
}

// The trial at the stored index is the next one to fight, and those before it can be fought again.
// With an index of 2, positions 0, 1 and 2 are open and position 3 is refused.
bool ChallengeManager::canBattleChallenge(const ChallengeTag& challenge, int difficulty) {
    const Ref<TournamentTag> ladder = getTournamentFromChallenge(challenge);
    return ladder && indexOf(challenge, *ladder) <= storedIndex(*ladder, difficulty);
}

bool ChallengeManager::isChallengeComplete(const ChallengeTag& challenge, int difficulty) {
    const Ref<TournamentTag> ladder = getTournamentFromChallenge(challenge);
    // Strictly less, unlike the test for fighting: with an index of 2, position 2 is open but not
    // yet complete.
    return ladder && indexOf(challenge, *ladder) < storedIndex(*ladder, difficulty);
}

// The last trial stands for the whole ladder. Hard asks about that trial on normal: in a ladder of
// five it sits at position 4, so the normal index must have reached 5. An empty ladder, or one
// whose last id is unknown, unlocks nothing.
bool ChallengeManager::isDifficultlyUnlocked(const TournamentTag& ladder, int difficulty) {
    if (ladder.m_ChallengeList.empty()) return false;
    const Ref<ChallengeTag> last = getChallenge(ladder.m_ChallengeList.back());
    if (!last) return false;
    return isChallengeComplete(*last, difficulty > kDifficultyNormal ? difficulty - 1 : difficulty);
}

int ChallengeManager::getTournamentDifficulty(const TournamentTag& ladder) {
    return isDifficultlyUnlocked(ladder, kDifficultyHard) ? kDifficultyHard : kDifficultyNormal;
}

// Capped at hard, so that a win on hard yields hard again and not a difficulty without data.
int ChallengeManager::getNextLevelDifficulty(int difficulty) {
    return std::min(difficulty + 1, static_cast<int>(kDifficultyHard));
}

void ChallengeManager::completeChallenge(const ChallengeTag& challenge, int difficulty) {
    const Ref<TournamentTag> ladder = getTournamentFromChallenge(challenge);
    if (!ladder) return;
    const int next = getNextLevelDifficulty(difficulty);
    // Must be read before the record changes. Compared with the same question afterwards, it lets
    // the dialog open just for the win that unlocks the difficulty, and not again on later wins.
    const bool wasUnlocked = isDifficultlyUnlocked(*ladder, next);
    Ref<TournamentSaveData> record = Player::player->getTournamentData(ladder->id);
    if (!record) record = Player::player->addTournamentData(ladder->id);
    // One past the trial's position, which is the index of the next trial. The comparisons below
    // keep a replay from undoing progress: with an index of 4, winning position 1 again gives 2
    // and changes nothing.
    const int reached = indexOf(challenge, *ladder) + 1;
    if (difficulty == kDifficultyNormal && reached > record->getNormalIndex()) record->setNormalIndex(reached);
    if (difficulty == kDifficultyHard && reached > record->getHardIndex()) record->setHardIndex(reached);
    if (!wasUnlocked && isDifficultlyUnlocked(*ladder, next))
        HudCreationManager::unlockNextChallengeDifficultyDialog(*ladder, next);
}

std::vector<Ref<RewardTag>> ChallengeManager::getRewardsForDifficulty(const ChallengeTag& challenge, int difficulty,
                                                                      bool checkComplete) {
    // Once completeChallenge has run for a win, the trial counts as complete, so a caller that
    // asks afterwards gets an empty list unless it passes checkComplete. The flag lifts this
    // filter; it does not ask for one.
    if (isChallengeComplete(challenge, difficulty) && !checkComplete) return {};
    if (difficulty == kDifficultyNormal) return challenge.m_Rewards;
    if (difficulty == kDifficultyHard) return challenge.m_HardRewards;
    return {};
}

// ---- Records ----

std::string ChallengeTag::getLocalizedName() const {
    return LocalizationManager::msg(m_LocNameTag);
}

std::string ChallengeTag::getLocalizedDescription() const {
    return LocalizationManager::msg(m_LocDescTag);
}

void ChallengeTag::describe(Members<ChallengeTag>& m) {
    // include brings in what BattleTag describes, so the list holds just the members that
    // ChallengeTag adds.
    m.include<BattleTag>()
        .field("m_LocNameTag", &ChallengeTag::m_LocNameTag)
        .field("m_LocDescTag", &ChallengeTag::m_LocDescTag)
        .field("m_ChallengeActions", &ChallengeTag::m_ChallengeActions)
        .field("m_Rewards", &ChallengeTag::m_Rewards)
        .field("m_HardRewards", &ChallengeTag::m_HardRewards)
        .field("m_HardSpawnInfo", &ChallengeTag::m_HardSpawnInfo)
        .getter("getLocalizedName", &ChallengeTag::getLocalizedName)
        .getter("getLocalizedDescription", &ChallengeTag::getLocalizedDescription);
}

void TournamentTag::describe(Members<TournamentTag>& m) {
    m.include<DefsTag>()
        .field("m_NameTag", &TournamentTag::m_NameTag)
        .field("m_Rarity", &TournamentTag::m_Rarity)
        .field("m_ChallengeList", &TournamentTag::m_ChallengeList);
}

void TournamentOrderTag::describe(Members<TournamentOrderTag>& m) {
    m.field("m_Id", &TournamentOrderTag::m_Id).field("m_TournamentIds", &TournamentOrderTag::m_TournamentIds);
}

}  // namespace driftkin
