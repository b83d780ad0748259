// The campaign map and its planet panel, on the packed content with a main player.

#include <fstream>
#include "engine/objects/Pet.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/campaign/CampaignPlanetsScrollMap.h"
#include "game/hud/HudEvent.h"
#include "game/hud/dialog/campaign/CampaignHud.h"
#include "game/hud/dialog/campaign/MissionMap.h"
#include "game/hud/dialog/campaign/MissionPlanet.h"
#include "game/hud/dialog/campaign/PlanetMapScrollCollection.h"
#include "game/hud/dialog/campaign/StarRewardImage.h"
#include "game/hud/dialog/missions/SetPlayerNameDialog.h"
#include "game/hud/dialog/raids/ConfirmationDialogRemoveShield.h"
#include "game/screen/Game.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/codec/Image.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

constexpr int kFirstPlanet = 386;
constexpr int kSecondPlanet = 387;
// Written into the tuning by SetUp, so the tests don't depend on the packed value. The raid button
// test spells this level out in its expected text, so the two change together.
constexpr int kPvpLevel = 5;

// The id must be a known planet, as the result is dereferenced at once. The reference leads to the
// shared tag, not to a copy.
CampaignPlanetTag& planet(int id) {
    return *CampaignManager::getCampaignPlanetTagById(id);
}

// The index is the position in the planet's battle list, counted from 0, not a battle id. A
// position past the end throws from at().
CampaignBattleTag& battleOf(int planetId, int index) {
    return *CampaignManager::getBattleTagById(planet(planetId).m_BattleIds.at(index));
}

// The mask has one bit per star: 7 is 1 + 2 + 4, all three, while 1 | 4 is 5 and leaves the middle
// one out. Any earlier progress comes from the loaded player.
void setStars(int planetId, int index, int mask) {
    Player::player->setCampaignProgress(planet(planetId), battleOf(planetId, index), mask);
}

