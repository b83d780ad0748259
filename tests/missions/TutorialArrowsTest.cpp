// Which of a tutorial step's targets the arrow points at, and where it stands.

#include "engine/display/NativeDisplay.h"
#include "game/Globals.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/dialog/Dialog.h"
#include "game/tutorials/TutorialArrow.h"
#include "game/tutorials/TutorialArrowText.h"
#include "managers/data/GlobalDataManager.h"
#include "managers/missions/EventManager.h"
#include "managers/missions/GameConditionVO.h"
#include "managers/tutorial/TutorialManager.h"
#include "managers/tutorial/TutorialTag.h"
#include "platform/display/Shape.h"
#include "support/game/RulesTest.h"

namespace driftkin {
namespace {

using TM = TutorialManager;

// Registers display objects under a tutorial step's target names and checks which one the arrow
// goes to and where it stands. SetUp() starts a step with four target entries that does not end by
// itself, so the tests can change the targets while it runs. TutorialManager puts the arrow on the
// tutorial layer, and placedArrow() drives one placement and reads the result from there. The
// dialog tests ask the manager for the arrow's target directly.
constexpr int kStep = 10;
constexpr char kText[] = "tutorial_train";
constexpr double kOffsetX = 10;
constexpr double kOffsetY = 20;

class TutorialArrows : public test::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        m_Layer = make<display::Sprite>();
        NativeDisplay::getInstance()->addLayer(m_Layer, NativeDisplay::LAYER_TUTORIAL);

        // Earlier entries first: each later one takes precedence while it resolves. None of these names has a rule.
        auto step = make<TutorialTag>();
        step->id = kStep;
        // An end that does not come keeps the step current; without an end condition it would
        // complete as soon as it started.
        step->m_EndConditions = {neverHolds()};
        step->m_Targets = {entry(TM::kTargetBuildingTab, TM::kTargetDirectionTopLeft, kOffsetX, kOffsetY),
                           entry(TM::kTargetConfirmButton, TM::kTargetDirectionTopRight),
                           entry(TM::kTargetStartBreedButton, TM::kTargetDirectionBottomCenter, 0, 0, kText),
                           entry(TM::kTargetPreBattleHidden, TM::kTargetDirectionBottomCenter)};
        auto set = make<TutorialSetTag>();
        set->m_Id = 1;
        set->m_Tutorials = {kStep};
        // The lists go in before init(), and the saved place before onGameLoadComplete(), which
        // compares that place with the set and starts the step.
        GlobalDataManager::setList<TutorialTag>("TutorialManager.s_TutorialTags", {step});
        GlobalDataManager::setList<TutorialSetTag>("TutorialManager.s_TutorialSetTags", {set});
        TM::init();
        save().setTutorialIndex(0);
        save().setTutorialId(TM::kTutorialSaveIdDefault);
        TM::onGameLoadComplete();
        ASSERT_EQ(TM::currentTutorialId(), kStep);
    }

    static Ref<GameConditionVO> neverHolds() {
        auto condition = make<GameConditionVO>();
        condition->m_Type = ConditionTypes::kConditionPlayerLevel;
        // No test here raises the player's level, so 1000 stays out of reach.
        condition->m_Count = 1000;
        return condition;
    }

    // An empty text gives the plain TutorialArrow, a text gives a TutorialArrowText. Offsets are
    // passed unscaled; the placement multiplies them by the global scale.
    static Ref<TutorialTarget> entry(const std::string& name, const std::string& direction, double offsetX = 0,
                                     double offsetY = 0, const std::string& text = {}) {
        auto made = make<TutorialTarget>();
        made->m_Target = name;
        made->m_Direction = direction;
        made->m_OffsetX = offsetX;
        made->m_OffsetY = offsetY;
        made->m_TextTag = text;
        return made;
    }

    /// A widget of that box on the overlay.
    static Ref<display::Shape> widgetAt(const Rect& box) {
        auto shape = make<display::Shape>();
        shape->graphics().beginFill(0xff0000);
        // Drawn from the shape's own origin and moved afterwards, so the expected corners can be
        // read off the box: {100, 200, 40, 30} ends at 140, 230.
        shape->graphics().drawRect(0, 0, box.width, box.height);
        shape->graphics().endFill();
        shape->setPosition(box.x, box.y);
        Globals::nativeOverlay->addChild(shape);
        return shape;
    }

    /// The arrow on show after this frame's placement.
    Ref<display::DisplayObject> placedArrow() {
        TM::update();
        Ref<display::DisplayObject> shown;
        for (int index = 0; index < m_Layer->numChildren(); ++index) {
            const auto child = m_Layer->getChildAt(index);
            // An arrow parked above the screen is still visible and counts; null means that none
            // is shown at all.
            if (child->visible()) {
                EXPECT_FALSE(shown) << "one arrow at a time";
                shown = child;
            }
        }
        return shown;
    }

