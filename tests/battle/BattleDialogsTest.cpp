// The dialogs before and after a campaign battle, on the packed content and a real game screen.

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/tags/RewardTag.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/EndBattleItemsVO.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/common/HudImage.h"
#include "game/hud/creators/Creators.h"
#include "game/hud/dialog/battle/EndBattleDialog.h"
#include "game/hud/dialog/battle/PartySetupCollection.h"
#include "game/hud/dialog/beasts/breeding/DealWithBattleEggDialog.h"
#include "game/hud/dialog/beasts/breeding/NewBattleEggDialog.h"
#include "game/hud/dialog/beasts/crystals/NewCrystalDialog.h"
#include "game/hud/dialog/campaign/PvePreBattleDialog.h"
#include "game/screen/Game.h"
#include "game/tracked/CrystalDataVO.h"
#include "managers/DialogManager.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/EggDataVO.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/data/LocalizationManager.h"
#include "managers/tutorial/GameplayTipVO.h"
#include "managers/tutorial/TipsManager.h"
#include "platform/codec/Image.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Unicode.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextField.h"
#include "platform/scene/Stage.h"
#include "support/game/BattleScreenTest.h"
#include "support/game/TextChecks.h"

namespace driftkin {
namespace {

/// A place in the tutorial set past all of it.
constexpr int kEveryTutorial = 10000;
/// Any seed, to compare what the chances of the rules give with and without a redraw in between.
constexpr std::uint64_t kSeed = 7;
/// What a defeat shows of the medals: the figure, the medal, the word and the panel behind them.
constexpr const char* kDefeatMedalPanel[] = {"medalsLost", "medalsSymbolLost", "medalsTextLost", "medalsBgFail"};

class BattleDialogs : public test::BattleScreenTest {
protected:
    static CampaignBattleTag& bossBattle() {
        for (const int id : planet().m_BattleIds) {
            if (CampaignManager::getBattleTagById(id)->m_IsBossBattle) return *CampaignManager::getBattleTagById(id);
        }
        throw std::runtime_error("the first planet has no boss");
    }
    /// Past the tutorial battles, so that every button may be used.
    static void pastTheTutorialBattles() {
        for (int i = 0; i < 3; ++i) player().setCampaignProgress(planet(), campaignBattle(i), Battle::kStarVictory);
        save().setTutorialIndex(kEveryTutorial);
    }
    static Ref<display::DisplayObject> part(HudElement& dialog, const std::string& name) {
        return dialog.getDisplayAsContainer()->getChildByName(name);
    }

    /// The shown buttons of the end dialog's row stand side by side, apart, and centred on the stage together.
    void expectShownButtonsCentred(HudElement& dialog, std::size_t count) {
        std::vector<Rect> shown;
        for (const char* name : {"TryAgainDialogButtonMC", "ExitBattleButtonMC", "DoneButtonMC"}) {
            const auto button = dialog.findChild<ButtonElement>(name);
            if (button && button->getDisplay()->visible()) shown.push_back(button->getDisplay()->getBounds(stage));
        }
        ASSERT_EQ(shown.size(), count);
        std::ranges::sort(shown, {}, &Rect::x);
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_GT(shown[i].x, shown[i - 1].right()) << "buttons " << i - 1 << " and " << i << " overlap";
        EXPECT_NEAR((shown.front().x + shown.back().right()) / 2, stage->stageWidth() / 2.0, 1);
    }

    void TearDown() override {
        for (const std::string& path : m_Cached) ClipAssetManager::removeFromCache(path);
        BattleScreenTest::TearDown();
    }

    /// Puts a picture where the loader would bring that file from.
    void providePicture(const std::string& path) {
        static const Bytes picture = encodePng(Image::filled(16, 16, 0xFFFF8000));
        ClipAssetManager::insertIntoCache(path, picture);
        m_Cached.push_back(path);
    }

    /// Runs frames, and the picture loader with them, until the pictures have arrived, as in the game.
    void loadPictures() {
        for (int i = 0; i < 30; ++i) {
            do {
                RunLoop::turn();
            } while (RunLoop::busy());
            AssetManager::update(kFrameMs);
            ClipAssetManager::update(kFrameMs);
            frames();
        }
    }
    /// Whether the picture of that binding inside the widget shows something.
    static bool showsPicture(HudElement& widget, const std::string& binding) {
        const auto image = widget.findChild<HudImage>(binding);
        return image && image->getDisplayAsContainer()->numChildren() > 0;
    }

    Ref<PvePreBattleDialog> openPreBattle(CampaignBattleTag& tag) {
        auto dialog = openDialog<PvePreBattleDialog>(planet(), tag);
        frames();
        return dialog;
    }

    void runToEnd() {
        Battle& running = *game->m_Battle;
        for (int frame = 0; frame < kMaxFrames && !running.isFinished(); ++frame) {
            // The beasts' models arrive through the asset loader before the fight begins.
            AssetManager::update(kFrameMs);
            running.update();
            Clock::advance(kFrameMs);
        }
        ASSERT_TRUE(running.isFinished());
    }