class CampaignMap : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        test::setTuning("pvpUnlockPlayerLevel", {{kPvpLevel}});
        // Showing the map does nothing in a loading mode, so the tests that call showMap need play
        // mode first.
        Game::forceSetGameMode(GameMode::GAME_MODE_PLAY);
        // The planets' pictures, as the loader would bring them.
        const Bytes picture = encodePng(disc());
        // One picture serves all planets, which is why the expected offsets can be worked out from
        // kPictureSize alone.
        for (const auto& each : CampaignManager::m_PlanetTags) cachePicture(each->getFilename(), picture);
    }

    // Pieces and the last open planet are static and would outlive the test. The map is hidden
    // first, then the pieces leave their parents before the list lets go of them, and the base
    // fixture finishes last.
    void TearDown() override {
        CampaignManager::initHideMap();
        for (const auto& piece : CampaignPlanetsScrollMap::s_PreloadedMaps) piece->removeFromParent();
        CampaignPlanetsScrollMap::s_PreloadedMaps.clear();
        CampaignPlanetsScrollMap::s_LastUnlockedPlanet = nullptr;
        RulesTest::TearDown();
    }

    // Preloading and loading the pictures come before the map is made, since initPlanets works
    // with the preloaded pieces. Without returnTo the map opens on the last open planet; with one
    // it opens there and takes no touches until that planet is left.
    Ref<CampaignPlanetsScrollMap> openMap(const Ref<CampaignPlanetTag>& returnTo = nullptr) {
        CampaignPlanetsScrollMap::preloadPlanets();
        loadPictures();
        const auto map = make<CampaignPlanetsScrollMap>(returnTo);
        map->setPosition(stage->stageWidth() / 2.0, 0);
        map->initPlanets();
        return map;
    }

    static Ref<CampaignPlanetSprite> pieceOf(int planetId) {
        // A result of 0 is the match here, so using hasPlanet as a plain condition would turn the
        // choice around.
        for (const auto& piece : CampaignPlanetsScrollMap::s_PreloadedMaps)
            if (piece->hasPlanet(planet(planetId)) == 0) return piece;
        return nullptr;
    }

    /// The middle of a planet's tap area on the stage.
    static Point middleOf(const CampaignPlanetsScrollMap& map, int planetId) {
        // Needs loaded pictures: at(0) throws while the piece has no planet in it.
        const Rect& area = pieceOf(planetId)->m_LoadedPlanets.at(0).m_ClickArea;
        const double scale = Globals::s_GlobalScale;
        // The area is in unscaled map units, while the scroll is added as it is. With the map at x
        // 500, an area from -160 that is 320 wide and a scale of 1, the middle is 500 + (-160 +
        // 160) = 500.
        return {map.x() + (area.x + area.width / 2) * scale,
                map.y() + map.scrollPosition() + (area.y + area.height / 2) * scale};
    }

    // The caller supplies the time, so how long a press is held is the difference between two
    // given numbers and no test has to wait.
    static void press(CampaignPlanetsScrollMap& map, Point at, std::int64_t time) { map.onPress(at, time); }

    static constexpr int kPictureSize = 320;

    /// A shaded ball, to stand for a planet's art.
    static Image disc() {
        Image image = Image::filled(kPictureSize, kPictureSize);
        const double radius = kPictureSize / 2.0;
        for (int y = 0; y < kPictureSize; ++y) {
            for (int x = 0; x < kPictureSize; ++x) {
                // Measures from the pixel's centre. For pixel (0, 0) both distances are -159.5,
                // their squares add up to 50880.5, which exceeds 160 * 160 = 25600, and the corner
                // stays as filled() left it.
                const double dx = x + 0.5 - radius;
                const double dy = y + 0.5 - radius;
                if (dx * dx + dy * dy > radius * radius) continue;
                // Brightest 50 pixels up and left of the middle. At the middle itself the distance
                // is about 70.7, giving 1.1 - 70.7 / 320, or about 0.88. The upper clamp keeps 255
                // * light within a byte; at 1.1 it would be 280 and spill into the neighbouring
                // channel.
                const double light = std::clamp(1.1 - std::hypot(dx + 50, dy + 50) / (2 * radius), 0.2, 1.0);
                const auto channel = [&](double base) { return static_cast<std::uint32_t>(base * light); };
                // Alpha sits in the top byte, then red, green and blue. Full light gives
                // 0xFFFF785A.
                image.at(x, y) = 0xFF000000 | channel(255) << 16 | channel(120) << 8 | channel(90);
            }
        }
        return image;
    }

    /// Writes the GPU map as NAME.png into the folder named by DRIFTKIN_PICTURES, if that is set.
    void saveMapPicture(CampaignPlanetsScrollMap& map, const std::string& name) {
        const char* folder = std::getenv("DRIFTKIN_PICTURES");
        if (!folder) return;
        // The matrix carries the map's own position, so the picture shows it where it stands on
        // the stage.
        const Image pixels = scene::Scene::readPixels(map, Matrix{1, 0, 0, 1, map.x(), map.y()}, stage->stageWidth(),
                                                      stage->stageHeight());
        const Bytes png = encodePng(pixels);
        // The folder has to exist already, as the stream creates the file but no directories.
        std::ofstream(std::string(folder) + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
};

TEST_F(CampaignMap, PiecesComeInMapOrderAndOnlyOpenPlanetsAreReached) {
    CampaignPlanetsScrollMap::preloadPlanets();
    const auto& pieces = CampaignPlanetsScrollMap::s_PreloadedMaps;
    ASSERT_EQ(pieces.size(), CampaignManager::m_PlanetTags.size());
    // Starts at 1 to compare each piece with the one before it. Planets at equal heights are
    // allowed.
    for (std::size_t i = 1; i < pieces.size(); ++i)
        EXPECT_LE(pieces[i - 1]->m_CampaignPlanetTag->m_Y, pieces[i]->m_CampaignPlanetTag->m_Y);
    EXPECT_EQ(CampaignPlanetsScrollMap::s_LastUnlockedPlanet->id, kFirstPlanet);
    EXPECT_GT(CampaignPlanetsScrollMap::s_PlanetMapInfoHeight, 0);

    loadPictures();
    for (const auto& piece : pieces) {
        SCOPED_TRACE(piece->m_CampaignPlanetTag->id);
        ASSERT_EQ(piece->m_LoadedPlanets.size(), 1U);
        EXPECT_EQ(piece->numChildren(), 1);
        // The offset centres the picture on the planet's point: at a scale of 0.5 it is -320 * 0.5
        // / 2 = -80, and the tap area begins 80 to the left of m_X.
        EXPECT_DOUBLE_EQ(piece->m_PlanetOffset, -kPictureSize * piece->m_CampaignPlanetTag->m_Scale / 2.0);
        EXPECT_DOUBLE_EQ(piece->m_LoadedPlanets[0].m_ClickArea.x,
                         piece->m_CampaignPlanetTag->m_X + piece->m_PlanetOffset);
    }
}

TEST_F(CampaignMap, TheMapOpensOnTheLastOpenPlanetWithItsNameAndStarsInView) {
    // Full stars in the first planet's battles are what opens the second one. ssize gives a signed
    // count, so it compares cleanly with the int index.
    for (int battle = 0; battle < std::ssize(planet(kFirstPlanet).m_BattleIds); ++battle)
        setStars(kFirstPlanet, battle, 7);
    ASSERT_TRUE(CampaignManager::isUnlocked(*Player::player, planet(kSecondPlanet)));
    const auto map = openMap();
    ASSERT_EQ(CampaignPlanetsScrollMap::s_LastUnlockedPlanet->id, kSecondPlanet);
    // The map stands at the top of the campaign screen's planet area, which its layout makes 572 high.
    constexpr double areaHeight = 572;
    const Ref<CampaignPlanetSprite> piece = pieceOf(kSecondPlanet);
    EXPECT_GE(piece->y(), 0);
    // Together with the line above, this wants the whole piece in view: a piece 300 high may start
    // anywhere from 0 to 272.
    EXPECT_LE(piece->y() + piece->height(), areaHeight) << "the planet's name lies under the lower band";
}

TEST_F(CampaignMap, ThePlanetAboveTheOneScrolledToPeeksInWithoutItsName) {
    for (const int won : {kFirstPlanet, kSecondPlanet})
        for (int battle = 0; battle < std::ssize(planet(won).m_BattleIds); ++battle) setStars(won, battle, 7);
    const auto map = openMap();
    // Winning two planets opens a further one, so the second planet is no longer the target and
    // lies above it.
    ASSERT_NE(CampaignPlanetsScrollMap::s_LastUnlockedPlanet->id, kSecondPlanet);
    ASSERT_LT(map->scrollPosition(), 0) << "the map scrolled down to the newest planet";
    // Where a planet's name plate lies within its piece.
    const auto info = display::createSymbol("PlanetMapInfoMC");
    const auto title = Utils::getChildByName(Utils::NativeObject(info), "planet$planetTitle");
    ASSERT_TRUE(title);
    const Rect plate = title->getBounds(info.get());
    const Ref<CampaignPlanetSprite> above = pieceOf(kSecondPlanet);
    ASSERT_GT(above->y() + above->height(), 0) << "the planet above reaches into the map's top";
    // The two checks bracket the position. With the piece at -200, a height of 260 and a plate
    // ending at 190, 60 units of the piece are in view while the name ends at -10, just out of it.
    EXPECT_LE(above->y() + plate.bottom(), 0) << "its name would stand in the map's top without the planet";
}

TEST_F(CampaignMap, DraggingStopsAtBothEndsAndAFlickRunsOut) {
    setStars(kFirstPlanet, 0, 7);
    const auto map = openMap();
    saveMapPicture(*map, "campaign-map");
    // With no room to scroll, both ends would be the same place and the checks below would prove
    // nothing.
    ASSERT_GT(map->bottomLimit(), 0);
    EXPECT_TRUE(map->isEnabled());
    // Taking the scroll out gives the piece's height at scroll 0. Scrolling down makes the
    // position negative, so the range runs from 0 to -bottomLimit.
    const double top = pieceOf(kFirstPlanet)->y() - map->scrollPosition();

    press(*map, {500, 300}, 0);
    map->onMove({500, 340});  // down past the top
    map->onMove({500, 900});
    EXPECT_EQ(map->scrollPosition(), 0);
    EXPECT_DOUBLE_EQ(pieceOf(kFirstPlanet)->y(), top);
    map->onMove({500, -20000});  // up past the bottom
    EXPECT_EQ(map->scrollPosition(), -map->bottomLimit());
    EXPECT_DOUBLE_EQ(pieceOf(kFirstPlanet)->y(), top - map->bottomLimit());
    map->onRelease({500, -20000}, 100);
    EXPECT_TRUE(map->isGliding());
    // The release starts a glide even at the limit, but with no way left to go it has to end
    // within five frames.
    for (int i = 0; i < 5 && map->isGliding(); ++i) map->onGlideFrame();
    EXPECT_FALSE(map->isGliding());  // it sits at the bottom limit
    EXPECT_EQ(map->scrollPosition(), -map->bottomLimit());

    // A flick in the middle slows down and stops by itself.
    press(*map, {500, 300}, 200);
    // The map still sits at its bottom limit. Moving the finger down by 60 in all takes it away
    // from there, so the glide has room to run on in the same direction.
    map->onMove({500, 320});
    map->onMove({500, 360});
    map->onRelease({500, 360}, 260);
    const double before = map->scrollPosition();
    int steps = 0;
    // The cap turns a glide that never ends into a failed check instead of a hanging test.
    while (map->isGliding() && steps < 1000) {
        map->onGlideFrame();
        ++steps;
    }
    EXPECT_FALSE(map->isGliding());
    EXPECT_GT(map->scrollPosition(), before);
    // More than ten frames show that the map slows down gradually and doesn't simply stop on
    // release.
    EXPECT_GT(steps, 10);
}

TEST_F(CampaignMap, TheBackgroundStaysAtItsEndWhileADragPushesPastTheMapsEnd) {
    setStars(kFirstPlanet, 0, 7);
    const auto map = openMap();
    const Ref<scene::Image> background = CampaignManager::s_Background;
    ASSERT_TRUE(background && background->parent().get() == map.get());
    const double top = CampaignPlanetsScrollMap::kStarBgOffsetY;
    // At the bottom of the map the background's lower edge stands as far below the stage's as its upper edge stood
    // above the map's top.
    const double bottom = top - (background->height() - stage->stageHeight());

    press(*map, {500, 300}, 0);
    // Pushing several times at the same end would reveal a background that shifts a little further
    // with each blocked move.
    for (const double y : {900.0, 1500.0, 2100.0}) {  // down past the top, three times
        map->onMove({500, y});
        EXPECT_EQ(map->scrollPosition(), 0);
        EXPECT_NEAR(background->y(), top, 1e-6) << "no black band opens above the stars";
    }
    for (const double y : {-20000.0, -21000.0}) {  // up past the bottom, twice
        map->onMove({500, y});
        EXPECT_EQ(map->scrollPosition(), -map->bottomLimit());
        EXPECT_NEAR(background->y(), bottom, 1e-6) << "no black band opens below the stars";
    }
    // One move across the whole range must bring the background back to its starting place, with
    // nothing left over from the blocked moves.
    map->onMove({500, 40000});  // and all the way back
    EXPECT_NEAR(background->y(), top, 1e-6);
}

TEST_F(CampaignMap, AShortStillPressTapsAnOpenPlanetAndNothingElse) {
    HudCreationManager::campaignHud(nullptr, nullptr);
    // This test builds the screen and the map itself instead of calling showMap, so it also fills
    // the manager's two static references.
    CampaignManager::s_CampaignHud = DialogManager::getDialogByType<CampaignHud>();
    const auto map = openMap();
    CampaignManager::s_CampaignPlanets = map;
    const auto hud = CampaignManager::s_CampaignHud;
    ASSERT_TRUE(hud);
    frames();
    savePicture("campaign-screen");

    struct Case {
        const char* what;
        int planetId;
        Point offset;
        std::int64_t heldFor;
        bool opens;
    };
    // The last two rows and the 251 stand right at the limits: 250 and 10 pixels still tap, 251 or
    // 11 pixels don't. The row that opens a planet has to come last, because the open panel takes
    // the map's touches away.
    const Case cases[] = {
        {"a closed planet", kSecondPlanet, {}, 100, false},
        {"a press held too long", kFirstPlanet, {}, 251, false},
        {"a move of 11 pixels is a drag", kFirstPlanet, {0, 11}, 100, false},
        {"a move of 10 pixels still taps", kFirstPlanet, {10, 0}, 250, true},
    };
    std::int64_t time = 1000;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        map->scrollBy(-map->bottomLimit());  // back to the top
        // Read after the scroll back, since a drag in the case before may have moved the planets.
        const Point at = middleOf(*map, each.planetId);
        const Point to{at.x + each.offset.x, at.y + each.offset.y};
        press(*map, at, time);
        map->onMove(to);
        map->onRelease(to, time + each.heldFor);
        map->onGlideFrame();
        // Moves past the longest hold, 251, so that the presses of two cases don't overlap in
        // time.
        time += 1000;
        EXPECT_EQ(hud->getMissionMapActive(), each.opens);
        EXPECT_EQ(map->isEnabled(), !each.opens);
    }
    ASSERT_TRUE(hud->getMissionMapActive());
    EXPECT_EQ(hud->missionMap()->planet()->id, kFirstPlanet);

    // Leaving the planet without a battle gives the map its touches back.
    hud->onAndroidBackButton();
    EXPECT_FALSE(hud->getMissionMapActive());
    EXPECT_TRUE(map->isEnabled());
}

