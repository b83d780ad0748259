#pragma once

#include "game/hud/HudElement.h"
#include "game/hud/dialog/DialogCodes.h"

namespace driftkin {

class ButtonElement;
class CampaignHud;
class MissionPlanet;
struct CampaignBattleTag;
struct CampaignPlanetTag;

/// One planet seen close: its battles as markers, the stars and rune rewards of the selected one, and the button that
/// starts it.
class MissionMap : public HudElement {
public:
    static constexpr char kSymbol[] = "MissionMapMC";
    /// Sent on the stage when the player leaves the planet without choosing a battle.
    static constexpr char kEventTypeNoBattleSelected[] = "NoBattleSelected";
    /// Subtracted from a planet's battle positions to place its markers.
    static constexpr double kFailureInX = 260;
    static constexpr double kFailureInY = 271;
    static constexpr int kRuneIcons = 6;
    static constexpr double kRuneSpacing = 69;
    static constexpr int kTutorialFuelCapacity = 381;

    MissionMap(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;
    static void describe(Members<MissionMap>& m);

    void showPlanet(CampaignPlanetTag& planet, const Ref<CampaignBattleTag>& battleTag);
    void hide();
    bool isShown() const;
    void showSelectedMission(int battleId, MissionPlanet& marker);
    void onAndroidBackButton();

    Ref<CampaignPlanetTag> planet() const { return m_Planet; }
    int selectedBattleId() const { return m_SelectedBattleId; }
    /// The battle shown selected, or null.
    Ref<CampaignBattleTag> selectedBattle() const;
    const std::vector<Ref<MissionPlanet>>& markers() const { return m_Markers; }

    std::string missionName() const;
    std::string missionPlanetName() const;
    std::string getPlanetFuelCost() const;
    std::string totalStars() const;
    std::string missionDescription() const;
    std::string missionChallenge() const;

    /// The battle that a planet opens on: the first never won, else the last, or the given one when that has stars.
    static int chooseBattle(const CampaignPlanetTag& planet, const Ref<CampaignBattleTag>& given);

protected:
    void initVariablesInternal() override;
    void cleanupInternal() override;

private:
    void showStars();
    void hideRunes();
    void showRunes();
    void placePlanetArt(display::DisplayObject& art);
    void onStartClick();
    void onFuelPurchase(DialogResult result, double fuel);
    void openPreBattle();
    void onBackClick();
    void clearPlanet();
    Ref<CampaignHud> campaignHud() const;

    Ref<CampaignPlanetTag> m_Planet;
    int m_SelectedBattleId = -1;
    Ref<MissionPlanet> m_SelectedMarker;
    std::vector<Ref<MissionPlanet>> m_Markers;
    Ref<ButtonElement> m_StartButton;
    Ref<ButtonElement> m_BackButton;
    Ref<display::MovieClip> m_PlanetArt;
    Ref<display::Sprite> m_PlanetArtContainer;
};

}  // namespace driftkin
