// The battle on screen: where the grid lies, what is drawn for each beast, the aids of the touch input, and a
// picture of a campaign battle on the packed content.

#include "engine/display/GpuUtils.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/objects/Pet.h"
#include "engine/tags/LootTag.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/BattleItem.h"
#include "game/battle/PlayerBattle.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleTreasure.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/battle/view/BattleAttackLine.h"
#include "game/battle/view/BattleCharge.h"
#include "game/battle/view/BattleElementWheel.h"
#include "game/battle/view/BattleMonsterHud.h"
#include "game/battle/view/BattleViewInput.h"
#include "game/battle/view/ViewEntity.h"
#include "game/hud/homeworld/LunarAnimation.h"
#include "game/screen/Game.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/battle/ElementVO.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/campaign/CampaignPlanetTag.h"
#include "managers/loot/LootManager.h"
#include "managers/sound/SoundManager.h"
#include "managers/sound/SoundRecords.h"
#include "platform/codec/Image.h"
#include "platform/core/Clock.h"
#include "platform/core/RunLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/io/Files.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "platform/scene/TextField.h"
#include "support/game/BattleScreenTest.h"
#include "support/game/BattleTables.h"

namespace driftkin {
namespace {

class BattleViewTest : public test::BattleScreenTest {
protected:
    /// The third battle of the first planet, past the tutorial battles, with a party of that many beasts.
    void startBattle(int beasts, int level) {
        for (int slot = 0; slot < beasts; ++slot) player().setPartySlot(slot, addPet(level)->getIndex());
        Player::player->setCampaignProgress(planet(), *battleTag(0), Battle::kStarVictory);
        CampaignBattleTag& tag = *battleTag(2);
        game->createMonstersWithBattleTagBeforeBattle(tag);
        ASSERT_TRUE(player().payBattleCosts(planet().getBattleFuelCost()));
        ASSERT_TRUE(game->startBattleWithBattleTag(planet(), tag));
        Game::forceSetGameMode(GAME_MODE_BATTLE);
        battle = refCast<PlayerBattle>(game->m_Battle);
        ASSERT_TRUE(battle);
        view = refCast<BattleViewInput>(battle->getChildAt(0));
        ASSERT_TRUE(view);
    }

    static CampaignBattleTag* battleTag(int index) {
        return CampaignManager::getBattleTagById(planet().m_BattleIds.at(index)).get();
    }

    /// One frame of game mode 22.
    void frame() {
        AssetManager::update(kFrameMs);
        ModelManager::update(kFrameMs);
        battle->update();
        Clock::advance(kFrameMs);
    }

    void runUntil(const std::function<bool()>& done) {
        for (int step = 0; step < kMaxFrames && !done(); ++step) frame();
        ASSERT_TRUE(done());
    }

    /// Writes NAME.png of the battle into the folder named by DRIFTKIN_PICTURES, if that is set.
    void savePicture(const std::string& name) const {
        const char* folder = std::getenv("DRIFTKIN_PICTURES");
        if (!folder) return;
        const auto pixels = GpuUtils::toBitmapData(Ref<scene::DisplayObject>(battle),
                                                   Rect{0, 0, Globals::s_UIStageWidth, Globals::s_UIStageHeight});
        Files::write(fmt::format("{}/{}.png", folder, name), encodePng(pixels->image()));
    }