TEST_F(CampaignMap, ReturningFromABattleWaitsForThePlanetToBeLeft) {
    const auto map = openMap(&planet(kSecondPlanet));
    EXPECT_FALSE(map->isEnabled());
    EXPECT_LT(map->scrollPosition(), 0);  // scrolled down to the second planet
    // Sends the event on the stage by hand, in place of a panel that closes without a battle
    // chosen. It is what gives the map its touches back.
    Globals::nativeStage->dispatchEvent(HudEvent(MissionMap::kEventTypeNoBattleSelected));
    EXPECT_TRUE(map->isEnabled());
}

TEST_F(CampaignMap, AVictoryRedrawsThePlanetAndOpensTheNextOne) {
    CampaignPlanetsScrollMap::preloadPlanets();
    loadPictures();
    for (int i = 0; i < 4; ++i) setStars(kFirstPlanet, i, 1);
    // The fifth star is the win under test: with one star in each of the five battles the next
    // planet opens.
    setStars(kFirstPlanet, 4, 1);
    CampaignPlanetsScrollMap::reloadSelectedPlanet(&planet(kFirstPlanet));
    // A redrawn planet needs its picture loaded again. The counts of 1 below show that the new
    // picture replaces the old one and isn't laid on top of it.
    loadPictures();
    EXPECT_EQ(pieceOf(kFirstPlanet)->m_LoadedPlanets.size(), 1U);
    EXPECT_EQ(pieceOf(kSecondPlanet)->m_LoadedPlanets.size(), 1U);
    EXPECT_EQ(pieceOf(kFirstPlanet)->numChildren(), 1);
    // The map opens next on the planet that the win opened.
    ASSERT_TRUE(CampaignManager::isUnlocked(*Player::player, planet(kSecondPlanet)));
    EXPECT_EQ(CampaignPlanetsScrollMap::s_LastUnlockedPlanet->id, kSecondPlanet);
}

