#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class ChallengePlanet;
class HudText;
class Monster;
struct AllianceVO;
struct BattleLogRecordVO;

/// The pop-up of one planet of the challenge map: its stars, its holder with the defending beasts, how long it has
/// been held and what holding it earns; the attack, the replay of its last battle, sharing that replay and the
/// profile of that battle's attacker.
class ChallengePlanetInfoDialog final : public Dialog {
public:
    static constexpr char kSymbol[] = "PlanetInfoPopupMC";
    static constexpr std::uint32_t kFlags = kDialogFlagHaveBlackBackground;
    static constexpr char kBattleButton[] = "ChallengeBattleButtonMC";
    static constexpr char kCancelButton[] = "CancelButtonMC";
    static constexpr char kReplayButton[] = "replayButton";
    static constexpr char kShareButton[] = "shareButton";
    static constexpr char kDefender[] = "defendingAlliance";
    static constexpr char kTimeOwnedText[] = "challengePlanet$getTimeOwnedString";
    static constexpr std::array<const char*, 5> kOwnerParts = {"defendingAlliance", "timeOwnedLabel",
                                                               "challengePlanet$getTimeOwnedString", "earnsLabel",
                                                               "challengePlanet$getPointsForOwningString"};
    static constexpr char kPetSlot[] = "pet";
    static constexpr int kPetSlots = 6;
    /// The defending beasts show none of their status marks.
    static constexpr int kNoStatusMarks = 15;

    explicit ChallengePlanetInfoDialog(ChallengePlanet& challengePlanet);
    void start() override;
    void onAndroidBackButton() override { close(); }

    /// The player fought the recorded battle, on either side.
    bool isInvolved() const;
    bool checkAttackerId() const;
    void tryStartBattle();
    void buyFuelComplete(DialogResult result);
    Ref<ChallengePlanet> planet() const { return m_Planet; }

protected:
    void setDialogFlags() override { m_DialogFlag = kFlags; }
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void onSecond();
    void writeTimeOwned();
    void replay();
    void share();
    void onShared(DialogResult result);
    void showAttacker();
    void openAttackerProfile();
    void refuse(const std::string& title, const std::string& text, const ValueList& params = {});

    Ref<ChallengePlanet> m_Planet;
    Ref<AllianceVO> m_DefendingAlliance;
    std::vector<Ref<Monster>> m_DefendingBeasts;
    Ref<BattleLogRecordVO> m_Record;
    bool m_Shared = false;
    std::vector<std::string> m_BoundPets;
    std::vector<std::string> m_EmptySlots;
};

/// The holder's badge in the planet's pop-up; a tap opens the profile of the last battle's attacker.
class ChallengePlanetDefender final : public ButtonElement {
public:
    static constexpr char kSymbol[] = "ChallengePlanetDefenderMC";

    using ButtonElement::ButtonElement;
    static void describe(Members<ChallengePlanetDefender>& m);

    /// The mascot of the holder's alliance, or "" when it is not known.
    std::string getHudIcon() const;

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;
};

}  // namespace driftkin