    /// Fights the battle to its end with the party that is set.
    Battle& fight(CampaignBattleTag& tag) {
        game->createMonstersWithBattleTagBeforeBattle(tag);
        EXPECT_TRUE(player().payBattleCosts(planet().getBattleFuelCost()));
        EXPECT_TRUE(game->startBattleWithBattleTag(planet(), tag));
        // The beasts fight on their own.
        game->setBattleStyle(1);
        Game::forceSetGameMode(GAME_MODE_BATTLE);
        runToEnd();
        return *game->m_Battle;
    }

    /// Fights the plain battle after the tutorials with a strong party, and rates its stars as the game screen does
    /// at the end of a battle.
    Battle& winThePlainBattle() {
        partyOf(6, 25);
        pastTheTutorialBattles();
        Battle& fought = fight(campaignBattle(2));
        EXPECT_TRUE(fought.isVictory());
        fought.calculateStarRating();
        return fought;
    }

    /// Fights the same battle with one weak beast, which loses it.
    Battle& loseThePlainBattle() {
        partyOf(1, 1);
        pastTheTutorialBattles();
        Battle& fought = fight(campaignBattle(2));
        EXPECT_FALSE(fought.isVictory());
        return fought;
    }

    /// The end of the battle with rewards of the test's own, answering into `answers`.
    Ref<EndBattleDialog> openEnd(Battle& fought, EndBattleItemsVO& items, CampaignBattleTag& tag) {
        const auto dialog = refCast<EndBattleDialog>(
            HudCreationManager::endBattleDialog([this](DialogResult result) { answers.push_back(result); }, fought,
                                                items, &planet(), fought.isVictory() ? &tag : nullptr));
        return dialog;
    }

    /// The end of a raid, which has no planet, with `medals` won or lost.
    Ref<EndBattleDialog> openRaidEnd(Battle& fought, int medals) {
        const auto items = make<EndBattleItemsVO>();
        items->m_IsPvpBattle = true;
        items->m_MedalsDifference = medals;
        return refCast<EndBattleDialog>(HudCreationManager::endBattleDialog(
            [this](DialogResult result) { answers.push_back(result); }, fought, *items));
    }

    static Ref<RewardTag> lunar(int value, int star = -1) {
        const auto reward = make<RewardTag>();
        reward->m_Type = RewardTag::kRewardTypeGameVar;
        reward->m_GameVar = Player::GAME_VAR_CURRENCY;
        reward->m_Value = value;
        reward->m_StarReward = star;
        return reward;
    }

    /// A raid's Done and Exit stand side by side, neither over the other, centred under its medal panel.
    void expectButtonsCentredUnder(EndBattleDialog& dialog, const char* panelName) {
        const Rect done = dialog.child<ButtonElement>("DoneButtonMC").getDisplay()->getBounds(nullptr);
        const Rect exit = dialog.child<ButtonElement>("ExitBattleButtonMC").getDisplay()->getBounds(nullptr);
        const Rect panel = part(dialog, panelName)->getBounds(nullptr);
        EXPECT_LE(exit.x + exit.width, done.x) << "Exit stands left of Done";
        EXPECT_NEAR((exit.x + done.x + done.width) / 2, panel.center().x, 2);
        EXPECT_NEAR(exit.y, done.y, 1);
    }

    std::vector<DialogResult> answers;
    std::vector<std::string> m_Cached;
};

// ---- Before the battle ----

TEST_F(BattleDialogs, EveryStarRewardHasAPictureAnEggAsWellAsFuelAndStargems) {
    partyOf(1, 5);
    // The egg is drawn from its item's file; fuel and stargems from their symbols.
    const Ref<RewardTag> egg = campaignBattle(0).m_FirstStarReward;
    ASSERT_EQ(egg->m_Type, RewardTag::kRewardTypeEgg);
    const std::string eggPicture = egg->getIconPath();
    EXPECT_THAT(eggPicture, testing::StartsWith("art/icons/egg_"));
    providePicture(eggPicture);
    const auto dialog = openPreBattle(campaignBattle(0));
    loadPictures();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(showsPicture(dialog->child("reward" + std::to_string(i)), "reward")) << "an empty reward box";
    }
    dialog->close();
}

TEST_F(BattleDialogs, ShowingTheStarRewardsTakesNothingFromTheChancesOfTheRules) {
    partyOf(1, 5);
    // Which of the eggs alike stands for an egg reward, in its picture and in its words, is only a look. Were it drawn
    // from the rules' stream, each redraw of the dialog would change the battle and the breeding that follow it.
    const auto dialog = openPreBattle(campaignBattle(0));
    Random::seed(kSeed);
    const double unchanged = Random::next();
    Random::seed(kSeed);
    loadPictures();
    for (int i = 0; i < 3; ++i) {
        HudElement& box = dialog->child("reward" + std::to_string(i));
        box.child<HudImage>("reward").updateDisplay();
        box.child<HudText>("reward$describeWithFigures").updateDisplay();
    }
    frames();
    EXPECT_EQ(Random::next(), unchanged);
    dialog->close();
}

TEST_F(BattleDialogs, EarnedStarsGreyTheirRewardsAndTiltTheirMarkers) {
    partyOf(4, 5);
    player().setCampaignProgress(planet(), campaignBattle(1), Battle::kStarVictory | 4);
    const auto dialog = openPreBattle(campaignBattle(1));
    const bool earned[] = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const std::string index = std::to_string(i);
        const auto reward = part(*dialog, "reward" + index);
        const auto claimed = part(*dialog, "claimed" + index);
        const auto star = refCast<display::MovieClip>(part(*dialog, "star" + index));
        ASSERT_TRUE(reward && claimed && star);
        EXPECT_EQ(claimed->visible(), earned[i]);
        EXPECT_EQ(!reward->filters().empty(), earned[i]);
        EXPECT_EQ(star->currentLabel(), earned[i] ? "star" : "none");
        if (earned[i]) {
            EXPECT_DOUBLE_EQ(claimed->rotation(), PvePreBattleDialog::kClaimedRotation);
            EXPECT_EQ(reward->filters().back(), display::Filter(PvePreBattleDialog::s_DesaturateFilter));
        }
    }
    EXPECT_EQ(textOf(*dialog, "info$battleCount"), campaignBattle(1).getLocName());
    loadPictures();
    savePicture("pre-battle");
    dialog->close();
}