// Planets may wait for one that lies anywhere on the map; a rebuild, too, keeps one piece per planet.
TEST_F(CampaignMap, AVictoryRedrawsEveryPlanetThatItOpensWhereverItLies) {
    CampaignPlanetsScrollMap::preloadPlanets();
    ASSERT_GE(CampaignPlanetsScrollMap::s_PreloadedMaps.size(), 3U);
    CampaignPlanetTag& far = *CampaignPlanetsScrollMap::s_PreloadedMaps[2]->m_CampaignPlanetTag;
    // exchange returns the old list while storing the new one. The third piece's planet now waits
    // for the first planet alone, and with a star requirement of 0 the wins are enough to open it.
    const auto requirements = std::exchange(far.m_PlanetRequirements, {kFirstPlanet});
    const int stars = std::exchange(far.m_StarRequirement, 0);
    // Preloads a second time so that the pieces are drawn from the changed requirements.
    CampaignPlanetsScrollMap::preloadPlanets();
    EXPECT_EQ(CampaignPlanetsScrollMap::s_PreloadedMaps.size(), CampaignManager::m_PlanetTags.size());
    loadPictures();
    // Fetched after the rebuild, as the piece found before it may no longer be the one on the map.
    const Ref<CampaignPlanetSprite> piece = CampaignPlanetsScrollMap::s_PreloadedMaps[2];
    ASSERT_TRUE(piece->isDrawnLocked());

    for (std::size_t i = 0; i < planet(kFirstPlanet).m_BattleIds.size(); ++i) setStars(kFirstPlanet, int(i), 1);
    CampaignPlanetsScrollMap::reloadSelectedPlanet(&planet(kFirstPlanet));
    loadPictures();
    // The same piece is asked again, so the win has to redraw it in place.
    EXPECT_FALSE(piece->isDrawnLocked());
    EXPECT_EQ(piece->m_LoadedPlanets.size(), 1U);
    // The tag belongs to the shared campaign data, so later tests would otherwise see the changed
    // requirements.
    far.m_PlanetRequirements = requirements;
    far.m_StarRequirement = stars;
}

