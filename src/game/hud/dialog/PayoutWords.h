#pragma once

#include <string>

namespace driftkin {

class Player;

/// The words of one storage that would lose `lost` of a payout, `key` naming its words ("storage_overflow_lunar" or
/// "storage_overflow_dust"): how much room is left, or that there is none.
std::string storageLossWords(const std::string& key, int room, int lost);

/// What the storages of `player` cannot take of `lunar` and `dust` about to be paid to them, such as a sale's price or
/// a refund: empty when they take it all (a storage without a cap takes everything), else how much room each has and
/// how much would be lost, a line for each storage.
std::string lostBeyondTheCaps(const Player& player, int lunar, int dust = 0);

/// A question about a payout followed, on a line of its own, by what the main player's storages cannot take of it, so
/// that the player may spend first or keep what they would sell. An empty question gives only those words.
std::string withLostBeyondTheCaps(const std::string& question, int lunar, int dust = 0);

/// The question of a sale, text `key` with the price as its figure, written as the figures of the storage's words are,
/// followed by what the storage cannot take of the price.
std::string saleQuestionFor(const std::string& key, int price);

}  // namespace driftkin
