// The homeworld HUD in windows of several sizes.

#include "engine/display/NativeDisplay.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/tutorials/TutorialArrowText.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/TextChecks.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

const std::vector<std::string> kButtonsShownLater = {"attackBtn",    "optionsBtn",     "shopBtn", "friendsBtn",
                                                     "achievements", "leaderboardBtn", "shield",  "medals"};

// The missions badge is drawn on the corner of the button whose missions it counts.
const std::string kMissionsBadge = "player$getCompleteAchievementsCount";

bool sitsOn(const std::string& first, const std::string& second) {
    return (first == kMissionsBadge && second == "achievements") ||
           (first == "achievements" && second == kMissionsBadge);
}

/// In each window size, and in each of the game's languages.
class HudSizes : public Journey, public testing::WithParamInterface<std::tuple<WindowSize, std::string>> {
public:
    HudSizes() {
        m_StageWidth = std::get<0>(GetParam()).width;
        m_StageHeight = std::get<0>(GetParam()).height;
        m_Language = std::get<1>(GetParam());
    }

    /// "1024x768", and "1024x768_fr" for a language other than English.
    std::string sizeAndLanguage() const {
        return fmt::format("{}x{}{}", m_StageWidth, m_StageHeight, m_Language == "en" ? "" : "_" + m_Language);
    }
};

std::string caseName(const testing::TestParamInfo<HudSizes::ParamType>& info) {
    const auto& [size, language] = info.param;
    return fmt::format("{}x{}{}", size.width, size.height, language == "en" ? "" : "_" + language);
}

std::string describe(const std::string& name, const Rect& box) {
    return fmt::format("{} at {},{} {}x{}", name, box.x, box.y, box.width, box.height);
}

TEST_P(HudSizes, EveryPartOfTheHudLiesOnTheScreenAndNoneCoversAnother) {
    runUntil(&Journey::playing);
    runFor(2000);
    dismissDialogs();
    const auto hud = refCast<display::DisplayObjectContainer>(Game::getInstance()->m_MainHud->getDisplay());
    ASSERT_TRUE(hud);
    const Rect screen{0, 0, double(m_StageWidth), double(m_StageHeight)};
    std::vector<std::pair<std::string, Rect>> shown;
    for (int index = 0; index < hud->numChildren(); ++index) {
        const auto child = hud->getChildAt(index);
        // The tutorial keeps some buttons back for a while, so their places are kept free for them.
        const bool shownLater = std::ranges::count(kButtonsShownLater, child->name()) > 0;
        if ((!child->visible() && !shownLater) || child->name() == "fullChatWindow") continue;
        const Rect box = child->getBounds(&*Globals::nativeStage);
        if (box.isEmpty()) continue;
        EXPECT_EQ(box.intersection(screen), box) << describe(child->name(), box) << " leaves the screen";
        shown.emplace_back(child->name(), box);
    }
    for (std::size_t first = 0; first < shown.size(); ++first) {
        for (std::size_t second = first + 1; second < shown.size(); ++second) {
            if (sitsOn(shown[first].first, shown[second].first)) continue;
            EXPECT_FALSE(shown[first].second.intersects(shown[second].second))
                << describe(shown[first].first, shown[first].second) << " covers "
                << describe(shown[second].first, shown[second].second);
        }
    }
    savePicture("journey-hud-" + sizeAndLanguage());
    EXPECT_THAT(textFaults(*hud), testing::IsEmpty());
    EXPECT_THAT(smallTexts(*hud), testing::IsEmpty()) << "texts of the HUD too small to read";
}

// After the tutorial every button of the HUD shows; with the tank not full, the time until it is stands under the fuel
// bar. It and every other text of the HUD are read at the theme's smallest size or larger, and a word that the HUD
// shrinks to fit its button keeps that size in pixels of the window, where a lower window draws the stage smaller.
TEST_P(HudSizes, EveryTextOfTheHudAfterTheTutorialIsDrawnAtTheSmallestTextSizeOrLarger) {
    start(Save::afterTutorial().withFuel(1));
    runFor(2000);
    readNotices();
    const auto hud = refCast<display::DisplayObjectContainer>(Game::getInstance()->m_MainHud->getDisplay());
    ASSERT_TRUE(hud);
    const auto fuel = refCast<display::DisplayObjectContainer>(hud->getChildByName("fuelbar"));
    ASSERT_TRUE(fuel);
    const auto recharge = fuel->getChildByName<display::TextField>("fuelRechargeText");
    ASSERT_TRUE(recharge && journey::shown(*recharge) && !recharge->text().empty()) << "the tank fills again";
    savePicture("journey-hud-after-tutorial-" + sizeAndLanguage());
    EXPECT_THAT(textFaults(*hud), testing::IsEmpty());
    EXPECT_THAT(smallTexts(*hud), testing::IsEmpty()) << "texts of the HUD too small to read";
    EXPECT_THAT(shrunkTextsSmallOnScreen(*hud), testing::IsEmpty()) << "words of the HUD shrunk too small to read";
}

