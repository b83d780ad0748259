// The screens of a campaign battle in each window size and each of the game's languages: the campaign map with its
// planets, a planet's battles, the pre-battle screen, the battle with its controls, and the results. On none of them
// does a text show a key, lack a letter, run out of its box or come out smaller than the theme's smallest size (a word
// that the game shrinks to fit, in pixels of the window), whether the classic display list draws it or the GPU scene
// shows a picture of it.

#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/battle/BattleStyleButton.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/hud/dialog/campaign/PvePreBattleDialog.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "platform/display/Stage.h"
#include "platform/scene/Stage.h"
#include "support/game/Journey.h"
#include "support/game/TextChecks.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

constexpr int kFirstPlanet = 386;
/// Far longer than any battle of the first planet lasts, in frames.
constexpr int kMaxBattleFrames = 30 * 60 * 5;
/// Where the speed button stands, as a share of the stage's height, and half its height in design pixels.
constexpr double kSpeedButtonTop = 0.73;
/// Long enough for a beast's first attack to charge.
constexpr int kMaxPauseFrames = 300;
constexpr double kSpeedButtonHalfHeight = 28;

using Param = std::tuple<WindowSize, std::string>;

class BattleScreenTexts : public Journey, public testing::WithParamInterface<Param> {
public:
    BattleScreenTexts() {
        m_StageWidth = std::get<0>(GetParam()).width;
        m_StageHeight = std::get<0>(GetParam()).height;
        m_Language = std::get<1>(GetParam());
    }

protected:
    /// Every text on both stages, with a picture of the screen.
    void expectReadable(const std::string& screen) {
        std::vector<std::string> faults = textFaults(*Globals::nativeStage);
        for (std::string& fault : smallTexts(*Globals::nativeStage)) faults.push_back(std::move(fault));
        for (std::string& fault : shrunkTextsSmallOnScreen(*Globals::nativeStage)) faults.push_back(std::move(fault));
        for (std::string& fault : m_Drawn.faults(*Globals::stage)) faults.push_back(std::move(fault));
        for (std::string& fault : m_Drawn.shrunkSmallOnScreen(*Globals::stage)) faults.push_back(std::move(fault));
        EXPECT_THAT(faults, testing::IsEmpty()) << "on " << screen;
        savePicture(fmt::format("journey-texts-{}-{}x{}-{}", screen, m_StageWidth, m_StageHeight, m_Language));
    }

    /// Sends away the notices that stand in front of the dialog.
    static void readNoticesBefore(const Dialog& dialog) {
        for (int notice = 0; notice < 5 && !DialogManager::isActive(dialog); ++notice) {
            DialogManager::onAndroidBackButton();
            runFor(500);
        }
    }

    void tapSpeedButton() {
        tap(Point{m_StageWidth / 2.0,
                  kSpeedButtonTop * m_StageHeight + kSpeedButtonHalfHeight * Globals::s_GlobalScale});
    }

    DrawnTexts m_Drawn;
};

std::string caseName(const testing::TestParamInfo<Param>& info) {
    const auto& [size, language] = info.param;
    return fmt::format("{}x{}{}", size.width, size.height, language == "en" ? "" : "_" + language);
}