/// The boxes of the dialog's shown buttons on the stage.
void shownButtonBoxes(const HudElement& element, std::vector<std::pair<std::string, Rect>>& boxes) {
    for (const Ref<HudElement>& child : element.childElements()) {
        const Ref<display::DisplayObject> display = child->getDisplay();
        if (!display || !display->stage() || !test::shown(*display)) continue;
        if (refCast<ButtonElement>(child)) boxes.emplace_back(display->name(), display->getBounds(nullptr));
        shownButtonBoxes(*child, boxes);
    }
}

bool within(const display::DisplayObject& object, const display::DisplayObject& holder) {
    for (const display::DisplayObject* at = &object; at; at = at->parent().get()) {
        if (at == &holder) return true;
    }
    return false;
}

/// What the tilted markers of the open pre-battle dialog hide: words of the dialog, the rewards' own among them, and
/// buttons, which would be drawn over them. The whole box that a tilted marker takes counts, not only its ink, so that
/// nothing near its corners is hidden either.
std::vector<std::string> claimedMarkerFaults(HudElement& dialog, const display::Stage& stage) {
    std::vector<std::string> faults;
    std::vector<std::pair<std::string, Rect>> buttons;
    shownButtonBoxes(dialog, buttons);
    const Rect screen{0, 0, static_cast<double>(stage.stageWidth()), static_cast<double>(stage.stageHeight())};
    for (int i = 0; i < 3; ++i) {
        const auto marker = dialog.getDisplayAsContainer()->getChildByName("claimed" + std::to_string(i));
        if (!marker || !marker->visible()) {
            faults.push_back(fmt::format("marker {} is not shown", i));
            continue;
        }
        const Rect box = marker->getBounds(nullptr);
        if (!screen.containsRect(box)) faults.push_back(fmt::format("marker {} reaches off the screen", i));
        test::visitTexts(*dialog.getDisplay(), [&](const display::TextField& field) {
            if (field.text().empty() || !test::shown(field) || within(field, *marker)) return;
            if (box.intersects(test::drawnWordsOf(field)))
                faults.push_back(fmt::format("marker {} over \"{}\" ({})", i, field.text(), test::placeOf(field)));
        });
        for (const auto& [name, button] : buttons) {
            if (box.intersects(button)) faults.push_back(fmt::format("marker {} under the button {}", i, name));
        }
    }
    return faults;
}

// A refought battle's tilted "claimed" markers leave every word and button of the dialog in sight, in each language
// and window size, whatever the rewards of the battle.
TEST_F(BattleDialogs, TheClaimedMarkersOfARefoughtBattleCoverNoWordsAndNoButton) {
    partyOf(6, 10);
    pastTheTutorialBattles();
    for (const auto [width, height] : {std::pair{1024, 768}, std::pair{1280, 720}}) {
        useStage(width, height);
        for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax;
             ++language) {
            LocalizationManager::setLanguage(language);
            for (const Ref<CampaignPlanetTag>& each : CampaignManager::m_PlanetTags) {
                for (const int id : each->m_BattleIds) {
                    CampaignBattleTag& tag = *CampaignManager::getBattleTagById(id);
                    player().setCampaignProgress(*each, tag, Battle::kStarVictory | 2 | 4);
                    const auto dialog = openDialog<PvePreBattleDialog>(*each, tag);
                    frames(3);
                    EXPECT_THAT(claimedMarkerFaults(*dialog, *stage), testing::IsEmpty())
                        << width << "x" << height << " language " << language << ", " << tag.getLocName();
                    if (id == planet().m_BattleIds.front())
                        savePicture(fmt::format("pre-battle-refought-{}x{}-{}", width, height, language));
                    dialog->close();
                    frames();
                }
            }
        }
    }
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
}