// A new player's first text box points down at the habitat, which the camera has brought to the middle of the screen.
TEST_P(HudSizes, TheTutorialsFirstTextBoxLeavesTheBarsAlongTheTopUncovered) {
    runUntil(&Journey::playing);
    runFor(2000);
    dismissDialogs();
    const auto layer = NativeDisplay::getInstance()->resolveClip(NativeDisplay::LAYER_TUTORIAL);
    ASSERT_TRUE(layer);
    Ref<TutorialArrowText> arrow;
    for (int index = 0; index < layer->numChildren() && !arrow; ++index)
        arrow = refCast<TutorialArrowText>(layer->getChildAt(index));
    ASSERT_TRUE(arrow && arrow->visible()) << "the tutorial shows its text box";
    const Rect box = arrow->boxBounds(Globals::nativeStage);
    const auto hud = refCast<display::DisplayObjectContainer>(Game::getInstance()->m_MainHud->getDisplay());
    int barsAbove = 0;
    for (int index = 0; index < hud->numChildren(); ++index) {
        const auto part = hud->getChildAt(index);
        const Rect shown = part->getBounds(&*Globals::nativeStage);
        if (!part->visible() || shown.isEmpty()) continue;
        if (shown.bottom() <= box.y && shown.right() > box.x && shown.x < box.right()) ++barsAbove;
        EXPECT_FALSE(shown.intersects(box))
            << describe("the text box", box) << " covers " << describe(part->name(), shown);
    }
    EXPECT_GT(barsAbove, 0) << "the box stands under the bars, not beside them";
    savePicture("journey-tutorial-box-" + sizeAndLanguage());
}

// The chat window slides in over the left of the homeworld, between the Missions button with the medals under it and
// the Attack button, and leaves the bars along the top in view.
TEST_P(HudSizes, TheOpenChatWindowLeavesTheBarsTheMissionsAndTheAttackButtonUncovered) {
    start(Save::afterTutorial());
    tap("ChatButton");
    if (DialogManager::getDialogByType<SetPlayerNameDialog>())
        type(SetPlayerNameDialog::kInput, "Ann").tap(SetPlayerNameDialog::kConfirmButton);
    runFor(2000);
    const auto hud = refCast<display::DisplayObjectContainer>(Game::getInstance()->m_MainHud->getDisplay());
    const auto window = hud->getChildByName("fullChatWindow");
    ASSERT_TRUE(window && Game::getInstance()->m_MainHud->isChatWindowOpen());
    const Rect chat = window->getBounds(&*Globals::nativeStage);
    for (const std::string& part : {"attackBtn", "coinbar", "dustBar", "gembar", "fuelbar", "xpBar", "achievements",
                                    kMissionsBadge.c_str(), "medals"}) {
        const auto shown = hud->getChildByName(part);
        if (!shown || !shown->visible()) continue;
        const Rect box = shown->getBounds(&*Globals::nativeStage);
        EXPECT_FALSE(chat.intersects(box)) << describe("the chat window", chat) << " covers " << describe(part, box);
    }
    savePicture("journey-hud-chat-" + sizeAndLanguage());
}

/// Sends away the notices that stand in front of the campaign screen.
void readCampaignNotices() {
    for (int notice = 0; notice < 5 && !DialogManager::isActive(*CampaignManager::s_CampaignHud); ++notice) {
        DialogManager::onAndroidBackButton();
        Journey::runFor(500);
    }
}