    Ref<PlayerBattle> battle;
    Ref<BattleViewInput> view;
};

// ---- Geometry ----

TEST_F(BattleViewTest, TheGridLiesInTwoMirroredHalvesWithBoxesAroundEachSlot) {
    startBattle(1, 5);
    const double width = Globals::s_UIStageWidth;
    struct Case {
        double x, y;
        int side, position;
    };
    const Point player0 = BattleView::getScreenPosition(1, 0);
    const Point enemyFront = BattleView::getScreenPosition(2, 3);
    EXPECT_DOUBLE_EQ(player0.x, 0.1 * width);
    EXPECT_DOUBLE_EQ(BattleView::getScreenPosition(1, 5).x, 0.3 * width);
    EXPECT_DOUBLE_EQ(enemyFront.x, 0.7 * width);
    EXPECT_DOUBLE_EQ(BattleView::getScreenPosition(2, 2).y, 100 + 2 * 0.31 * 768);
    const Case cases[] = {
        {player0.x, player0.y, 1, 0},
        {player0.x + 99, player0.y + 114, 1, 0},
        // The column pitch is narrower than a box, so the next column begins first.
        {player0.x + 104, player0.y, 1, 3},
        // The gap between the boxes of two rows, which are 238.08 apart.
        {player0.x, player0.y + 116, 1, -1},
        {player0.x, player0.y + 124, 1, 1},
        // Right of the front column, left of the middle: no third column.
        {width / 2 - 1, player0.y, 1, -1},
        // The middle line belongs to the enemy.
        {width / 2, player0.y, 2, -1},
        {enemyFront.x, enemyFront.y, 2, 3},
        {BattleView::getScreenPosition(2, 2).x, BattleView::getScreenPosition(2, 2).y, 2, 2},
        {player0.x, player0.y - 120, 1, -1},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(BattleView::getSideAtScreenPosition(test.x, test.y), test.side) << test.x << ", " << test.y;
        EXPECT_EQ(BattleView::getPositionAtScreenPosition(test.x, test.y), test.position) << test.x << ", " << test.y;
    }
}

// ---- Drawing ----

TEST_F(BattleViewTest, EveryBeastGetsAFigureAndFightersLeanAndShakeUntilTheSurvivorsDance) {
    startBattle(6, 25);
    BattleEntity* first = view->getEntityAtScreenPosition(BattleView::kSidePlayerX, BattleView::kSidePlayerY);
    ASSERT_TRUE(first);
    const Ref<ViewEntity> figure = view->getEntityGraphic(*first);
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->scaleX(), 1);
    // The enemy faces left.
    for (int position = 0; position < 6; ++position) {
        BattleEntity* enemy = battle->getEntity(Battle::kSideEnemy, position).get();
        if (enemy) EXPECT_EQ(view->getEntityGraphic(*enemy)->scaleX(), -1);
    }