TEST_P(BattleScreenTexts, EveryScreenOfACampaignBattleIsReadable) {
    start(Save::afterTutorial());
    Player::player->setFuel(Player::player->getMaxFuel());
    tap("attackBtn");
    runUntil([] { return CampaignManager::s_CampaignHud && CampaignManager::s_CampaignPlanets; });
    runFor(2000);
    readNoticesBefore(*CampaignManager::s_CampaignHud);
    expectReadable("campaign-map");

    CampaignPlanetTag& planet = *CampaignManager::getCampaignPlanetTagById(kFirstPlanet);
    CampaignManager::showSelectedPlanet(planet);
    runUntil([] { return CampaignManager::s_CampaignHud->getMissionMapActive(); });
    runFor(1500);
    readNoticesBefore(*CampaignManager::s_CampaignHud);
    expectReadable("planet");
    // The names of the battles differ in length from planet to planet: each planet's markers are read too.
    for (const Ref<CampaignPlanetTag>& other : CampaignManager::m_PlanetTags) {
        if (other.get() == &planet) continue;
        CampaignManager::showSelectedPlanet(*other);
        runFor(1500);
        readNoticesBefore(*CampaignManager::s_CampaignHud);
        expectReadable(fmt::format("planet-{}", other->id));
    }
    CampaignManager::showSelectedPlanet(planet);
    runFor(1500);
    // The first battle, whose pre-battle screen shows the enemies with the elements' chart.
    MissionMap& panel = *CampaignManager::s_CampaignHud->missionMap();
    panel.showSelectedMission(planet.m_BattleIds.front(), *panel.markers().front());
    runFor(500);

    // The storage is full, so that the pre-battle screen says that the battle's lunar would be lost, and the results
    // what of it was.
    Player::player->setCurrency(Player::player->getMaxCurrency());
    tap(*CampaignManager::s_CampaignHud->missionMap(), "StartBattleMC");
    runUntil([] { return DialogManager::getDialogByType<PvePreBattleDialog>() != nullptr; });
    runFor(1500);
    const auto preBattle = DialogManager::getDialogByType<PvePreBattleDialog>();
    readNoticesBefore(*preBattle);
    EXPECT_TRUE(preBattle->child<HudText>("lunarRoom").getDisplay()->visible());
    expectReadable("pre-battle");
    // The battle style button shows the style it is in; each of its faces fits.
    const int style = Player::player->getBattleStyle();
    for (const int face : {Player::kBattleStyleNormal, Player::kBattleStyleAuto, Player::kBattleStyleTotalControl}) {
        Player::player->setBattleStyle(face);
        preBattle->findChild<BattleStyleButton>("autoButton")->updateDisplay();
        runFor(300);
        expectReadable(fmt::format("pre-battle-style-{}", face));
    }
    Player::player->setBattleStyle(style);

    tap(*preBattle, "battleButton");
    runUntil([] { return Game::gameMode() == GAME_MODE_BATTLE && Game::getInstance()->m_Battle->isStarted(); });
    // A battle that fights itself shows its speed button.
    Game::getInstance()->setBattleStyle(Player::kBattleStyleAuto);
    runFor(300);
    expectReadable("battle");
    // Each of the speed button's faces, before the first enemy falls and the lunar frenzy hides them.
    tapSpeedButton();
    expectReadable("battle-speed-two");
    tapSpeedButton();
    expectReadable("battle-speed-four");
    // In total control the battle stops for every ready beast without a target, and says what it waits for.
    Game::getInstance()->setBattleStyle(Player::kBattleStyleTotalControl);
    const std::string hint = LocalizationManager::msg("battle_paused_hint");
    const auto showsHint = [&] { return std::ranges::count(m_Drawn.shownTexts(*Globals::stage), hint) > 0; };
    for (int frame = 0; frame < kMaxPauseFrames && !showsHint(); ++frame) Journey::frame();
    EXPECT_TRUE(showsHint()) << "the paused battle says what it waits for";
    expectReadable("battle-paused");
    // A tap on the middle of its button lets the battle go on.
    tapSpeedButton();
    Journey::frame();
    EXPECT_FALSE(showsHint()) << "a tap on the middle of the paused battle's button goes on";
    Game::getInstance()->setBattleStyle(Player::kBattleStyleAuto);

    for (int frame = 0; frame < kMaxBattleFrames && Game::gameMode() == GAME_MODE_BATTLE; ++frame) Journey::frame();
    ASSERT_NE(Game::gameMode(), GAME_MODE_BATTLE) << "the battle came to its end";
    runUntil([] { return DialogManager::getDialogByType<EndBattleDialog>() != nullptr; });
    const auto results = DialogManager::getDialogByType<EndBattleDialog>();
    readNoticesBefore(*results);
    // The stars light and the totals count up.
    runFor(3000);
    EXPECT_TRUE(results->child<HudText>("lunarLost").getDisplay()->visible());
    const Rect lost = results->child<HudText>("lunarLost").getDisplay()->getBounds(nullptr);
    EXPECT_GE(results->child<HudText>("xpGained").getDisplay()->getBounds(nullptr).y, lost.y + lost.height)
        << "the experience total stands under the line of the lunar lost";
    expectReadable("results");
}

INSTANTIATE_TEST_SUITE_P(Windows, BattleScreenTexts,
                         testing::Combine(testing::Values(WindowSize{1024, 768}, WindowSize{1280, 720}),
                                          testing::ValuesIn(std::vector<std::string>{"en", "fr", "it", "de", "es", "ru",
                                                                                     "pt"})),
                         caseName);

}  // namespace
}  // namespace driftkin::test
