/*
 * Works out how much of a sale's price the lunar storage cannot hold, and appends the warning to
 * the sale's question.
 */
#include "game/hud/dialog/SaleWords.h"

#include <algorithm>

#include "engine/util/Utils.h"
#include "game/player/Player.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin {

// With a cap of 1000, 900 held and a price of 250, the room is 100 and 150 is lost. A cap of 0 or
// less means no limit, and a storage over its cap counts as room 0.
std::string lunarLostBySale(const Player& player, int price) {
    const int cap = player.getMaxCurrency();
    if (cap <= 0) return "";
    const int room = std::max(cap - player.currency(), 0);
    if (price <= room) return "";
    return LocalizationManager::msg("storage_overflow_lunar",
                                    {Utils::numberWithCommas(room), Utils::numberWithCommas(price - room)});
}

std::string withLunarLostBySale(const std::string& question, int price) {
    const Player* self = Player::player.get();
    // Before there is a main player, the question comes back unchanged.
    const std::string lost = self ? lunarLostBySale(*self, price) : "";
    if (lost.empty()) return question;
    return question.empty() ? lost : question + "\n" + lost;
}

}  // namespace driftkin