    game->setBattleStyle(Player::kBattleStyleAuto);
    runUntil([&] { return battle->isStarted(); });
    // A beast draws back before it attacks.
    runUntil([&] { return figure->m_CurrentOffsetX < -1; });
    savePicture("battleview-fight");
    runUntil([&] { return battle->isFinished(); });
    EXPECT_TRUE(battle->isVictory());
    savePicture("battleview-end");
}

TEST_F(BattleViewTest, TheSoundsThatTheBattlePlaysAreRequestedWithItsArtBeforeItStarts) {
    startBattle(6, 25);
    std::vector<std::string> names(BattleView::kSounds.begin(), BattleView::kSounds.end());
    names.insert(names.end(), {BattleMonster::kBattleMonsterRevive, Battle::kVictorySound, Battle::kDefeatSound});
    std::set<int> ids;
    for (const std::string& name : names) ids.insert(SoundManager::getSoundId(name));
    for (const int side : {Battle::kSidePlayer, Battle::kSideEnemy}) {
        for (int position = 0; position < 6; ++position) {
            if (const Ref<BattleMonster> beast = battle->getMonster(side, position))
                ids.insert(ElementManager::getElement(beast->getElementId())->m_AttackSoundId);
        }
    }
    ASSERT_GE(ids.size(), names.size() + 1) << "and at least one element's attack";
    ASSERT_FALSE(battle->isStarted());
    // A record holds its sound from the request on; a sound first asked for by a play would be read in the fight.
    for (const int id : ids) {
        const Ref<SoundObjVO> record = SoundManager::getSoundObjById(id);
        ASSERT_TRUE(record) << id;
        EXPECT_TRUE(record->sound) << record->m_SoundTagVO->m_Name;
    }
}

TEST_F(BattleViewTest, ABlowTakesTheArtOfAnEarlierBlowInsteadOfBuildingItsOwn) {
    startBattle(6, 25);
    game->setBattleStyle(Player::kBattleStyleAuto);
    runUntil([&] { return battle->isStarted(); });
    // Each is held, so that no later one can take the address of one that went.
    std::vector<Ref<scene::DisplayObject>> held;
    std::set<const scene::DisplayObject*> charges;
    std::set<const scene::DisplayObject*> art;
    const auto hold = [&](std::set<const scene::DisplayObject*>& into, const Ref<scene::DisplayObject>& object) {
        if (into.insert(object.get()).second) held.push_back(object);
    };
    const std::function<void(const Ref<scene::DisplayObject>&)> look = [&](const Ref<scene::DisplayObject>& object) {
        const auto container = refCast<scene::Container>(object);
        if (!container) return;
        const bool charge = refCast<BattleCharge>(object) != nullptr;
        if (charge) hold(charges, object);
        for (int index = 0; index < container->numChildren(); ++index) {
            if (charge) {
                hold(art, container->getChildAt(index));
            } else {
                look(container->getChildAt(index));
            }
        }
    };
    runUntil([&] {
        look(view);
        return battle->isFinished();
    });
    ASSERT_GE(charges.size(), 4U);
    // Each blow shows a shaft and a tip; only the blows in flight at once need their own.
    EXPECT_LT(art.size(), 2 * charges.size()) << charges.size() << " blows, " << art.size() << " pieces of art";
}

TEST_F(BattleViewTest, ABeastsBarShowsItsElementAndFillsAsItsAttackCharges) {
    startBattle(1, 5);
    const Ref<BattleMonster> beast = battle->getMonster(Battle::kSidePlayer, 0);
    ASSERT_TRUE(beast);
    const int index = BattleMonsterHud::elementIndex(beast->getElementId());
    EXPECT_EQ(BattleMonsterHud::kElementIndexes[index], ElementManager::idToName(beast->getElementId()));
    EXPECT_EQ(BattleMonsterHud::elementIndex(-12345), BattleMonsterHud::kElementCount - 1) << "mystery";

    const auto hud = make<BattleMonsterHud>(*beast);
    // Badge fill: the sixth child is none; find it by its texture coordinates after an update.
    beast->setAttackTime(beast->getSpeed());
    hud->updateBar(0);
    const auto fill = refCast<scene::Image>(hud->getChildAt(3));
    ASSERT_TRUE(fill);
    EXPECT_DOUBLE_EQ(fill->scaleY(), 0) << "empty right after an attack";
    hud->updateBar(beast->getSpeed() / 2);
    EXPECT_NEAR(fill->scaleY(), 0.5, 0.05);
    EXPECT_NEAR(fill->getTexCoords(0).y, 0.5, 0.05);
    hud->updateBar(beast->getSpeed());
    EXPECT_DOUBLE_EQ(fill->scaleY(), 1);
    const auto health = refCast<scene::Quad>(hud->getChildAt(1));
    ASSERT_TRUE(health);
    EXPECT_DOUBLE_EQ(health->scaleX(), 1);
    beast->adjustHealth(-beast->getMaxHealth() / 2.0);
    hud->updateBar(0);
    EXPECT_NEAR(health->scaleX(), 0.5, 0.01);
    hud->dispose();
}

TEST_F(BattleViewTest, EveryHitOnAChestBurstsItsLunarFromTheChest) {
    startBattle(6, 25);
    game->setBattleStyle(Player::kBattleStyleAuto);
    const std::function<int(const scene::DisplayObject&)> bursts = [&](const scene::DisplayObject& node) {
        int count = dynamic_cast<const LunarAnimation*>(&node) ? 1 : 0;
        if (const auto* container = dynamic_cast<const scene::Container*>(&node)) {
            for (int i = 0; i < container->numChildren(); ++i) count += bursts(*container->getChildAt(i));
        }
        return count;
    };
    runUntil([&] { return bursts(*view) > 0; });
    savePicture("battle-chest-burst");
}

TEST_F(BattleViewTest, AChestsPictureStandsOnItsSlotSoThatADropOnThePictureReachesIt) {
    // Pictures of the chest's size, where the loader finds its files.
    const Bytes chestPicture = encodePng(Image::filled(220, 170, 0xFFFF8000));
    std::vector<std::string> files;
    for (int life = BattleGrid::kMaxChestHits; life > 0; --life) {
        files.push_back(BattleTreasure::getFilenameAtLife(life, BattleGrid::kMaxChestHits));
        ClipAssetManager::insertIntoCache(files.back(), chestPicture);
    }
    startBattle(1, 5);
    // Frames that also bring in the pictures, as the game's do.
    const auto until = [&](const std::function<bool()>& done) {
        for (int step = 0; step < kMaxFrames && !done(); ++step) {
            while (RunLoop::busy()) RunLoop::turn();
            ClipAssetManager::update(kFrameMs);
            frame();
        }
        ASSERT_TRUE(done());
    };
    until([&] { return battle->isStarted(); });
    // The chest of a row opens once the beasts of that row are down.
    for (int position = 0; position < 6; ++position) {
        if (const Ref<BattleMonster> beast = battle->getMonster(Battle::kSideEnemy, position)) {
            beast->adjustHealth(-beast->getMaxHealth());
        }
    }
    BattleEntity* chest = nullptr;
    until([&] {
        for (int row = 0; row < 3 && !chest; ++row) {
            const Ref<BattleEntity> entity = battle->getEntity(Battle::kSideEnemy, row);
            if (entity && entity->asTreasure() && entity->isActive()) chest = entity.get();
        }
        return chest != nullptr;
    });
    const Ref<ViewEntity> picture = view->getEntityGraphic(*chest);
    ASSERT_TRUE(picture);
    const Rect shown = picture->getBounds(Globals::stage.get());
    ASSERT_GT(shown.width, 0) << "the chest's picture has arrived";
    const Point slot = BattleView::getScreenPosition(Battle::kSideEnemy, chest->getPosition());
    EXPECT_NEAR(shown.center().x, slot.x, shown.width / 4) << "centred on its slot";
    EXPECT_EQ(view->getEntityAtScreenPosition(shown.center().x, shown.center().y), chest)
        << "the middle of the picture, at (" << shown.center().x << ", " << shown.center().y << ")";
    for (const std::string& file : files) ClipAssetManager::removeFromCache(file);
}

// ---- Touch input ----

TEST_F(BattleViewTest, ABeastDraggedOntoAnEnemyAttacksItAndATapSendsTheBeastsWithoutOrders) {
    startBattle(3, 5);
    runUntil([&] { return battle->isStarted(); });
    const auto touch = [&](scene::TouchPhase phase, Point point, int id = 1) {
        scene::TouchEvent event({scene::Touch{.id = id, .phase = phase, .position = point}});
        Globals::stage->dispatchEvent(event);
    };
    const Ref<BattleMonster> dragged = battle->getMonster(Battle::kSidePlayer, 0);
    ASSERT_TRUE(dragged);
    Ref<BattleEntity> enemy;
    for (int position = 0; position < 6 && !enemy; ++position) enemy = battle->getMonster(Battle::kSideEnemy, position);
    ASSERT_TRUE(enemy);
    const Point from = BattleView::getScreenPosition(1, dragged->getPosition());
    const Point to = BattleView::getScreenPosition(2, enemy->getPosition());

    touch(scene::TouchPhase::kBegan, from);
    EXPECT_TRUE(view->isDragging());
    touch(scene::TouchPhase::kMoved, {(from.x + to.x) / 2, from.y});
    EXPECT_TRUE(view->getEntityGraphic(*dragged)->m_MouseTarget) << "it leans away from the finger";
    touch(scene::TouchPhase::kMoved, to);
    touch(scene::TouchPhase::kEnded, to);
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouching());
    EXPECT_EQ(dragged->getTarget(), enemy->asTarget());
    EXPECT_TRUE(view->getLine(*dragged)->visible()) << "a stem points at the target";
    EXPECT_FALSE(view->getEntityGraphic(*dragged)->m_MouseTarget);