TEST_F(BattleDialogs, ABattleNeverFoughtShowsNoMarkerAndTheEnemyParty) {
    // The second battle's enemies are drawn against the party.
    partyOf(1, 1);
    const auto dialog = openPreBattle(campaignBattle(1));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(part(*dialog, "claimed" + std::to_string(i))->visible());
    const auto defenders = dialog->findChild<PartySetupCollection>("defenders");
    ASSERT_TRUE(defenders);
    EXPECT_EQ(defenders->side(), PartySetupCollection::kSideDefender);
    EXPECT_GT(defenders->partyPower(), 0);
    int enemyPower = 0;
    for (const auto& monster : game->m_PveBattleMonsters) enemyPower += monster ? monster->power() : 0;
    EXPECT_EQ(defenders->partyPower(), enemyPower);
    EXPECT_FALSE(part(*dialog, "npcDialog")->visible());
    EXPECT_TRUE(part(*dialog, "elementChart")->visible());
    dialog->close();
}

TEST_F(BattleDialogs, ABossBattleShowsTheBossInsteadOfAPartyAndAChart) {
    providePicture(bossBattle().getIconPath());
    const auto dialog = openPreBattle(bossBattle());
    EXPECT_FALSE(part(*dialog, "defenders"));
    EXPECT_FALSE(dialog->findChild<PartySetupCollection>("defenders"));
    EXPECT_FALSE(part(*dialog, "elementChart")->visible());
    EXPECT_TRUE(part(*dialog, "npcDialog")->visible());
    EXPECT_EQ(textOf(*dialog, "battleTag$m_NpcName"), bossBattle().m_NpcName);
    loadPictures();
    EXPECT_TRUE(showsPicture(*dialog, "info$npcPortrait"));
    savePicture("pre-battle-boss");
    dialog->close();
}

TEST_F(BattleDialogs, ThePartiesSlideInFromTheirEdgesFrontColumnFirst) {
    partyOf(6, 5);
    const auto dialog = openPreBattle(campaignBattle(1));
    const auto attackers = dialog->findChild<PartySetupCollection>("attackers");
    ASSERT_TRUE(attackers);
    EXPECT_TRUE(attackers->isExecutingAnimation());
    const auto slot = [&](int index) {
        return attackers->getDisplayAsContainer()->getChildByName("party" + std::to_string(index));
    };
    std::vector<double> resting;
    frames(PartySetupCollection::kSlotCount * PartySetupCollection::kAnimationFrameCount + 2);
    for (int i = 0; i < PartySetupCollection::kSlotCount; ++i) resting.push_back(slot(i)->x());
    attackers->setupAndExecuteAnimationIn();
    // The front column moves first: after one portrait's time slot 3 stands in place, slot 0 still off screen.
    frames(PartySetupCollection::kAnimationFrameCount);
    EXPECT_DOUBLE_EQ(slot(3)->x(), resting[3]);
    EXPECT_LT(slot(0)->x(), resting[0]);
    frames(PartySetupCollection::kAnimationFrameCount * 5);
    EXPECT_FALSE(attackers->isExecutingAnimation());
    for (int i = 0; i < PartySetupCollection::kSlotCount; ++i) EXPECT_DOUBLE_EQ(slot(i)->x(), resting[i]);
    EXPECT_EQ(attackers->partyPower(), [] {
        int sum = 0;
        for (const auto& pet : player().createPartyAsPets()) sum += pet ? pet->power() : 0;
        return sum;
    }());
    dialog->close();
}

TEST_F(BattleDialogs, TheStyleButtonIsLockedEarlyAndSkipsTotalControlWhileItIsLocked) {
    {
        const auto dialog = openPreBattle(campaignBattle(1));
        EXPECT_FALSE(dialog->child<ButtonElement>("autoButton").m_ButtonEnabled);
        dialog->close();
    }
    pastTheTutorialBattles();
    player().setBattleStyle(1);
    const auto dialog = openPreBattle(campaignBattle(1));
    ASSERT_TRUE(dialog->child<ButtonElement>("autoButton").m_ButtonEnabled);
    tap(*dialog, "autoButton");
    EXPECT_EQ(player().getBattleStyle(), 0);
    tap(*dialog, "autoButton");
    EXPECT_EQ(player().getBattleStyle(), 1);
    dialog->close();
}

TEST_F(BattleDialogs, StartPaysTheFuelOnceAndStartsTheBattleWithThePlayersStyle) {
    partyOf(6, 25);
    pastTheTutorialBattles();
    const int before = fuel();
    const auto dialog = openPreBattle(campaignBattle(2));
    tap(*dialog, "battleButton");
    frames(30);
    EXPECT_EQ(fuel(), before - planet().getBattleFuelCost());
    EXPECT_TRUE(game->m_Battle);
    EXPECT_TRUE(dialog->isClosed());
    takeProblems();  // the battle screen's own symbols
}

