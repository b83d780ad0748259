#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

struct StoreItemVO;

/// Congratulates the player on a new level, says what lunar it paid and lists what the store now offers because of
/// it, with the pictures of as many of those items as the symbol has places for.
class LevelUpDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "LevelUpDialogMC";
    static constexpr char kDoneButton[] = "DoneButtonMC";
    /// Followed by the item's position from 0.
    static constexpr char kUnlockPicture[] = "unlock";
    /// The box of the pictures and the text, left out when the level brings nothing to tell.
    static constexpr char kUnlocks[] = "unlocks";
    static constexpr std::uint32_t kFlags =
        kDialogFlagHomeworldOnly | kDialogFlagHaveBlackBackground | kDialogFlagAlwaysInFront;

    /// Takes the player's level and what it unlocks now.
    LevelUpDialog();
    static void describe(Members<LevelUpDialog>& m);

    /// "12!"
    std::string newPlayerLevel() const;
    /// "+100": the lunar that every level pays, as the dialog and the level-up splash show it.
    static std::string payoutText();
    std::string lunarGain() const { return payoutText(); }
    /// The unlocked items by name, and the raids when this level opens them.
    std::string newStuff() const;
    const std::vector<Ref<StoreItemVO>>& unlockedItems() const { return m_Items; }

    void start() override;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    static std::string pictureName(std::size_t index);
    /// Hides the places that no item fills and centres the pictures that remain.
    void centrePictures();

    int m_Level = 0;
    std::vector<Ref<StoreItemVO>> m_Items;
    /// The item pictures, and the empty places after them.
    std::size_t m_Pictures = 0;
};

}  // namespace driftkin