    // A tap on the enemy sends the others, who have no orders yet.
    Battle::s_AllowClickTarget = true;
    touch(scene::TouchPhase::kBegan, to, 2);
    touch(scene::TouchPhase::kEnded, to, 2);
    for (int position = 0; position < 6; ++position) {
        const Ref<BattleMonster> beast = battle->getMonster(Battle::kSidePlayer, position);
        if (beast && beast->isActive()) EXPECT_EQ(beast->getTarget(), enemy->asTarget()) << position;
    }
}

TEST_F(BattleViewTest, TwoFingersLiftedTogetherBothEndWhatTheyHeld) {
    startBattle(3, 5);
    runUntil([&] { return battle->isStarted(); });
    Battle::s_AllowClickTarget = true;
    const Ref<BattleMonster> dragged = battle->getMonster(Battle::kSidePlayer, 0);
    Ref<BattleEntity> enemy;
    for (int position = 0; position < 6 && !enemy; ++position) enemy = battle->getMonster(Battle::kSideEnemy, position);
    ASSERT_TRUE(dragged && enemy);
    const Point from = BattleView::getScreenPosition(1, dragged->getPosition());
    const Point to = BattleView::getScreenPosition(2, enemy->getPosition());
    const auto send = [](std::vector<scene::Touch> touches) {
        scene::TouchEvent event(std::move(touches));
        Globals::stage->dispatchEvent(event);
    };
    send({{.id = 1, .phase = scene::TouchPhase::kBegan, .position = from}});
    send({{.id = 2, .phase = scene::TouchPhase::kBegan, .position = to}});
    send({{.id = 1, .phase = scene::TouchPhase::kMoved, .position = to}});
    ASSERT_TRUE(view->isDragging());
    send({{.id = 1, .phase = scene::TouchPhase::kEnded, .position = to},
          {.id = 2, .phase = scene::TouchPhase::kEnded, .position = to}});
    EXPECT_FALSE(view->isDragging());
    EXPECT_FALSE(view->isTouching());
    EXPECT_EQ(dragged->getTarget(), enemy->asTarget());
    // The tap on the enemy sent the beasts without orders there too.
    for (int position = 1; position < 6; ++position) {
        const Ref<BattleMonster> beast = battle->getMonster(Battle::kSidePlayer, position);
        if (beast && beast->isActive()) EXPECT_EQ(beast->getTarget(), enemy->asTarget()) << position;
    }
}