    Ref<display::Sprite> m_Layer;
};

TEST_F(TutorialArrows, TheLatestEntryThatResolvesWinsAndAnEarlierOneTakesOverWhenItGoes) {
    const double scale = Globals::s_GlobalScale;
    EXPECT_FALSE(placedArrow()) << "nothing registered yet";

    const auto tab = widgetAt({100, 200, 40, 30});
    TM::addTarget(TM::kTargetBuildingTab, tab);
    Ref<display::DisplayObject> arrow = placedArrow();
    ASSERT_TRUE(refCast<TutorialArrow>(arrow));
    // Right edge 100 + 40 and bottom edge 200 + 30, plus the scaled offsets. The direction says
    // where the arrow points, so it stands at the opposite corner.
    EXPECT_DOUBLE_EQ(arrow->x(), 140 + kOffsetX * scale) << "top left: at the bottom-right corner";
    EXPECT_DOUBLE_EQ(arrow->y(), 230 + kOffsetY * scale);
    EXPECT_DOUBLE_EQ(arrow->rotation(), 120);

    const auto confirm = widgetAt({300, 100, 50, 20});
    // The confirm button comes after the tab in the step's list, so it wins while both are
    // registered. Its entry has no offsets: left edge 300, bottom edge 100 + 20.
    TM::addTarget(TM::kTargetConfirmButton, confirm);
    arrow = placedArrow();
    ASSERT_TRUE(refCast<TutorialArrow>(arrow));
    EXPECT_DOUBLE_EQ(arrow->x(), 300) << "top right: at the bottom-left corner";
    EXPECT_DOUBLE_EQ(arrow->y(), 120);
    EXPECT_DOUBLE_EQ(arrow->rotation(), -120);

    // The name is held by confirm, so a removal that passes tab must change nothing; otherwise an
    // old owner could take down its successor's target.
    TM::removeTarget(TM::kTargetConfirmButton, tab);
    EXPECT_DOUBLE_EQ(placedArrow()->x(), 300) << "another object does not remove the name";
    TM::removeTarget(TM::kTargetConfirmButton, confirm);
    arrow = placedArrow();
    EXPECT_DOUBLE_EQ(arrow->x(), 140 + kOffsetX * scale);
    EXPECT_DOUBLE_EQ(arrow->rotation(), 120);

    // Takes away the display object but not the name, so the arrow is parked instead of dropped.
    tab->parent()->removeChild(tab);
    arrow = placedArrow();
    ASSERT_TRUE(arrow) << "still registered";
    EXPECT_DOUBLE_EQ(arrow->y(), -arrow->height()) << "off the stage, it waits out of sight above the screen";
}

// Both names resolve to one object. If the later entry won here as it does between two objects,
// the arrow would stand at x 100 with a rotation of -120.
TEST_F(TutorialArrows, AnotherEntryOnTheSameObjectKeepsTheArrowAsItWas) {
    const auto tab = widgetAt({100, 200, 40, 30});
    TM::addTarget(TM::kTargetBuildingTab, tab);
    TM::addTarget(TM::kTargetConfirmButton, tab);
    const Ref<display::DisplayObject> arrow = placedArrow();
    ASSERT_TRUE(arrow);
    EXPECT_DOUBLE_EQ(arrow->rotation(), 120) << "the direction of the first entry stays";
    EXPECT_DOUBLE_EQ(arrow->x(), 140 + kOffsetX * Globals::s_GlobalScale);
}

TEST_F(TutorialArrows, ATextStandsInABoxAboveItsTargetAndAHiddenMarkerPutsTheArrowOutOfSight) {
    const auto button = widgetAt({400, 500, 60, 40});
    TM::addTarget(TM::kTargetBuildingTab, widgetAt({100, 200, 40, 30}));
    TM::addTarget(TM::kTargetStartBreedButton, button);
    Ref<display::DisplayObject> arrow = placedArrow();
    const auto text = refCast<TutorialArrowText>(arrow);
    ASSERT_TRUE(text) << "an entry with a text";
    // 400 + 60 / 2 across, with the top edge at 500.
    EXPECT_DOUBLE_EQ(arrow->x(), 430) << "bottom center: the middle of the top edge";
    EXPECT_DOUBLE_EQ(arrow->y(), 500);
    EXPECT_DOUBLE_EQ(arrow->scaleX(), Globals::s_GlobalScale);
    const auto box = text->getChildAt(0);
    // Measured in the text's own coordinates, so the global scale on the arrow does not enter
    // these numbers.
    const Rect bounds = text->boxBounds(text);
    EXPECT_DOUBLE_EQ(bounds.height, TutorialArrowText::kMinHeight) << "a short text keeps the least height";
    EXPECT_DOUBLE_EQ(box->y(), -TutorialArrowText::kMinHeight - TutorialArrowText::kOffsetCenterY);
    EXPECT_DOUBLE_EQ(box->x(), -bounds.width / 2 - 1);

    // The marker needs no object: its name, last in the step's list, outranks the breed button and
    // sends the arrow out of sight.
    TM::addTarget(TM::kTargetPreBattleHidden);
    arrow = placedArrow();
    ASSERT_TRUE(arrow) << "the text box stays, out of sight";
    EXPECT_DOUBLE_EQ(arrow->y(), -arrow->height());
    EXPECT_LE(arrow->getBounds(Globals::nativeOverlay).bottom(), 0);

    // With no object given there is nothing to compare, and the name is removed.
    TM::removeTarget(TM::kTargetPreBattleHidden);
    TM::removeTarget(TM::kTargetStartBreedButton);
    arrow = placedArrow();
    EXPECT_TRUE(refCast<TutorialArrow>(arrow)) << "the plain arrow again";
    EXPECT_DOUBLE_EQ(arrow->rotation(), 120);
}

