#pragma once

#include "game/hud/dialog/Dialog.h"

namespace driftkin {

class MissionMap;
struct CampaignBattleTag;
struct CampaignPlanetTag;

/// The campaign map's full-screen frame over the planets: the raid, inbox and party buttons, and the panel that shows
/// one planet's battles.
class CampaignHud : public Dialog {
public:
    static constexpr char kSymbol[] = "CampaignHudMC";
    static constexpr char kInstanceName[] = "campaignHud";
    static constexpr char kMusic[] = "battle_selection";

    /// Where the planet map takes touches, on the stage; measured from the first screen ever opened.
    static inline std::optional<Rect> s_PvePlanetClickArea;
    /// The top of the planet area on the stage, where the planet map stands.
    static inline std::optional<double> s_PvePlanetStartHeight;

    /// With a planet (and no first boss victory), opens on that planet's battles.
    CampaignHud(const Ref<CampaignPlanetTag>& campaignTag, const Ref<CampaignBattleTag>& battleTag,
                bool firstTimeBossDefeated = false);
    void start() override;
    static void describe(Members<CampaignHud>& m);

    void showZoomedPlanet(CampaignPlanetTag& planet, const Ref<CampaignBattleTag>& battleTag);
    bool getMissionMapActive() const;
    /// As the party button does.
    void startMapWithPartySelect();
    void battleSelectedFromPlanet();
    /// Gives the symbol's planet list, if it has one, its touches back.
    void nothingSelectedFromPlanet();
    void onAndroidBackButton() override;

    std::string totalStars() const;
    Ref<MissionMap> missionMap() const { return m_MissionMap; }

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;
    void onCloseClick() override;
    void onGainedActive() override;
    void onLostActive() override;

private:
    void measurePlanetArea();
    void onPvpClick();
    void continuePvpAfterName();
    void onShieldAnswer(DialogResult result);
    void onInboxClick();
    void onPartyClick();

    Ref<CampaignPlanetTag> m_CampaignTag;
    Ref<CampaignBattleTag> m_BattleTag;
    bool m_FirstTimeBossDefeated = false;
    Ref<MissionMap> m_MissionMap;
    Ref<ButtonElement> m_PvpButton;
    Ref<ButtonElement> m_InboxButton;
    Ref<ButtonElement> m_PartyButton;
};

}  // namespace driftkin