TEST_F(BattleViewTest, AnItemDraggedFromTheStripOntoABeastIsUsedAndLeavesTheStrip) {
    const int skill = 103;  // a boost of speed, which suits any beast of the player's
    const auto item = make<BattleItem>(test::addItem(skill, 10), 0);
    // Adding the test's item reads the loot tables again, which looks up their already translated texts once more.
    takeProblems();
    startBattle(3, 5);
    battle->addBattleItem(*item);
    runUntil([&] { return battle->isStarted(); });
    const Point icon = view->getScreenPositionForItemIndex(0);
    EXPECT_EQ(view->getItemAtScreenPosition(icon.x, icon.y), item.get()) << "its tap cell lies under its icon";
    EXPECT_EQ(view->getItemAtScreenPosition(icon.x + BattleView::kItemSpacingX, icon.y), nullptr);

    const Ref<BattleMonster> beast = battle->getMonster(Battle::kSidePlayer, 0);
    const Point to = BattleView::getScreenPosition(1, beast->getPosition());
    const auto touch = [](scene::TouchPhase phase, Point point) {
        scene::TouchEvent event({scene::Touch{.id = 1, .phase = phase, .position = point}});
        Globals::stage->dispatchEvent(event);
    };
    touch(scene::TouchPhase::kBegan, icon);
    EXPECT_TRUE(view->isDragging());
    touch(scene::TouchPhase::kMoved, to);
    touch(scene::TouchPhase::kEnded, to);
    EXPECT_FALSE(view->isDragging());
    EXPECT_EQ(view->getItemAtScreenPosition(icon.x, icon.y), nullptr) << "the used item has left the strip";
}

// A used item starts the cooldown of its kind: the other item of that kind shows its counter on the middle of its slot,
// and the counter goes with it when the strip closes up after another item is used.
TEST_F(BattleViewTest, ACooldownCounterStaysOnItsItemWhenTheStripClosesUp) {
    const int skill = 103;  // a boost of speed, which suits any beast of the player's
    // Only an item with a picture gets an icon, and only an icon gets a counter: the test's take a game item's.
    const auto pictured = [] {
        const int id = test::addItem(skill, 10);
        const auto art = std::ranges::find_if(LootManager::lootTags, [](const Ref<LootTag>& tag) {
            return !tag->battleUpgradeInfo.empty() && !tag->getFilename().empty();
        });
        if (art == LootManager::lootTags.end()) throw std::runtime_error("no battle item has a picture");
        LootManager::getTagById(id)->filenames = (*art)->filenames;
        return id;
    };
    const int sharedKind = pictured();
    const auto used = make<BattleItem>(sharedKind, 0);
    const auto waiting = make<BattleItem>(sharedKind, 0);
    const auto other = make<BattleItem>(pictured(), 0);
    takeProblems();
    startBattle(3, 5);
    for (const auto& item : {used, waiting, other}) battle->addBattleItem(*item);
    runUntil([&] { return battle->isStarted(); });
    const auto useOn = [&](const BattleItem& item, int beast) {
        const Point from = view->getScreenPositionFromItem(item);
        const Point to =
            BattleView::getScreenPosition(1, battle->getMonster(Battle::kSidePlayer, beast)->getPosition());
        for (const auto& [phase, point] : {std::pair{scene::TouchPhase::kBegan, from},
                                           {scene::TouchPhase::kMoved, to},
                                           {scene::TouchPhase::kEnded, to}}) {
            scene::TouchEvent event({scene::Touch{.id = 1, .phase = phase, .position = point}});
            Globals::stage->dispatchEvent(event);
        }
    };
    // The counter's distance from the middle of the waiting item's slot, or -1 when there is no counter. The counters
    // stand in the layer of the items' icons.
    const Ref<Model> icon = view->getItemGraphic(*waiting);
    ASSERT_TRUE(icon && icon->parent());
    const auto counterOffSlot = [&] {
        const Ref<scene::Container> strip = icon->parent();
        for (int index = 0; index < strip->numChildren(); ++index) {
            if (const auto counter = refCast<scene::TextField>(strip->getChildAt(index))) {
                const Point off =
                    counter->getBounds(Globals::stage.get()).center() - view->getScreenPositionFromItem(*waiting);
                return std::hypot(off.x, off.y);
            }
        }
        return -1.0;
    };

    useOn(*used, 0);
    ASSERT_GE(counterOffSlot(), 0) << "the item of the same kind shows its cooldown";
    EXPECT_NEAR(counterOffSlot(), 0, 1) << "the counter stands on the item of the same kind";
    useOn(*other, 1);
    const Point slot = view->getScreenPositionForItemIndex(0);
    ASSERT_EQ(view->getItemAtScreenPosition(slot.x, slot.y), waiting.get()) << "the waiting item is alone in the strip";
    EXPECT_NEAR(counterOffSlot(), 0, 1) << "the counter moved with its item";
}