/// Each planet's label (its name with its stars, and its lock or "new" mark) stands wholly in the planets' area, clear
/// of the lower band with its notice and buttons, or wholly out of it; unless told otherwise, at least two planets are
/// in view.
void expectEachPlanetsLabelWhollyOrNotAtAll(bool twoInView = true) {
    ASSERT_TRUE(CampaignHud::s_PvePlanetClickArea);
    const Rect area = *CampaignHud::s_PvePlanetClickArea;
    const CampaignHud& hud = *CampaignManager::s_CampaignHud;
    std::vector<std::pair<std::string, Rect>> band;
    for (const char* part : {"BattleLogButtonMC", "createPartyButton", "PvPAttackButtonMC", "unlockText"}) {
        const auto widget = hud.findChild<HudElement>(part);
        if (widget && journey::shown(*widget->getDisplay()))
            band.emplace_back(part, widget->getDisplay()->getBounds(&*Globals::nativeStage));
    }
    EXPECT_GE(band.size(), 3U) << "the lower band's notice and buttons are found";
    int planetsInView = 0;
    for (const auto& planet : CampaignManager::m_PlanetTags) {
        const std::vector<Rect> labels = CampaignManager::s_CampaignPlanets->labelAreas(planet->id);
        EXPECT_FALSE(labels.empty()) << planet->id << " is drawn";
        planetsInView += std::ranges::any_of(labels, [&](const Rect& label) { return label.intersects(area); });
        for (std::size_t index = 0; index < labels.size(); ++index) {
            const Rect& label = labels[index];
            if (!label.intersects(area)) continue;
            const std::string what = describe(fmt::format("{}'s label {}", planet->id, index), label);
            EXPECT_GE(label.y, area.y) << what << " is cut off at the top";
            EXPECT_LE(label.bottom(), area.bottom()) << what << " runs under the lower band";
            for (const auto& [part, box] : band)
                EXPECT_FALSE(label.intersects(box)) << describe(part, box) << " covers " << what;
        }
    }
    if (twoInView) EXPECT_GE(planetsInView, 2) << "the next planet's name is in view";
}

/// Wins every battle of the planet with the given id, as the game's own after-battle step records it.
void winEveryBattleOf(int planetId) {
    const Ref<CampaignPlanetTag> planet = CampaignManager::getCampaignPlanetTagById(planetId);
    ASSERT_TRUE(planet);
    for (const int battle : planet->m_BattleIds)
        Player::player->setCampaignProgress(*planet, *CampaignManager::getBattleTagById(battle), Battle::kStarVictory);
    CampaignPlanetsScrollMap::reloadSelectedPlanet(planet);
}

// The map opens on the newest planet near its top, with the next, closed planet's name in view.
TEST_P(HudSizes, TheCampaignMapShowsEachPlanetsLabelWhollyOrNotAtAll) {
    start(Save::afterTutorial());
    tap("attackBtn");
    runUntil([] { return CampaignManager::s_CampaignHud && CampaignManager::s_CampaignPlanets; });
    runFor(2000);
    readCampaignNotices();
    savePicture("journey-campaign-map-" + sizeAndLanguage());
    expectEachPlanetsLabelWhollyOrNotAtAll();

    // The space behind the planets reaches both sides of the window, however much wider than the design it is.
    const Ref<scene::Image> sky = CampaignManager::s_Background;
    ASSERT_TRUE(sky && sky->parent() == CampaignManager::s_CampaignPlanets);
    const Rect shown = sky->getBounds(Globals::stage.get());
    EXPECT_LE(shown.x, 0) << describe("the space background", shown);
    EXPECT_GE(shown.right(), m_StageWidth) << describe("the space background", shown);
    // And so do the bands over and under it, which frame the screen.
    const CampaignHud& hud = *CampaignManager::s_CampaignHud;
    for (const char* name : {"topBand", "bottomBand"}) {
        const auto band = hud.getDisplayAsContainer()->getChildByName(name);
        ASSERT_TRUE(band) << name;
        const Rect box = band->getBounds(&*Globals::nativeStage);
        EXPECT_LE(box.x, 0) << describe(name, box);
        EXPECT_GE(box.right(), m_StageWidth) << describe(name, box);
    }
}

// Back from a battle on an older planet the map stands scrolled to it; the next planet, open but without a star yet,
// shows its "new" mark wholly above the lower band or wholly under it.
TEST_P(HudSizes, BackFromABattleOnAnOlderPlanetTheMapShowsEachPlanetsLabelWhollyOrNotAtAll) {
    start(Save::afterTutorial());
    const Ref<CampaignPlanetTag> first = CampaignManager::getCampaignPlanetTagById(386);
    ASSERT_TRUE(first);
    for (const int battle : first->m_BattleIds)
        Player::player->setCampaignProgress(*first, *CampaignManager::getBattleTagById(battle), Battle::kStarVictory);
    CampaignPlanetsScrollMap::reloadSelectedPlanet(first);
    CampaignManager::showMap(first, CampaignManager::getBattleTagById(first->m_BattleIds.front()));
    runUntil([] { return CampaignManager::s_CampaignHud && CampaignManager::s_CampaignPlanets; });
    runFor(2000);
    readCampaignNotices();
    // The player leaves the planet's panel for the map.
    ASSERT_TRUE(CampaignManager::s_CampaignHud->getMissionMapActive());
    DialogManager::onAndroidBackButton();
    runFor(1000);
    ASSERT_FALSE(CampaignManager::s_CampaignHud->getMissionMapActive());
    const Ref<CampaignPlanetTag> next = CampaignManager::getCampaignPlanetTagById(387);
    ASSERT_TRUE(next && CampaignManager::isUnlocked(*Player::player, *next));
    savePicture("journey-campaign-map-back-" + sizeAndLanguage());
    expectEachPlanetsLabelWhollyOrNotAtAll();
}

