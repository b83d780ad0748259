#pragma once

#include "game/hud/dialog/Dialog.h"
#include "managers/beasts/PreviousPetStatsVO.h"

namespace driftkin {

class Pet;

/// The beast that a finished fusion made stronger, with what it gained and its new echelon.
class ResultsDialogFusePets final : public Dialog {
public:
    static constexpr char kSymbol[] = "FusePetsTogetherResultsDialogMC";
    static constexpr char kEchelonClip[] = "echelonLevel";
    static constexpr char kEchelonSymbol[] = "EchelonStarsMC";
    static constexpr char kEchelonLabel[] = "level";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground | kDialogFlagOnlyShowThisOne;

    /// `statDif` holds the gains.
    ResultsDialogFusePets(Pet& pet, const PreviousPetStatsVO& statDif);
    static void describe(Members<ResultsDialogFusePets>& m);

    std::string petPicture() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
    void setDialogFlags() override;

private:
    Ref<Pet> m_NewestPet;
    Ref<PreviousPetStatsVO> m_StatDifference;
};

}  // namespace driftkin