TEST_F(CampaignMap, ShowingTheMapWhileLoadingDoesNothing) {
    Game::forceSetGameMode(GameMode::GAME_MODE_LOADING1);
    CampaignManager::showMap();
    // Gives a delayed opening the time to happen before the test states that nothing opened.
    frames(20);
    EXPECT_FALSE(CampaignManager::s_CampaignHud);
    EXPECT_FALSE(CampaignManager::s_CampaignPlanets);
    Game::forceSetGameMode(GameMode::GAME_MODE_PLAY);
}

TEST_F(CampaignMap, ShowingAndHidingTheMapOpensAndClosesTheScreen) {
    CampaignPlanetsScrollMap::preloadPlanets();
    // Set beforehand so that the later check sees showMap clear it. This fresh player isn't sent
    // back to the raid screen.
    CampaignManager::s_EnteredPvp = true;
    CampaignManager::showMap(nullptr, nullptr, true);
    frames(20);
    EXPECT_EQ(Game::gameMode(), GameMode::GAME_MODE_MAP);
    ASSERT_TRUE(CampaignManager::s_CampaignHud);
    ASSERT_TRUE(CampaignManager::s_CampaignPlanets);
    EXPECT_FALSE(CampaignManager::s_EnteredPvp);
    // A fresh player has no party: the notice lies over the screen.
    EXPECT_TRUE(CampaignManager::isCampaignHudCovered());
    const auto notice = DialogManager::getActive();
    ASSERT_TRUE(notice);
    EXPECT_EQ(textOf(*notice, "info$infoTitle"), "Party not ready");
    // The party editor was asked for too; once both are gone the screen is in front.
    while (DialogManager::getActive() != CampaignManager::s_CampaignHud && DialogManager::getActive()) {
        DialogManager::getActive()->close();
        frames();
    }
    EXPECT_FALSE(CampaignManager::isCampaignHudCovered());
    takeProblems();

    CampaignManager::hideMap();
    frames(20);
    EXPECT_EQ(Game::gameMode(), GameMode::GAME_MODE_PLAY);
    EXPECT_FALSE(CampaignManager::s_CampaignHud);
    EXPECT_FALSE(CampaignManager::s_CampaignPlanets);
    EXPECT_FALSE(DialogManager::getDialogByType<CampaignHud>());
}

TEST_F(CampaignMap, AfterARaidTheMapGoesBackToTheRaidScreenWhileFuelLasts) {
    CampaignPlanetsScrollMap::preloadPlanets();
    player().setLevel(kPvpLevel);
    for (const bool enoughFuel : {true, false}) {
        SCOPED_TRACE(enoughFuel);
        // Fuel decides the outcome: with a full tank the flag survives showMap, with 0 it is
        // cleared.
        player().setFuel(enoughFuel ? player().getMaxFuel() : 0);
        CampaignManager::s_EnteredPvp = true;
        CampaignManager::showMap();
        frames(20);
        EXPECT_EQ(CampaignManager::s_EnteredPvp, enoughFuel);
        // The second pass needs a closed map and no dialogs left over from the first.
        CampaignManager::initHideMap();
        DialogManager::closeAll();
        frames(2);
    }
    takeProblems();
}

// ---- The planet panel ----

class CampaignScreen : public CampaignMap {
protected:
    // Opens the screen without a scroll map behind it. A battle given here is the one the player
    // comes back from, which doesn't have to be the one selected.
    Ref<CampaignHud> open(int planetId, const Ref<CampaignBattleTag>& battle = nullptr) {
        HudCreationManager::campaignHud(&planet(planetId), battle);
        frames();
        return DialogManager::getDialogByType<CampaignHud>();
    }