// Both questions register under the confirm button's name and no other entry has a target, so the
// box comes from a question or not at all.
TEST_F(TutorialArrows, AQuestionThatClosesLeavesTheButtonsOfAnotherOneToTheArrow) {
    const auto ask = [] {
        return HudCreationManager::confirmationDialogSimple([](DialogResult) {},
                                                            {.title = "Sell it?", .info = "This cannot be undone."});
    };
    const Ref<Dialog> first = ask();
    const Ref<Dialog> second = ask();
    const auto acceptOf = [](Dialog& dialog) { return dialog.child("OkButtonMC").getDisplay(); };
    // Both register their accept button under one name; the newer one holds it.
    first->close();
    frames();
    ASSERT_FALSE(second->isClosed());
    const Ref<display::DisplayObject> accept = acceptOf(*second);
    ASSERT_TRUE(accept->stage()) << "the second question is on show";
    const auto box = TM::arrowTargetBox();
    ASSERT_TRUE(box) << "the question that is left keeps its accept button as the arrow's target";
    EXPECT_EQ(*box, accept->getBounds(Globals::nativeOverlay));

    second->close();
    frames();
    EXPECT_FALSE(TM::arrowTargetBox()) << "and takes it away when it closes";
}

// Precedence alone does not decide: an entry whose object lies behind a dialog is passed over. The
// tab, the question and the notice are stacked and then uncovered again from the front.
TEST_F(TutorialArrows, TheArrowNeverPointsAtWhatADialogInFrontCovers) {
    const auto hud = make<display::Sprite>();
    NativeDisplay::getInstance()->addLayer(hud, NativeDisplay::LAYER_HUD);
    // Puts the HUD at the back, so that a dialog lies in front of the tab.
    NativeDisplay::getInstance()->moveLayerToBack(NativeDisplay::LAYER_HUD);
    const auto tab = widgetAt({100, 200, 40, 30});
    hud->addChild(tab);
    TM::addTarget(TM::kTargetBuildingTab, tab);
    ASSERT_EQ(TM::arrowTargetDisplay(), tab);

    const Ref<Dialog> question = HudCreationManager::confirmationDialogSimple(
        [](DialogResult) {}, {.title = "Sell it?", .info = "This cannot be undone."});
    frames();
    const Ref<display::DisplayObject> accept = question->child("OkButtonMC").getDisplay();
    EXPECT_EQ(TM::arrowTargetDisplay(), accept) << "the question's own button";
    // The question is still open but its name is gone, so the tab is the one registered target
    // left, and it is covered.
    TM::removeTarget(TM::kTargetConfirmButton);
    EXPECT_FALSE(TM::arrowTargetBox()) << "the tab lies under the question";

    TM::addTarget(TM::kTargetConfirmButton, accept);
    const Ref<Dialog> notice = HudCreationManager::infoDialog("Note", "Read this first.");
    frames();
    EXPECT_FALSE(TM::arrowTargetBox()) << "a notice in front covers the question's buttons";
    notice->close();
    frames();
    EXPECT_EQ(TM::arrowTargetDisplay(), accept) << "and gives them back when it goes";
    question->close();
    frames();
    EXPECT_EQ(TM::arrowTargetDisplay(), tab);
}

TEST_F(TutorialArrows, TheArrowGoesWhenTheStepEnds) {
    TM::addTarget(TM::kTargetBuildingTab, widgetAt({100, 200, 40, 30}));
    ASSERT_TRUE(placedArrow());
    TM::completeTutorial();
    // Read without another update(): completing the step must itself clear the layer.
    EXPECT_EQ(m_Layer->numChildren(), 0);
    // The tab is still registered, but a target without a running step must not bring the arrow
    // back.
    TM::checkArrowDisplay();
    EXPECT_EQ(m_Layer->numChildren(), 0) << "no step runs";
}

}  // namespace
}  // namespace driftkin
