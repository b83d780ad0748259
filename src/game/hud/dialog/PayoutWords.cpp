#include "game/hud/dialog/PayoutWords.h"

#include <algorithm>

#include "engine/util/Utils.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {

namespace {

/// The words for one storage of capacity `cap` that holds `held`, or nothing when it takes all of `amount`.
std::string lostBeyond(const char* key, int cap, int held, int amount) {
    if (cap <= 0 || amount <= 0) return "";
    const int room = std::max(cap - held, 0);
    if (amount <= room) return "";
    return storageLossWords(key, room, amount - room);
}

std::string joined(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty()) return first + second;
    return first + "\n" + second;
}

}  // namespace

std::string storageLossWords(const std::string& key, int room, int lost) {
    // "Room for 0 more" reads as a fault: a full storage is said to be full.
    if (room <= 0) return LocalizationManager::msg(key + "_full", {Utils::numberWithCommas(lost)});
    return LocalizationManager::msg(key, {Utils::numberWithCommas(room), Utils::numberWithCommas(lost)});
}

std::string lostBeyondTheCaps(const Player& player, int lunar, int dust) {
    return joined(lostBeyond("storage_overflow_lunar", player.getMaxCurrency(), player.currency(), lunar),
                  lostBeyond("storage_overflow_dust", player.getMaxDust(), player.getDust(), dust));
}

std::string withLostBeyondTheCaps(const std::string& question, int lunar, int dust) {
    const Player* self = Player::player.get();
    return joined(question, self ? lostBeyondTheCaps(*self, lunar, dust) : "");
}

std::string saleQuestionFor(const std::string& key, int price) {
    return withLostBeyondTheCaps(
        LocalizationManager::msgForCount(key, price, ValueList{Utils::numberWithCommas(price)}), price);
}

}  // namespace driftkin