TEST_F(BattleDialogs, StartWithoutFuelOffersFuelAndStaysOpen) {
    pastTheTutorialBattles();
    player().setGameVar(Player::GAME_VAR_FUEL, 0);
    const auto dialog = openPreBattle(campaignBattle(2));
    tap(*dialog, "battleButton");
    frames(30);
    EXPECT_FALSE(game->m_Battle);
    EXPECT_EQ(fuel(), 0);
    EXPECT_FALSE(dialog->isClosed());
    DialogManager::closeAll();
}

// ---- After the battle ----

/// The words that a reward box shows.
std::string wordsIn(const display::DisplayObject& box) {
    std::string words;
    const auto container = dynamic_cast<const display::DisplayObjectContainer*>(&box);
    for (int child = 0; container && child < container->numChildren(); ++child) {
        const Ref<display::DisplayObject> part = container->getChildAt(child);
        if (const auto text = refCast<display::TextField>(part)) words += text->text();
        words += wordsIn(*part);
    }
    return words;
}

TEST_F(BattleDialogs, AVictoryLightsItsStarsInTurnAndCountsUpToTheTotals) {
    CampaignBattleTag& tag = campaignBattle(2);
    Battle& fought = winThePlainBattle();
    ASSERT_TRUE(fought.isVictory());
    ASSERT_NE(fought.getStarRating() & Battle::kStarVictory, 0U);
    const auto items = make<EndBattleItemsVO>();
    items->m_XpGained = 77;
    // A lunar reward of the battle counts into the total; the first star's does not, and waits for its star.
    items->m_Rewards = {lunar(100), lunar(500, 0)};
    const auto dialog = openEnd(fought, *items, tag);
    ASSERT_TRUE(dialog);
    frames();
    EXPECT_EQ(dialog->animationState(), EndBattleDialog::kShowSpecificStars);
    EXPECT_FALSE(dialog->child("reward1").getObject<RewardTag>(HudValueNames::kValueReward));
    EXPECT_TRUE(part(*dialog, "reward0")->visible());
    EXPECT_FALSE(part(*dialog, "reward1")->visible()) << "an empty slot shows no empty frame";
    // The slots in use stand centred in the dialog, whatever their number.
    const auto middleOfRewards = [&](int used) {
        const Rect first = part(*dialog, "reward0")->getBounds(stage);
        const Rect last = part(*dialog, "reward" + std::to_string(used - 1))->getBounds(stage);
        return (first.x + last.right()) / 2;
    };
    const double middle = stage->stageWidth() / 2.0;
    EXPECT_NEAR(middleOfRewards(1), middle, 1);
    const auto win = refCast<display::MovieClip>(part(*dialog, "winStar"));
    ASSERT_TRUE(win);
    frames(10);
    EXPECT_EQ(win->currentFrame(), 1) << "nothing lights before the 12th frame";
    frames(1);
    EXPECT_EQ(win->currentFrame(), 2);
    EXPECT_EQ(dialog->child("reward1").getObject<RewardTag>(HudValueNames::kValueReward), items->m_Rewards[1])
        << "the star's reward shows as its star lights";
    EXPECT_TRUE(part(*dialog, "reward1")->visible());
    EXPECT_THAT(wordsIn(*part(*dialog, "reward1")), testing::HasSubstr("500"))
        << "the box that the star brings shows its reward in the frame that it appears, never empty";
    EXPECT_FALSE(part(*dialog, "reward2")->visible());
    EXPECT_NEAR(middleOfRewards(2), middle, 1);
    frames(22);
    EXPECT_EQ(dialog->animationState(), EndBattleDialog::kShowValuesIncreasing);
    frames(18);
    EXPECT_EQ(dialog->animationState(), EndBattleDialog::kFinishedAnimations);
    EXPECT_EQ(textOf(*dialog, "xpGained"), "77");
    EXPECT_EQ(textOf(*dialog, "lunarThatGotJacked"), Utils::numberWithCommas(fought.getLunarJacked(2) + 100));
    const auto lunarStar = refCast<display::MovieClip>(part(*dialog, "lunarStar"));
    EXPECT_EQ(lunarStar->currentFrame(), (fought.getStarRating() & Battle::kStarAllLunar) ? 2 : 1);
    savePicture("end-battle-victory");
    tap(*dialog, "DoneButtonMC");
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeTrue));
    takeProblems();  // the battle screen's own symbols
}

