#pragma once

#include <string>
#include <string_view>

/// A text that the server sends where players' own words stand, such as an alliance's description, but that the game
/// itself wrote: the key of one of the game's texts behind a grave accent, which the game's inputs never let a player
/// type. The game shows it in the player's language; a player's own text stays as written.
namespace driftkin::gametexts {

inline constexpr char kMark = '`';

inline std::string marked(std::string_view key) {
    return std::string(1, kMark) + std::string(key);
}

inline bool isMarked(std::string_view text) {
    return !text.empty() && text.front() == kMark;
}

/// The key of a marked text; empty for a player's own.
inline std::string_view keyOf(std::string_view text) {
    return isMarked(text) ? text.substr(1) : std::string_view{};
}

}  // namespace driftkin::gametexts
