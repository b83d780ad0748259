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

    /// Takes the player's level, what its payout kept, and what it unlocks now.
    LevelUpDialog();
    static void describe(Members<LevelUpDialog>& m);

    /// "12!"
    std::string newPlayerLevel() const;
    /// "+100": the lunar that a level paid into the storage, as the dialog and the level-up splash show it: the
    /// payout less what a full storage lost of it.
    static std::string payoutText(int lost = 0);
    /// What a full storage lost of the payout, in words; empty when it took all of it.
    static std::string payoutLostText(int lost);
    std::string lunarGain() const { return payoutText(m_PayoutLost); }
    std::string lunarLost() const { return payoutLostText(m_PayoutLost); }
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
    int m_PayoutLost = 0;
    std::vector<Ref<StoreItemVO>> m_Items;
    /// The item pictures, and the empty places after them.
    std::size_t m_Pictures = 0;
};

}  // namespace driftkin