    /// The map of a shielded player whom raids are open to, with a party that can fight, so that the map opens on
    /// nothing else and the raid button asks about the shield before any search.
    Ref<CampaignHud> openShieldedMap() {
        player().setLevel(kPvpLevel);
        player().addShieldTime(3600);
        EXPECT_TRUE(player().hasShield());
        // Level, shield and party are in place before showMap, which looks at the player as it
        // opens. An empty party would bring up the "Party not ready" notice.
        player().setPartySlot(0, addPet(5)->getIndex());
        CampaignManager::showMap();
        frames(20);
        takeProblems();
        return CampaignManager::s_CampaignHud;
    }

    void closeMap() {
        DialogManager::closeAll();
        CampaignManager::initHideMap();
        frames(2);
    }
};

TEST_F(CampaignScreen, APlanetOpensOnTheBattleToFightNext) {
    struct Case {
        const char* what;
        std::vector<int> masks;
        int returnedFrom;
        int selected;
    };
    // The first battle without a star is chosen. Once all five are won it is the last one, index
    // 4, unless the player comes back from a battle, which then stays selected.
    const Case cases[] = {
        {"nothing fought", {}, -1, 0},
        {"the second never won", {1, 0}, 0, 1},
        {"all won, back from the map", {1, 1, 1, 1, 1}, -1, 4},
        {"all won, back from a battle", {1, 1, 1, 1, 1}, 2, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        // Loads the player anew, so the stars of the case before don't count.
        loadPlayer();
        for (std::size_t i = 0; i < each.masks.size(); ++i) setStars(kFirstPlanet, static_cast<int>(i), each.masks[i]);
        const Ref<CampaignBattleTag> given =
            each.returnedFrom >= 0 ? &battleOf(kFirstPlanet, each.returnedFrom) : nullptr;
        EXPECT_EQ(MissionMap::chooseBattle(planet(kFirstPlanet), given), battleOf(kFirstPlanet, each.selected).id);
    }
}

TEST_F(CampaignScreen, ThePanelShowsThePlanetsBattlesAndTheSelectedOnesStars) {
    // Stars on the battle just fought, while the next has none, move the selection on to index 1.
    setStars(kFirstPlanet, 0, 1 | 4);
    const auto hud = open(kFirstPlanet, &battleOf(kFirstPlanet, 0));
    ASSERT_TRUE(hud);
    ASSERT_TRUE(hud->getMissionMapActive());
    MissionMap& panel = *hud->missionMap();
    EXPECT_EQ(panel.selectedBattleId(), battleOf(kFirstPlanet, 1).id);  // the first has stars: the next is chosen
    EXPECT_EQ(textOf(panel, "info$missionPlanetName"), "Cinder Reach");
    EXPECT_EQ(textOf(panel, "info$missionName"), "Cinder Reach II");
    EXPECT_EQ(textOf(panel, "info$getPlanetFuelCost"), std::to_string(planet(kFirstPlanet).getBattleFuelCost()));
    ASSERT_EQ(panel.markers().size(), planet(kFirstPlanet).m_BattleIds.size());
    EXPECT_FALSE(panel.markers()[0]->isSelected());
    EXPECT_TRUE(panel.markers()[1]->isSelected());
    EXPECT_FALSE(panel.markers()[1]->isLocked());
    EXPECT_TRUE(panel.markers()[2]->isLocked());  // the one after the next is not open yet
    loadPictures();
    savePicture("campaign-planet");

    // Tapping the first marker selects it and shows its stars.
    tap(*panel.markers()[0], "ZoomPlanetMissionMC");
    EXPECT_TRUE(panel.markers()[0]->isSelected());
    EXPECT_FALSE(panel.markers()[1]->isSelected());
    EXPECT_EQ(panel.selectedBattleId(), battleOf(kFirstPlanet, 0).id);
    EXPECT_EQ(textOf(panel, "info$missionName"), "Cinder Reach I");
    // A locked marker takes no tap.
    tap(*panel.markers()[2], "ZoomPlanetMissionMC");
    EXPECT_EQ(panel.selectedBattleId(), battleOf(kFirstPlanet, 0).id);
}

TEST_F(CampaignScreen, ARowOfSixRunesLeavesTheThirdStarsWordsUncovered) {
    // Six runes, as the later planets' battles offer, with the longest words of the third star.
    std::vector<int> runes;
    for (const Ref<CampaignPlanetTag>& each : CampaignManager::m_PlanetTags) {
        for (const int id : each->m_BattleIds) {
            for (const int rune : CampaignManager::getBattleTagById(id)->m_RuneRewards) {
                // Takes the first six different runes in planet order; a rune offered by several
                // battles counts once.
                if (std::ranges::find(runes, rune) == runes.end() && runes.size() < 6) runes.push_back(rune);
            }
        }
    }
    ASSERT_EQ(runes.size(), 6U);
    CampaignBattleTag& battle = battleOf(kFirstPlanet, 0);
    // Lends the six runes to an open battle of the first planet and keeps its own for the end of
    // the test.
    const std::vector<int> before = std::exchange(battle.m_RuneRewards, runes);
    LocalizationManager::setLanguage(LocalizationManager::kLanguageFrench);
    const auto hud = open(kFirstPlanet, &battle);
    ASSERT_TRUE(hud && hud->getMissionMapActive());
    MissionMap& panel = *hud->missionMap();
    tap(*panel.markers()[0], "ZoomPlanetMissionMC");
    ASSERT_EQ(panel.selectedBattleId(), battle.id);
    const auto space = panel.getDisplay();
    const auto words = Utils::getChildByName(space, "threeStarText");
    ASSERT_TRUE(words);
    // Words, pane and icons are all measured in the panel's space, so their edges can be compared
    // directly.
    const Rect wordsBox = words->getBounds(space);
    const Rect pane = words->parent()->getBounds(space);
    // Starts at the right edge of the words and moves to each icon's right edge in turn. If the
    // words end at 300 and the first icon spans 310 to 340, the second may not start before 340.
    double previous = wordsBox.right();
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const auto icon = panel.findChild("rune" + std::to_string(i));
        ASSERT_TRUE(icon && icon->getDisplay()->visible());
        const Rect box = icon->getDisplay()->getBounds(space);
        EXPECT_GE(box.x, previous) << "clear of the words and of the icon before it";
        EXPECT_LE(box.right(), pane.right());
        previous = box.right();
    }
    loadPictures();
    savePicture("campaign-planet-six-runes-fr");
    battle.m_RuneRewards = before;
}

