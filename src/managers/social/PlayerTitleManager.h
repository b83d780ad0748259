#pragma once

#include "platform/core/Core.h"

namespace driftkin {

namespace display {
struct ColorTransform;
}

class HudElement;
struct PlayerTitle;

/// The table of player titles, and how one looks on a chat row.
class PlayerTitleManager {
public:
    static constexpr char kPlayerTitleAlias[] = "PlayerTitleManager.s_PlayerTitles";

    static void registerClassAliases();
    static void init();
    static bool inited();

    static bool isValidTitleIndex(int index);
    static Ref<PlayerTitle> getPlayerTitle(int index);
    static const std::vector<Ref<PlayerTitle>>& getPlayerTitles();

    /// Only for a row that shows no title yet: it moves the message down.
    static void setTitleColors(HudElement& row, int titleId);
    static void removeTitleColors(HudElement& row, const display::ColorTransform& untinted);
};

}  // namespace driftkin
