/*
 * Gives, fetches and opens gifts between players, with the server as the judge of each step.
 * Giving rolls a random gift, queues it and marks the receiver at once, and a refusal takes the
 * mark back. Fetching turns the reply into gifts, leaves out those already being opened or
 * checked, and applies the player's limits. Opening first asks the server, then hands the contents
 * over together with a confirmation tied to the save. A timer repeats the fetch once the game has
 * loaded.
 */
#include "managers/social/GiftManager.h"

#include "engine/tags/LootTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Rand.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/player/Player.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/battle/ElementManager.h"
#include "managers/battle/ElementVO.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "managers/beasts/MonsterRarityTagVO.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/Macro.h"
#include "managers/loot/LootManager.h"
#include "managers/network/TimeManager.h"
#include "managers/network/TransactionManager.h"
#include "managers/saves/SaveDataManager.h"
#include "managers/social/GiftVO.h"
#include "managers/social/PlayerInfoManager.h"
#include "managers/social/PlayerInfoVO.h"
#include "managers/telemetry/StatsManager.h"
#include "utils/RollTable.h"

namespace driftkin {
namespace {

constexpr char kOkay[] = "okay";
/// What the server answers for a gift that no longer waits.
constexpr char kNotServed[] = "unavailable";
/// Tells the server that the game confirms an opened gift once its save holds it, as games of earlier versions did not.
constexpr bool kConfirmsWithTheSave = true;
constexpr char kGiftSource[] = "gift";
constexpr int kPercent = 100;
constexpr int kLunarStep = 100;
constexpr int kCrystalElementFactor = 10000;
constexpr int kCrystalAttackFactor = 100;
constexpr int kCrystalStatRange = 100;
constexpr int kNoValue = 1;

constexpr char kConfirmGift[] = "confirmGiftReceived";

/// The parameters of the call that has the server count the gift opened.
ValueList confirmationOf(std::int64_t giverId, std::int64_t receiverId, const GiftVO& gift) {
    // These five values are also the identity of a gift when two are compared. A change here
    // changes what counts as the same gift in `isBeingOpened` and `isBeingChecked`.
    return listOf(giverId, receiverId, gift.m_TimeGiven, gift.m_GiftType, gift.m_GiftValue);
}

/// An opened gift still waits on the server until the save that holds it is stored; it is not offered again.
bool isBeingOpened(const GiftVO& gift, std::int64_t receiverId) {
    // A gift without a giver counts as from id 0, just as in `giveThisGift`. The two must agree,
    // or the comparison would never match.
    const ValueList expected = confirmationOf(gift.m_TheGiver ? gift.m_TheGiver->m_Id : 0, receiverId, gift);
    return SaveDataManager::awaitsConfirmation(
        kConfirmGift, [&](const ValueList& params) { return Value(params) == Value(expected); });
}

/// The gifts whose check is on its way, each with the channel's count of purges when it was asked: a purge since then
/// dropped the check, and its answer never comes.
std::vector<std::pair<Value, int>> s_GiftsBeingChecked;

// A check from before the latest purge is ignored: one asked at count 2 no longer holds the gift
// back when the count is 3, so the gift can be offered again.
bool isBeingChecked(const GiftVO& gift, std::int64_t receiverId) {
    const Value gifted(confirmationOf(gift.m_TheGiver ? gift.m_TheGiver->m_Id : 0, receiverId, gift));
    return std::ranges::any_of(s_GiftsBeingChecked, [&](const auto& checked) {
        return checked.second == TransactionManager::s_PurgeAllCount && checked.first == gifted;
    });
}

// Erases a single match, because a gift opened from two lists has two entries. Entries with an
// older purge count go as well, since no answer will come to remove them.
void checkAnswered(const Value& gifted) {
    const auto found = std::ranges::find(s_GiftsBeingChecked, gifted, &std::pair<Value, int>::first);
    if (found != s_GiftsBeingChecked.end()) s_GiftsBeingChecked.erase(found);
    std::erase_if(s_GiftsBeingChecked,
                  [](const auto& checked) { return checked.second != TransactionManager::s_PurgeAllCount; });
}

std::uint32_t s_LastGiftPollT = 0;
// Keeps `onGameLoadComplete` from adding the timer listener twice.
bool s_Polling = false;

std::uint32_t serverNow() {
    return static_cast<std::uint32_t>(TimeManager::getServerTime());
}

// `kNone` is static so that a missing table can still be returned by reference. A returned table
// is valid only as long as `Macro` holds its tag.
const Macro::Rows& rowsOf(const char* name) {
    static const Macro::Rows kNone;
    const Ref<MacroValVO> tag = Macro::getTag(name);
    return tag ? tag->valArr : kNone;
}

/// The row for a level: the highest threshold not above it, else the first.
const std::vector<double>* levelRow(const char* name, int level) {
    const Macro::Rows& rows = rowsOf(name);
    // Without this test, `rows.size() - 1` below would wrap round to a huge number.
    if (rows.empty()) return nullptr;
    const int position = Macro::getPositionOfClosestValueWithoutGoingOver(level, rows);
    return &rows[std::clamp<std::size_t>(position, 0, rows.size() - 1)];
}

// A null row or a short one reads as 0, so a missing table yields a gift of value 0 instead of a
// bad access.
double cell(const std::vector<double>* row, std::size_t column) {
    return row && column < row->size() ? (*row)[column] : 0;
}

void infoDialog(const std::string& title, const std::string& info) {
    HudCreationManager::infoDialog(LocalizationManager::msg(title), LocalizationManager::msg(info));
}

// Compares the whole value, not single bits, so a mix of flags that equals none of these counts as
// "social".
std::string friendType(std::uint32_t flags) {
    switch (flags) {
        case PlayerInfoVO::kFriendSourceFlagGameCenter: return "gamecenter";
        case PlayerInfoVO::kFriendSourceFlagFacebook: return "facebook";
        case PlayerInfoVO::kFriendSourceFlagAlliance: return "alliance";
        default: return "social";
    }
}

// Rolls the rarity first, then the element. With a cap of 30, the highest rarity for the level is
// entered with 30 and the next lower one with 70. The elements share 100 evenly, so four of them
// get 25 each. The result is `kNoValue` when no rarity fits the level or no rune has the rolled
// pair.
int rollGiftRuneId(int receiverLevel) {
    const Ref<MonsterRarityTagVO> rarity = MonsterRarityManager::getHighestRarityByPlayerLevel(receiverLevel);
    if (!rarity) return kNoValue;
    const double cap = rarity->getBreedingCapAtPlayerLevel(receiverLevel);
    RollTable rarities;
    rarities.addElem(rarity->m_Id, 0, cap);
    rarities.addElem(MonsterRarityManager::getLessRareId(rarity->m_Id), 0, kPercent - cap);
    const int rarityId = rarities.roll();
    const std::vector<int> elements = ElementManager::getAllIds();
    RollTable elementTable;
    // The 1.0 forces a division in floating point; whole numbers would give 0 for two or more
    // elements.
    for (const int element : elements) elementTable.addElem(element, 0, 1.0 / elements.size() * kPercent);
    const Ref<LootTag> rune = LootManager::getEvoRuneByElementAndRarity(elementTable.roll(), rarityId);
    return rune ? rune->id : kNoValue;
}

// Takes back the mark that `queueGiveGiftToPlayer` set before the answer was known, so that the
// receiver can be chosen again. The player is tested because it may be gone by the time the reply
// arrives.
void onQueueThisGift(const Value& reply) {
    if (reply[1].asText() == kOkay) return;
    if (Player::player) Player::player->removeGivenGiftToPlayer(reply[2].asInt64());
    infoDialog("give_gift_limit_reached_title", "give_gift_general_error_info");
}

void onGiftPollTick() {
    const std::uint32_t now = serverNow();
    // The subtraction is unsigned: if the server time steps back, the difference wraps to a very
    // large number and the poll runs at once.
    if (now - s_LastGiftPollT < static_cast<std::uint32_t>(GiftManager::kGiftPollPeriodSecs)) return;
    // Set before the request goes out, so a fetch that fails is tried again only after a full
    // period.
    s_LastGiftPollT = now;
    GiftManager::getGiftsToClaim(&Player::onLoadGiftsToClaimCountCalculated);
}

Value plainGift(const GiftVO& gift) {
    return ValueMap{{"m_GiftType", gift.m_GiftType},
                    {"m_GiftValue", gift.m_GiftValue},
                    {"m_GiftStatus", gift.m_GiftStatus},
                    {"m_TheGiver", gift.m_TheGiver ? Value(gift.m_TheGiver) : Value()},
                    {"m_TimeGiven", gift.m_TimeGiven}};
}

// Runs from the end, so that an erase doesn't move the entries still to be visited, and so that
// the last gifts in the list are the ones kept. With a limit of 2 and waiting gifts A, B, C and D,
// it keeps C and D and reports A and B. Gifts that aren't waiting are removed without a report.
void applyReceiveLimits(std::vector<Ref<GiftVO>>& gifts, const Player& player) {
    const int limit = Player::getGiftsToRecieveCount();
    int kept = 0;
    ValueList nullified;
    for (std::size_t i = gifts.size(); i-- > 0;) {
        const GiftVO& gift = *gifts[i];
        const bool waiting =
            gift.m_GiftStatus == GiftVO::kGiftStatusGiven || gift.m_GiftStatus == GiftVO::kGiftStatusAdmin;
        bool keep = waiting;
        // A stargem gift refused here doesn't use up a place under the limit, as `kept` grows only
        // for gifts that stay.
        if (waiting && gift.m_GiftType == GiftVO::kGiftTypeStargem && player.hasReceivedMaxStargemsFromGifts()) {
            keep = false;
        } else if (waiting && kept >= limit) {
            keep = false;
        }
        if (keep) {
            ++kept;
            continue;
        }
        // Inserted at the front because the loop runs backwards; the report then has the order of
        // the original list.
        if (waiting) nullified.insert(nullified.begin(), plainGift(gift));
        gifts.erase(gifts.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (!nullified.empty()) TransactionManager::queue("nullifyGiftsReceived", nullptr, std::move(nullified));
}

}  // namespace

// Needs a main player. True means that the gift was queued, not that the server took it; a refusal
// arrives later in `onQueueThisGift`. Both checks come before the roll, so a refused attempt sends
// nothing.
bool GiftManager::queueGiveGiftToPlayer(int receiverLevel, std::int64_t receiverId, std::uint32_t friendSourceFlags) {
    Player& player = *Player::player;
    if (!player.canGiveGift()) {
        infoDialog("give_gift_limit_reached_title", "give_gift_limit_reached_info");
        return false;
    }
    if (player.hasSentGiftToPlayer(receiverId)) {
        infoDialog("give_gift_same_person_title", "give_gift_same_person_info");
        return false;
    }
    const Ref<GiftVO> gift = createRandomGift(receiverLevel);
    TransactionManager::queue("queueThisGift", &onQueueThisGift, receiverId, gift->m_GiftType, gift->m_GiftValue);
    // Marked without waiting for the reply, so a second try for the same receiver is already
    // refused in the meantime.
    player.addGivenGiftToPlayer(receiverId);
    StatsManager::event("giftGive", {{"friendType", friendType(friendSourceFlags)}, {"receipientId", receiverId}});
    return true;
}

void GiftManager::onGameLoadComplete() {
    // Each load restarts the period, even when the listener is already in place.
    s_LastGiftPollT = serverNow();
    if (std::exchange(s_Polling, true)) return;
    TimeManager::minuteTimer().addEventListener(TimeManager::kEventTimer, &onGiftPollTick);
}

Ref<GiftVO> GiftManager::createRandomGift(int receiverLevel) {
    RollTable types;
    for (const std::vector<double>& row : rowsOf("GiftRandomChancesPerType")) {
        // Each row is a type and its chance; shorter rows are skipped.
        if (row.size() >= 2) types.addElem(toInt(row[0]), 0, row[1]);
    }
    const auto gift = make<GiftVO>();
    // With no usable row there is nothing to roll, and the type is 0.
    gift->m_GiftType = types.length() == 0 ? 0 : types.roll();
    switch (gift->m_GiftType) {
        case GiftVO::kGiftTypeRune: gift->m_GiftValue = rollGiftRuneId(receiverLevel); break;
        case GiftVO::kGiftTypeLunar: {
            const std::vector<double>* row = levelRow("GiftLunarThresholdsByLevel", receiverLevel);
            const int least = toInt(cell(row, 1));
            const int most = toInt(cell(row, 2));
            // Draws evenly between the two bounds and then rounds to a step of 100. With bounds
            // 200 and 900 and a draw of 0.5, 550 becomes 5.5 steps, rounded to 6, so the gift is
            // 600. The rounding comes last, so bounds that aren't multiples of 100 can be passed
            // slightly.
            const double drawn = least + (most - least) * Rand::getDefault().random();
            gift->m_GiftValue = toInt(roundHalfUp(drawn / kLunarStep)) * kLunarStep;
            break;
        }
        case GiftVO::kGiftTypeStargem:
            // A fixed amount for the level, with no draw.
            gift->m_GiftValue = toInt(cell(levelRow("GiftStargemThresholdsByLevel", receiverLevel), 1));
            break;
        default: gift->m_GiftValue = kNoValue;
    }
    return gift;
}

// Without a player at the time of the call, nothing is sent and `callback` never runs. Once the
// reply is handled it does run, with an empty list if there are no gifts or the player has gone
// since.
void GiftManager::getGiftsToClaim(Callback<void(const std::vector<Ref<GiftVO>>&)> callback) {
    if (!Player::player) return;
    TransactionManager::queue(
        "getGiftsForPlayerId",
        [callback = std::move(callback)](const Value& reply) {
            std::vector<Ref<GiftVO>> gifts;
            for (const Value& object : reply[1].list()) gifts.push_back(giftInfoFromObject(object));
            if (gifts.empty() || !Player::player) {
                if (callback) callback({});
                return;
            }
            const std::int64_t receiverId = Player::player->playerID;
            // A gift that is being opened, or whose check is on its way, is not offered again, nor expired by the
            // limits below: it is about to be the player's.
            std::erase_if(gifts, [receiverId](const Ref<GiftVO>& gift) {
                return isBeingOpened(*gift, receiverId) || isBeingChecked(*gift, receiverId);
            });
            applyReceiveLimits(gifts, *Player::player);
            if (callback) callback(gifts);
        },
        Player::player->playerID);
}

Ref<GiftVO> GiftManager::giftInfoFromObject(const Value& object) {
    const auto gift = make<GiftVO>();
    gift->m_TheGiver = PlayerInfoManager::playerInfoFromObject(object["givingPlayerInfo"][0]);
    gift->m_GiftStatus = object["giftStatus"].asInt();
    gift->m_GiftType = object["giftType"].asInt();
    gift->m_GiftValue = object["giftValue"].asInt();
    // Kept as text because it goes back to the server as part of the gift's identity; a parsed and
    // reprinted time might no longer match.
    gift->m_TimeGiven = object["timeGiven"].asText();
    return gift;
}

// Asks the server whether the gift still waits and opens it only on "okay". `callback` gets the
// server's word, or `kNotServed` if the gift is already being opened.
void GiftManager::giveThisGift(GiftVO& gift, Callback<void(const std::string& result)> callback) {
    // Keeps the gift alive until the reply, which may come after the caller's list has let it go.
    const Ref<GiftVO> held = &gift;
    const std::int64_t giverId = gift.m_TheGiver ? gift.m_TheGiver->m_Id : 0;
    const std::int64_t receiverId = Player::player ? Player::player->playerID : 0;
    const Value gifted(confirmationOf(giverId, receiverId, gift));
    // Recorded with the current purge count, so a fetch answered in the meantime leaves this gift
    // out.
    s_GiftsBeingChecked.emplace_back(gifted, TransactionManager::s_PurgeAllCount);
    TransactionManager::queue(
        "verifyGiftReceived",
        [held, giverId, receiverId, gifted, callback = std::move(callback)](const Value& reply) {
            // Done for each result, so that a refused gift isn't held back from the next fetch.
            checkAnswered(gifted);
            std::string result = reply[1].asText();
            // The same gift opened from another list first: the server answers both opens alike until the save that
            // holds the first is stored, and it is given once.
            if (result == kOkay && isBeingOpened(*held, receiverId)) result = kNotServed;
            if (result == kOkay) {
                // The server counts the gift opened only once it stores the save that holds it: a game that ends
                // before is offered the gift again.
                SaveDataManager::grant(
                    [held] {
                        unboxGift(*held);
                        // The player is tested here, but `unboxGift` before it already needs one.
                        if (Player::player) Player::player->unboxOneGift();
                    },
                    kConfirmGift, confirmationOf(giverId, receiverId, *held));
                TransactionManager::flush();
            }
            if (callback) callback(result);
        },
        giverId, receiverId, gift.m_TimeGiven, gift.m_GiftType, gift.m_GiftValue, kConfirmsWithTheSave);
}

// Hands over the contents by type, and needs a main player. It checks nothing with the server, so
// it belongs after the "okay" in `giveThisGift`. An unknown type or rune id gives nothing.
void GiftManager::unboxGift(const GiftVO& gift) {
    Player& player = *Player::player;
    switch (gift.m_GiftType) {
        case GiftVO::kGiftTypeRune:
            if (const Ref<LootTag> rune = LootManager::getTagById(gift.m_GiftValue))
                LootManager::giveLoot(*rune, 1, kGiftSource);
            break;
        case GiftVO::kGiftTypeStargem:
            player.adjustGameVar(Player::GAME_VAR_CURRENCY2, gift.m_GiftValue, kGiftSource);
            // Also counted apart from the balance, as a tally of the stargems that came from
            // gifts.
            player.addReceivedStargemsFromGiftsCount(gift.m_GiftValue);
            break;
        case GiftVO::kGiftTypeLunar:
            player.grantGameVar(Player::GAME_VAR_CURRENCY, gift.m_GiftValue, kGiftSource);
            break;
        case GiftVO::kGiftTypeCrystal: {
            // A code without an element, such as that of a rolled crystal gift, opens as nothing.
            const Ref<CrystalDataVO> crystal = decodeCrystal(gift.m_GiftValue);
            if (!crystal) break;
            const auto reward = make<RewardTag>();
            reward->m_Type = RewardTag::kRewardTypeCrystal;
            reward->m_CrystalData = crystal;
            reward->m_Count = 1;
            LootManager::giveReward(*reward, kGiftSource);
            break;
        }
        default: break;
    }
}

// Unpacks three numbers from one. For 30725, 30725 / 10000 is element index 3, 30725 / 100 = 307
// and 307 % 100 is attack 7, and 30725 % 100 is defense 25. Attack and defense therefore stay
// within 0 to 99 for a code that isn't negative. The result is null when no element has that
// index.
Ref<CrystalDataVO> GiftManager::decodeCrystal(int giftValue) {
    const Ref<ElementVO> element = ElementManager::getElementByIndex(giftValue / kCrystalElementFactor);
    if (!element) return nullptr;
    const auto crystal = make<CrystalDataVO>();
    crystal->setElementId(element->m_Id);
    crystal->setAttack(giftValue / kCrystalAttackFactor % kCrystalStatRange);
    crystal->setDefense(giftValue % kCrystalStatRange);
    return crystal;
}

// The text is empty for a crystal, an unknown type or a rune id without a tag, so a caller must be
// ready for that. The currency's name is looked up by the amount, so its wording can fit one or
// many.
std::string GiftManager::describeGift(const GiftVO& gift) {
    switch (gift.m_GiftType) {
        case GiftVO::kGiftTypeRune: {
            const Ref<LootTag> rune = LootManager::getTagById(gift.m_GiftValue);
            return rune ? rune->name : "";
        }
        case GiftVO::kGiftTypeStargem:
            return std::to_string(gift.m_GiftValue) + " " +
                   LocalizationManager::msgForCount(Player::GAME_VAR_CURRENCY2, gift.m_GiftValue);
        case GiftVO::kGiftTypeLunar:
            return Utils::numberWithCommas(gift.m_GiftValue) + " " +
                   LocalizationManager::msgForCount(Player::GAME_VAR_CURRENCY, gift.m_GiftValue);
        default: return "";
    }
}

// The names are the same five that `plainGift` writes by hand; renaming one here doesn't change
// that map.
void GiftVO::describe(Members<GiftVO>& m) {
    m.field("m_GiftType", &GiftVO::m_GiftType)
        .field("m_GiftValue", &GiftVO::m_GiftValue)
        .field("m_GiftStatus", &GiftVO::m_GiftStatus)
        .field("m_TheGiver", &GiftVO::m_TheGiver)
        .field("m_TimeGiven", &GiftVO::m_TimeGiven);
}

}  // namespace driftkin