// A crystal's short description is its two figures and its element; in a box of its own each figure says what it is.
TEST_F(BattleDialogs, ACrystalWonSaysWhichOfItsFiguresIsTheAttackAndWhichTheDefense) {
    CampaignBattleTag& tag = campaignBattle(2);
    Battle& fought = winThePlainBattle();
    const auto crystal = make<CrystalDataVO>();
    crystal->setElementId(ElementManager::nameToId("snow"));
    crystal->setAttack(3);
    crystal->setDefense(4);
    const auto reward = make<RewardTag>();
    reward->m_Type = RewardTag::kRewardTypeCrystal;
    reward->m_CrystalData = crystal;
    ASSERT_EQ(reward->describeReward(), "3 / 4 Snow");
    const auto items = make<EndBattleItemsVO>();
    items->m_Rewards = {reward};
    const auto dialog = openEnd(fought, *items, tag);
    frames();
    const Ref<display::DisplayObject> box = part(*dialog, "reward0");
    const std::string words = wordsIn(*box);
    savePicture("end-battle-crystal");
    EXPECT_THAT(words, testing::HasSubstr(LocalizationManager::msg("snow")));
    EXPECT_THAT(words, testing::HasSubstr(LocalizationManager::msg("stat_attack") + " 3"));
    EXPECT_THAT(words, testing::HasSubstr(LocalizationManager::msg("stat_defense") + " 4"));
    // The three lines stand inside the box, clear of its ink edge (3 pixels thick) by 2 pixels more.
    const auto lines = refCast<display::TextField>(Utils::getChildByName(box, "reward$describeWithFigures"));
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->numLines(), 3) << lines->text();
    constexpr double kEdge = 3 + 2;
    const Rect frame = box->getBounds(stage);
    const Rect drawn = test::drawnWordsOf(*lines);
    EXPECT_GE(drawn.y, frame.y + kEdge) << "the first line on the box's top edge";
    EXPECT_LE(drawn.bottom(), frame.bottom() - kEdge) << "the last line on the box's bottom edge";
    dialog->close();
    takeProblems();  // the battle screen's own symbols
}

TEST_F(BattleDialogs, TheResultsTakeOverAnAnnouncedEggAndCrystalAndDoneOffersTheEggFirstAndThenTheCrystal) {
    CampaignBattleTag& tag = campaignBattle(2);
    Battle& fought = winThePlainBattle();
    ASSERT_TRUE(fought.isVictory());
    // The battle's loot announced an egg and a crystal before the results came up.
    const auto egg = player().addEggToBattleEggQueue(MonsterManager::tagsArray.at(0)->id);
    HudCreationManager::newBattleEggDialog(*egg, "wild battle victory", {});
    auto crystal = make<CrystalDataVO>();
    crystal->setElementId(ElementManager::nameToId("flame"));
    crystal->setAttack(12);
    crystal->setDefense(9);
    const auto queuedCrystal = player().addCrystalToBattleQueue(*crystal);
    HudCreationManager::newCrystalDialog(*queuedCrystal);
    frames();
    ASSERT_TRUE(DialogManager::getDialogByType<NewBattleEggDialog>());
    ASSERT_TRUE(DialogManager::getDialogByType<NewCrystalDialog>());

    const auto items = make<EndBattleItemsVO>();
    const auto dialog = openEnd(fought, *items, tag);
    frames();
    EXPECT_FALSE(DialogManager::getDialogByType<NewBattleEggDialog>()) << "the egg's dialog gives way to the results";
    EXPECT_FALSE(DialogManager::getDialogByType<NewCrystalDialog>()) << "and so does the crystal's";
    EXPECT_TRUE(DialogManager::isActive(*dialog));
    EXPECT_EQ(player().getFirstEggData(), egg) << "the egg waits in the cargo";

    // Done offers the egg first; closing its question keeps it in the cargo and goes on from the results, whose
    // crystal stays queued too.
    tap(*dialog, "DoneButtonMC");
    auto eggChoice = DialogManager::getDialogByType<DealWithBattleEggDialog>();
    ASSERT_TRUE(eggChoice);
    eggChoice->close();
    frames();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeTrue));
    EXPECT_EQ(player().getFirstEggData(), egg);
    EXPECT_TRUE(player().isCrystalInQueue(*queuedCrystal));

    // With no egg in the cargo, Done shows the crystal that the results took over.
    answers.clear();
    player().removeEggFromBattleEggQueue(*egg);
    HudCreationManager::newCrystalDialog(*queuedCrystal);
    const auto again = openEnd(fought, *items, tag);
    frames();
    tap(*again, "DoneButtonMC");
    const auto crystalAgain = DialogManager::getDialogByType<NewCrystalDialog>();
    ASSERT_TRUE(crystalAgain);
    EXPECT_EQ(crystalAgain->getCrystal(), queuedCrystal);
    EXPECT_FALSE(again->isClosed());
    // Left in the cargo, the crystal sends the player home from the battle.
    tap(*crystalAgain, NewCrystalDialog::kCargoButton);
    EXPECT_TRUE(again->isClosed());
    EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeExit));
    EXPECT_TRUE(player().isCrystalInQueue(*queuedCrystal));
    takeProblems();  // the battle screen's own symbols
}