TEST_F(CampaignScreen, TheBackKeyLeavesThePlanetThenTheMap) {
    // Giving a planet opens the panel straight away, so the map beneath takes no touches until the
    // first back key.
    CampaignManager::showMap(&planet(kFirstPlanet), &battleOf(kFirstPlanet, 0));
    frames(20);
    const auto hud = CampaignManager::s_CampaignHud;
    ASSERT_TRUE(hud);
    EXPECT_TRUE(hud->getMissionMapActive());
    EXPECT_FALSE(CampaignManager::s_CampaignPlanets->isEnabled());
    takeProblems();

    hud->onAndroidBackButton();
    EXPECT_FALSE(hud->getMissionMapActive());
    EXPECT_TRUE(CampaignManager::s_CampaignPlanets->isEnabled());
    hud->onAndroidBackButton();
    frames(20);
    EXPECT_FALSE(CampaignManager::s_CampaignHud);
    EXPECT_EQ(Game::gameMode(), GameMode::GAME_MODE_PLAY);
}

TEST_F(CampaignScreen, WithAShieldTheRaidAsksFirstAndADeclineStartsNoSearch) {
    // A name of two or more characters is needed, or the raid button would ask for a name before
    // the shield.
    Globals::playerName = "Keeper";
    const auto hud = openShieldedMap();
    ASSERT_TRUE(hud);
    // Declining goes first, as it leaves the shield and the map as they were for the second pass.
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        CampaignManager::s_EnteredPvp = false;
        tap(*hud, "PvPAttackButtonMC");
        const auto warning = DialogManager::getDialogByType<ConfirmationDialogRemoveShield>();
        ASSERT_TRUE(warning);
        tap(*warning, accept ? "OkButtonMC" : "CancelButtonMC");
        EXPECT_EQ(CampaignManager::s_EnteredPvp, accept) << "the opponent search starts only on yes";
        if (!accept) EXPECT_TRUE(CampaignManager::s_CampaignPlanets->isEnabled()) << "the map stays usable";
    }
    // What the opponent search that yes began leaves behind is not this test's concern.
    takeProblems();
    closeMap();
}

TEST_F(CampaignScreen, TheRaidAsksForANameOfFewerThanTwoCharactersInAnyScript) {
    // A named player is asked about the shield, so no opponent search starts here.
    const auto hud = openShieldedMap();
    ASSERT_TRUE(hud);
    struct Case {
        const char* name;
        bool askedForName;
    };
    const Case cases[] = {
        {"", true},           {"K", true},   {"\u00C9", true},        {"\u042F", true},        {"\u661F", true},
        {"\U0001F409", true}, {"Ke", false}, {"\u042F\u0440", false}, {"\u661F\u7A7A", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Globals::playerName = each.name;
        tap(*hud, "PvPAttackButtonMC");
        const auto nameDialog = DialogManager::getDialogByType<SetPlayerNameDialog>();
        const auto shieldDialog = DialogManager::getDialogByType<ConfirmationDialogRemoveShield>();
        EXPECT_EQ(static_cast<bool>(nameDialog), each.askedForName);
        EXPECT_EQ(static_cast<bool>(shieldDialog), !each.askedForName);
        if (nameDialog) nameDialog->close();
        // Declining keeps the shield, so the next valid name is asked about it again.
        if (shieldDialog) tap(*shieldDialog, "CancelButtonMC");
        frames();
    }
    closeMap();
}

TEST_F(CampaignScreen, TheRaidButtonOpensWithThePvpLevelAndLosesItsBadge) {
    // One level below the tuned 5, the button is hidden and the text in its place names the level.
    player().setLevel(kPvpLevel - 1);
    auto hud = open(kFirstPlanet);
    ASSERT_TRUE(hud);
    frames();
    auto& raid = hud->child("PvPAttackButtonMC");
    EXPECT_FALSE(raid.getDisplay()->visible());
    EXPECT_TRUE(hud->child("unlockText").getDisplay()->visible());
    EXPECT_EQ(textOf(*hud, "unlockText"), "Raids open when you reach level 5.") << "the level of the tuning";
    hud->close();
    frames();

    player().setLevel(kPvpLevel);
    // With a raid win on record the badge has to be hidden. The screen is opened anew to show the
    // changed player.
    player().increasePvpWinsCount();
    hud = open(kFirstPlanet);
    frames();
    auto& button = hud->child("PvPAttackButtonMC");
    EXPECT_TRUE(button.getDisplay()->visible());
    EXPECT_FALSE(hud->child("unlockText").getDisplay()->visible());
    const auto badge = refCast<display::DisplayObjectContainer>(button.getDisplay())->getChildByName("newObject");
    ASSERT_TRUE(badge);
    EXPECT_FALSE(badge->visible());
}

}  // namespace
}  // namespace driftkin

