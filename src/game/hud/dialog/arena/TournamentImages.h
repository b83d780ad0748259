#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

/// The picture of a trial medal, a tournament cup or a rarity, chosen by frame label.
class TournamentImages : public HudElement {
public:
    static constexpr char kSymbol[] = "tournament_images";

    static constexpr char kFrameNameSPnormal[] = "SPnormal";
    static constexpr char kFrameNameSPnormalDark[] = "SPnormalDark";
    static constexpr char kFrameNameSPheroic[] = "SPheroic";
    static constexpr char kFrameNameSPheroicDark[] = "SPheroicDark";
    static constexpr char kFrameNameMPbronze[] = "MPbronze";
    static constexpr char kFrameNameMPsilver[] = "MPsilver";
    static constexpr char kFrameNameMPgold[] = "MPgold";
    static constexpr char kFrameNameMPplatinum[] = "MPplatinum";
    static constexpr char kFrameNameMPcommon[] = "MPcommon";
    static constexpr char kFrameNameMPuncommon[] = "MPuncommon";
    static constexpr char kFrameNameMPrare[] = "MPrare";
    static constexpr char kFrameNameMPelite[] = "MPelite";
    static constexpr char kFrameNameMPepic[] = "MPepic";
    static constexpr char kFrameNameMPlegendary[] = "MPlegendary";
    static constexpr char kFrameNameMPvalue[] = "MPvalue";
    static constexpr char kFrameNamenone[] = "none";

    TournamentImages(display::DisplayObject& display, const Ref<HudElement>& parent) : HudElement(display, parent) {}

    /// A label that is none of the switcher's leaves the picture as it is.
    void setImage(const std::string& label);
    /// Cup 0 (bronze) to 3 (platinum).
    void setCupImage(int cup);
    void setRarity(int rarityId);
    /// The trial medal of a difficulty: 1 normal, 2 heroic.
    void setDifficulty(int difficulty);

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
};

}  // namespace driftkin