// ---- Aids ----

TEST_F(BattleViewTest, TheElementChartLightsTheFirstSelectionAndItsNeighbours) {
    const auto wheel = make<BattleElementWheel>();
    const auto alphaOf = [&](const char* element) {
        // The images keep the order flora, terra, lightning, aquatic, flame, snow above the background.
        const std::vector<std::string> order = {"flora", "terra", "lightning", "aquatic", "flame", "snow"};
        const auto at = std::ranges::find(order, element) - order.begin();
        return wheel->getChildAt(static_cast<int>(at) + 1)->alpha();
    };
    // Read the alphas before any selection moves an image to the top.
    EXPECT_EQ(alphaOf("flame"), 1);
    wheel->addSelection(ElementManager::nameToId("flame"));
    EXPECT_EQ(wheel->selectedElement(), BattleElementWheel::kFlameElement);
    const auto top = wheel->getChildAt(wheel->numChildren() - 1);
    EXPECT_TRUE(top->filter()) << "the selected element glows on top";
    double adjacent = 0;
    double others = 0;
    for (int index = 1; index < wheel->numChildren(); ++index) {
        const double alpha = wheel->getChildAt(index)->alpha();
        if (alpha == BattleElementWheel::kAdjacentAlpha) ++adjacent;
        if (alpha == BattleElementWheel::kNonselectedAlpha) ++others;
    }
    EXPECT_EQ(adjacent, 2);
    EXPECT_EQ(others, 3);
    // A second element before the selection is cleared changes nothing.
    wheel->addSelection(ElementManager::nameToId("terra"));
    EXPECT_EQ(wheel->getChildAt(wheel->numChildren() - 1), top);
    EXPECT_TRUE(top->filter());
    wheel->removeSelections();
    for (int index = 1; index < wheel->numChildren(); ++index) {
        EXPECT_EQ(wheel->getChildAt(index)->alpha(), 1);
        EXPECT_FALSE(wheel->getChildAt(index)->filter());
    }
    wheel->addSelection(-777);
    EXPECT_EQ(wheel->getChildAt(1)->alpha(), 1) << "an unknown element leaves the chart alone";
    wheel->cleanup();
}

TEST_F(BattleViewTest, AnAimLineNeverShrinksBelowItsShortestShaft) {
    BattleAttackLine::init();
    const auto line = make<BattleAttackLine>();
    const auto tipX = [&] { return line->getChildAt(1)->x(); };
    line->setWidth(130);
    const double shortest = tipX();
    line->setWidth(0);
    EXPECT_DOUBLE_EQ(tipX(), shortest);
    line->setWidth(400);
    EXPECT_DOUBLE_EQ(tipX(), shortest + (400 - 200 - BattleAttackLine::s_MinLineLength));
    line->dispose();
    BattleAttackLine::destroy();
}

}  // namespace
}  // namespace driftkin