namespace driftkin {
namespace {

TEST(StarReward, AmountsAreAbbreviatedAndCrystalsShowTheirStrength) {
    const auto reward = [](RewardTag::Type type, int value) {
        const auto tag = make<RewardTag>();
        tag->m_Type = type;
        tag->m_Value = value;
        return tag;
    };
    // The Ref from the lambda lives until the end of the full expression, so the raw pointer stays
    // valid during the call. 1500 becomes 1.5k, while 999 is below the first step and stays as it
    // is.
    EXPECT_EQ(StarRewardImage::amountOf(reward(RewardTag::kRewardTypeGameVar, 1500).get()), "1.5k");
    EXPECT_EQ(StarRewardImage::amountOf(reward(RewardTag::kRewardTypeGameVar, 2000000).get()), "2M");
    EXPECT_EQ(StarRewardImage::amountOf(reward(RewardTag::kRewardTypeGameVar, 999).get()), "999");
    // Loot gives an empty text although its value is 3, and so does a missing tag.
    EXPECT_EQ(StarRewardImage::amountOf(reward(RewardTag::kRewardTypeLoot, 3).get()), "");
    EXPECT_EQ(StarRewardImage::amountOf(nullptr), "");
    const auto crystal = reward(RewardTag::kRewardTypeCrystal, 1);
    crystal->m_CrystalData = make<CrystalDataVO>();
    crystal->m_CrystalData->m_Attack = 12;
    crystal->m_CrystalData->m_Defense = 9;
    // A crystal shows attack and defence from its data; its own value of 1 doesn't appear.
    EXPECT_EQ(StarRewardImage::amountOf(crystal.get()), "12/9");
}

TEST_F(CampaignMap, TheTutorialEndsWithTheBossOfThePlanetThatItsLastStepAsksFor) {
    const auto last = TutorialManager::getTutorial(TutorialManager::kTutorialLAST);
    ASSERT_TRUE(last && !last->m_EndConditions.empty());
    const int planetId = last->m_EndConditions.front()->m_CampaignPlanetId;
    const std::vector<int>& battles = planet(planetId).m_BattleIds;
    ASSERT_FALSE(battles.empty());

    // Index 0 puts the player before the last step. The check after it makes sure of that, as a
    // completed tutorial could not be finished again.
    save().setTutorialIndex(0);
    ASSERT_FALSE(TutorialManager::tutorialComplete(TutorialManager::kTutorialLAST));
    for (const int id : battles) {
        // Expects true for the last id in the planet's list and false for the battles before it.
        EXPECT_EQ(TutorialManager::isFinishingTutorial(CampaignManager::getBattleTagById(id)), id == battles.back())
            << id;
    }
}

TEST_F(CampaignMap, ThePlanetListFlattensOnceEveryPictureIsIn) {
    // Inside a screen, as the list always is.
    const auto host = make<display::Sprite>();
    const Ref<display::MovieClip> symbol = display::createSymbol(PlanetMapScrollCollection::kSymbol);
    host->addChild(symbol);
    dialogLayer->addChild(host);
    // The element is built on the host, so the list is found by its symbol name as a child, the
    // way a screen finds it.
    const auto screen = make<HudElement>(*host);
    const auto list = screen->findChild<PlanetMapScrollCollection>(PlanetMapScrollCollection::kSymbol);
    ASSERT_TRUE(list);
    frames();
    ASSERT_EQ(list->entries().size(), CampaignManager::m_PlanetTags.size());
    // Stays unflattened while pictures are outstanding; loading them is what turns it on.
    EXPECT_FALSE(list->isFlattened());
    loadPictures();
    EXPECT_TRUE(list->isFlattened());

    const Ref<PlanetMapInfo> first = list->entries().front();
    const Rect& area = first->m_ClickRectangle;
    ASSERT_GT(area.width, 0);
    const Rect onStage = symbol->getBounds(nullptr);
    // The entry's area is relative to the list. With the list at 40 and an area from 10 that is
    // 100 wide, the middle is at 40 + 10 + 50 = 100 on the stage.
    const Point middle{onStage.x + area.x + area.width / 2, onStage.y + area.y + area.height / 2};
    EXPECT_EQ(list->entryAt(middle), first);
    EXPECT_EQ(list->entryAt({-5000, -5000}), nullptr);
    // The element is cleaned up while its display is still in place, then the host leaves the
    // dialog layer.
    screen->cleanup();
    host->removeFromParent();
}

}  // namespace
}  // namespace driftkin