// Freeing a planet opens the next one, and the map, back from that first win over the boss, stands on the newly opened
// planet with all of it in view, the second time as the first.
TEST_P(HudSizes, AfterEachFreedPlanetTheMapOpensOnTheNextOneInFullView) {
    start(Save::afterTutorial());
    for (const auto& [freed, next] : {std::pair{386, 387}, std::pair{387, 388}}) {
        SCOPED_TRACE(fmt::format("freed {}", freed));
        winEveryBattleOf(freed);
        const Ref<CampaignPlanetTag> planet = CampaignManager::getCampaignPlanetTagById(freed);
        ASSERT_TRUE(CampaignManager::isUnlocked(*Player::player, *CampaignManager::getCampaignPlanetTagById(next)));
        CampaignManager::showMap(planet, CampaignManager::getBattleTagById(planet->m_BattleIds.back()), false, true);
        runUntil([] { return CampaignManager::s_CampaignHud && CampaignManager::s_CampaignPlanets; });
        runFor(2000);
        readCampaignNotices();
        ASSERT_FALSE(CampaignManager::s_CampaignHud->getMissionMapActive()) << "no planet's battles are shown";
        savePicture(fmt::format("journey-campaign-map-freed-{}-{}", freed, sizeAndLanguage()));
        const Rect area = *CampaignHud::s_PvePlanetClickArea;
        const std::optional<Rect> shown = CampaignManager::s_CampaignPlanets->planetArea(next);
        ASSERT_TRUE(shown);
        EXPECT_GE(shown->y, area.y) << describe("the next planet", *shown) << " is cut at the top";
        EXPECT_LE(shown->bottom(), area.bottom())
            << describe("the next planet", *shown) << " runs under the lower band";
        expectEachPlanetsLabelWhollyOrNotAtAll(false);
        CampaignManager::initHideMap();
        runFor(1000);
    }
}

// The wheel moves the map in steps that a player cannot fine-tune, so wherever it rests each planet's name, stars and
// lock are read whole, under neither band, all the way down the map and back up.
TEST_P(HudSizes, WhereverTheWheelLeavesTheMapEachPlanetsLabelIsWhollyInViewOrOut) {
    start(Save::afterTutorial());
    tap("attackBtn");
    runUntil([] { return CampaignManager::s_CampaignHud && CampaignManager::s_CampaignPlanets; });
    runFor(2000);
    readCampaignNotices();
    const CampaignPlanetsScrollMap& map = *CampaignManager::s_CampaignPlanets;
    const Rect area = *CampaignHud::s_PvePlanetClickArea;
    const Point middle{area.x + area.width / 2, area.y + area.height / 2};
    int turns = 0;
    for (const int notch : {-1, 1}) {
        for (double before = map.scrollPosition() + 1; before != map.scrollPosition() && turns < 60; ++turns) {
            before = map.scrollPosition();
            wheel(middle, notch);
            SCOPED_TRACE(fmt::format("scrolled to {}", map.scrollPosition()));
            expectEachPlanetsLabelWhollyOrNotAtAll(false);
            if (HasFailure()) {
                savePicture("journey-campaign-map-wheel-" + sizeAndLanguage());
                return;
            }
        }
        if (notch > 0) {
            EXPECT_DOUBLE_EQ(map.scrollPosition(), 0) << "the wheel goes back to the top";
            continue;
        }
        // Down the map the wheel may stop a little short of the end, but with all of the last planet's label in view.
        const Ref<CampaignPlanetSprite> last = CampaignPlanetsScrollMap::s_PreloadedMaps.back();
        const std::vector<Rect> labels = map.labelAreas(last->m_CampaignPlanetTag->id);
        EXPECT_FALSE(labels.empty());
        for (const Rect& label : labels) {
            EXPECT_GE(label.y, area.y) << describe("the last planet's label", label);
            EXPECT_LE(label.bottom(), area.bottom()) << describe("the last planet's label", label);
        }
        savePicture("journey-campaign-map-wheel-end-" + sizeAndLanguage());
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HudSizes,
                         testing::Combine(kWindowSizes, testing::ValuesIn(std::vector<std::string>{
                                                            "en", "fr", "it", "de", "es", "ru", "pt"})),
                         caseName);

}  // namespace
}  // namespace driftkin::test