// Try again offers a waiting egg first as well; closing its question keeps the egg in the cargo and fights again.
TEST_F(BattleDialogs, TryAgainPastAnEggWhoseQuestionIsClosedFightsAgainWithTheEggInTheCargo) {
    CampaignBattleTag& tag = campaignBattle(2);
    Battle& fought = winThePlainBattle();
    const auto egg = player().addEggToBattleEggQueue(MonsterManager::tagsArray.at(0)->id);
    ASSERT_TRUE(player().canPayFuel(planet().getBattleFuelCost()));
    const auto items = make<EndBattleItemsVO>();
    const auto dialog = openEnd(fought, *items, tag);
    frames();
    tap(*dialog, "TryAgainDialogButtonMC");
    const auto eggChoice = DialogManager::getDialogByType<DealWithBattleEggDialog>();
    ASSERT_TRUE(eggChoice) << "Try again asks what becomes of the egg";
    tap(*eggChoice, DealWithBattleEggDialog::kCloseButton);
    frames();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeFalse)) << "the battle is fought again";
    EXPECT_EQ(player().getFirstEggData(), egg);
    takeProblems();  // the battle screen's own symbols
}

TEST_F(BattleDialogs, TheTipIsPickedOnceForTheDialogAndOnlyItCountsAsSeen) {
    Battle& fought = loseThePlainBattle();
    CampaignBattleTag& tag = campaignBattle(2);
    // The battle reported none of the four advices' conditions, so each of them may be offered.
    const auto items = make<EndBattleItemsVO>();
    items->m_ConditionalTipFlag = 0;
    const auto dialog = openEnd(fought, *items, tag);
    frames();
    const std::string tip = textOf(*dialog, "info$getBattleTip");
    EXPECT_EQ(tip, LocalizationManager::msg("conditionaltip_execute_strong_element_attack"));
    for (int redraw = 0; redraw < 3; ++redraw) {
        dialog->updateDisplay();
        frames();
        EXPECT_EQ(textOf(*dialog, "info$getBattleTip"), tip);
    }
    // The next advice has not been used up by the redraws.
    EXPECT_FALSE(player().hasSeenAdvanceTip(2));
    dialog->close();
    takeProblems();  // the battle screen's own symbols
}

TEST_F(BattleDialogs, AWinWithoutTheHigherLevelsGivesTheLevelAdviceInWordsThatHoldAfterAWin) {
    // The advice follows what the battle reported, whether won or lost; a win at equal levels reports no higher level.
    Battle& fought = winThePlainBattle();
    CampaignBattleTag& tag = campaignBattle(2);
    ASSERT_FALSE(player().hasSeenAdvanceTip(1));  // used up here: the element advice comes first
    const auto items = make<EndBattleItemsVO>();
    items->m_ConditionalTipFlag = 0;
    const auto dialog = openEnd(fought, *items, tag);
    frames();
    const std::string tip = textOf(*dialog, "info$getBattleTip");
    EXPECT_EQ(tip, LocalizationManager::msg("conditionaltip_higher_level_beasts"));
    // It says what the report's bit says, and nothing a won battle at equal levels would belie.
    EXPECT_THAT(tip, testing::HasSubstr("none of your beasts was above the level"));
    EXPECT_THAT(tip, testing::Not(testing::HasSubstr("were of a higher level")));
    dialog->close();
    takeProblems();  // the battle screen's own symbols
}

TEST_F(BattleDialogs, ADefeatShowsTheLunarAtOnceAndNoExperienceAndTryAgainRetries) {
    Battle& fought = loseThePlainBattle();
    CampaignBattleTag& tag = campaignBattle(2);
    const auto items = make<EndBattleItemsVO>();
    const auto dialog = openEnd(fought, *items, tag);
    ASSERT_TRUE(dialog);
    frames();
    EXPECT_EQ(dialog->animationState(), -1);
    EXPECT_EQ(textOf(*dialog, "xpGained"), "0");
    EXPECT_EQ(textOf(*dialog, "lunarThatGotJacked"), Utils::numberWithCommas(fought.getLunarJacked(2)));
    for (const char* medals : kDefeatMedalPanel)
        EXPECT_FALSE(part(*dialog, medals)->visible()) << medals << ": a campaign battle has no medals";
    EXPECT_TRUE(dialog->child<ButtonElement>("TryAgainDialogButtonMC").getDisplay()->visible());
    expectShownButtonsCentred(*dialog, 3);
    savePicture("end-battle-defeat");
    tap(*dialog, "TryAgainDialogButtonMC");
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_THAT(answers, testing::ElementsAre(kReturnTypeFalse));
    takeProblems();  // the battle screen's own symbols
}

// Whichever tip of a battle's results is drawn, in whichever language, it reads whole in its place on the panel.
TEST_F(BattleDialogs, EveryTipOfTheResultsFitsThePanelInEveryLanguage) {
    Battle& fought = loseThePlainBattle();
    CampaignBattleTag& tag = campaignBattle(2);
    std::vector<std::string> keys;
    for (Ref<GameplayTipVO> tip;
         (tip = TipsManager::getTipByCategoryAndIndex(TipsManager::kCategoryCombat, static_cast<int>(keys.size())));) {
        keys.push_back(tip->name);
    }
    ASSERT_FALSE(keys.empty());
    for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax; ++language) {
        LocalizationManager::setLanguage(language);
        const auto items = make<EndBattleItemsVO>();
        const auto dialog = openEnd(fought, *items, tag);
        frames();
        auto& tip = dialog->child<HudText>("info$getBattleTip");
        for (const std::string& key : keys) {
            tip.setText(LocalizationManager::msg(key));
            frames();
            std::vector<std::string> faults = test::textFaults(*Globals::nativeStage);
            for (std::string& fault : test::smallTexts(*Globals::nativeStage)) faults.push_back(std::move(fault));
            EXPECT_THAT(faults, testing::IsEmpty()) << key << " in " << language;
        }
        dialog->close();
        frames();
    }
    LocalizationManager::setLanguage(LocalizationManager::kLanguageEnglish);
    takeProblems();  // the battle screen's own symbols
}

// A lost raid shows the medals that it cost, with the medal and the word that say what the figure counts.
TEST_F(BattleDialogs, ALostRaidShowsTheMedalsThatItCostAsMedals) {
    const auto dialog = openRaidEnd(loseThePlainBattle(), -12);
    ASSERT_TRUE(dialog);
    frames();
    for (const char* medals : kDefeatMedalPanel) EXPECT_TRUE(part(*dialog, medals)->visible()) << medals;
    EXPECT_EQ(textOf(*dialog, "medalsLost"), "-12");
    const auto word = refCast<display::TextField>(part(*dialog, "medalsTextLost"));
    ASSERT_TRUE(word);
    EXPECT_EQ(word->text(), "medals");
    expectShownButtonsCentred(*dialog, 2);
    expectButtonsCentredUnder(*dialog, "medalsBgFail");
    savePicture("end-battle-raid-defeat");
    dialog->close();
    takeProblems();  // the battle screen's own symbols
}

// The results of a raid draw their tip from the tips of a campaign battle's results, so none of those may send the
// player to what only the campaign has, such as a planet's panel.
TEST_F(BattleDialogs, NoTipOfABattlesResultsPointsAtWhatOnlyTheCampaignHas) {
    int tips = 0;
    for (Ref<GameplayTipVO> tip; (tip = TipsManager::getTipByCategoryAndIndex(TipsManager::kCategoryCombat, tips));
         ++tips) {
        EXPECT_THAT(unicode::toLower(tip->tipText), testing::Not(testing::HasSubstr("planet"))) << tip->name;
    }
    EXPECT_GT(tips, 0);
}

// The advice to fill the party follows what the battle reported: after a battle that reported its party efficient
// (six beasts, or no room left), no tip that the results draw tells the player to fill it.
TEST_F(BattleDialogs, AFullPartysResultsNeverAdviseAFullParty) {
    Battle& fought = winThePlainBattle();
    CampaignBattleTag& tag = campaignBattle(2);
    const std::set<std::string> partyAdvice = {LocalizationManager::msg("tip_combat_party"),
                                               LocalizationManager::msg("conditionaltip_party_efficient")};
    std::set<std::string> drawn;
    // Each results panel draws its tip at random among the battle tips; forty draws see each of them.
    for (int battle = 0; battle < 40; ++battle) {
        const auto items = make<EndBattleItemsVO>();
        items->m_ConditionalTipFlag = BattleReportStats::kExecuteStrongElementAttack |
                                      BattleReportStats::kHigherLevelBeasts | BattleReportStats::kPartyEfficient |
                                      BattleReportStats::kBeastAssignedTarget;
        const auto dialog = openEnd(fought, *items, tag);
        frames();
        drawn.insert(textOf(*dialog, "info$getBattleTip"));
        dialog->close();
        frames();
    }
    EXPECT_GT(drawn.size(), 1U) << "the tips are drawn from several";
    for (const std::string& tip : drawn) EXPECT_FALSE(partyAdvice.contains(tip)) << tip;
    takeProblems();  // the battle screen's own symbols
}

// A won raid shows the medals that it won above the stars, with its two buttons centred under them.
TEST_F(BattleDialogs, AWonRaidShowsTheMedalsThatItWon) {
    const auto dialog = openRaidEnd(winThePlainBattle(), 12);
    ASSERT_TRUE(dialog);
    frames();
    for (const char* medals : {"medalsWon", "medalsPlus", "medalsSymbol", "medalsText", "medalsBg"})
        EXPECT_TRUE(part(*dialog, medals)->visible()) << medals;
    EXPECT_EQ(textOf(*dialog, "medalsWon"), "12");
    EXPECT_FALSE(dialog->child<ButtonElement>("TryAgainDialogButtonMC").getDisplay()->visible());
    expectShownButtonsCentred(*dialog, 2);
    expectButtonsCentredUnder(*dialog, "medalsBg");
    savePicture("end-battle-raid-victory");
    dialog->close();
    takeProblems();  // the battle screen's own symbols
}

}  // namespace
}  // namespace driftkin
