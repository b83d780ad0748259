/*
 * Checks the display tree: order and parentage, size and bounds, the events of joining and leaving
 * the stage, the frame event, and how the stage finds what the pointer is on. Events are logged by
 * record() as "type:name", and takeLog() empties the log, so each check sees only what came since
 * the one before. Positions in the nested cases are relative to the parent, and the expected
 * numbers follow from adding and scaling them up to the stage.
 */
#include "display/DisplayFixture.h"

namespace driftkin::display {
namespace {

using testing::ElementsAre;
using Tree = DisplayTest;
using Pointer = DisplayTest;

TEST_F(Tree, UnnamedObjectsHaveDistinctNames) {
    EXPECT_NE(make<Sprite>()->name(), make<Sprite>()->name());
}

TEST_F(Tree, ReportsArrivalAndDeparture) {
    const auto outer = make<Sprite>();
    outer->setName("outer");
    const auto inner = addBox(*outer, "inner", {0, 0, 5, 5});
    // The stage hears of the object that was itself added or removed, here "outer", as the event
    // bubbles up. "inner" listens on itself for the stage events, which reach it although only its
    // parent moved.
    record(*stage, {Event::ADDED, Event::REMOVED});
    record(*inner, {Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE});
    // Asks for the removal again while it is under way. The events must still come once each.
    outer->addEventListener(Event::REMOVED, [&] { outer->removeFromParent(); });

    stage->addChild(outer);
    EXPECT_THAT(takeLog(), ElementsAre("added:outer", "addedToStage:inner"));
    stage->removeChild(outer);
    EXPECT_THAT(takeLog(), ElementsAre("removed:outer", "removedFromStage:inner"));
    EXPECT_EQ(stage->numChildren(), 0);

    stage->addChild(inner);
    stage->removeChildren();
    EXPECT_THAT(takeLog(), ElementsAre("added:inner", "addedToStage:inner", "removed:inner", "removedFromStage:inner"));
}

TEST_F(Tree, KeepsOrderAndRefusesNonsense) {
    const auto a = addBox(*stage, "a", {});
    const auto b = addBox(*stage, "b", {});
    // Adding a child that is already there moves it to the end: a, b becomes b, a.
    stage->addChild(stage->children().front());
    EXPECT_THAT(stage->children(), ElementsAre(b, a));
    // A new parent takes the child from its old one.
    a->addChild(b);
    EXPECT_THAT(stage->children(), ElementsAre(a));

    // "b" is now inside "a", so this would close a circle.
    EXPECT_THROW(b->addChild(a), std::invalid_argument);
    EXPECT_THROW(stage->removeChild(b), std::invalid_argument);
    EXPECT_THROW(stage->getChildAt(1), std::out_of_range);
    // With one child left, index 2 lies beyond even the place after the last.
    EXPECT_THROW(stage->addChildAt(b, 2), std::out_of_range);
}

TEST_F(Tree, SizeGoesThroughScale) {
    const auto box = addBox(*stage, "box", {10, 10, 40, 20});
    // A width of 0 makes the scale 0, and the next width must still be able to undo it. The scale
    // is therefore reckoned from the unscaled size: 20 / 40 = 0.5 and 60 / 20 = 3.
    box->setWidth(0);
    box->setHeight(60);
    box->setWidth(20);
    EXPECT_EQ(box->scaleX(), 0.5);
    EXPECT_EQ(box->scaleY(), 3);
    // 450 degrees is one full turn and 90. After a quarter turn the height of 60 lies along x and
    // becomes the width, up to rounding.
    box->setRotation(450);
    EXPECT_EQ(box->rotation(), 90);
    EXPECT_NEAR(box->width(), 60, 1e-9);

    const auto empty = make<Sprite>();
    // Without content there is no size to scale, and a position that is not a number is ignored,
    // so the matrix stays the identity.
    empty->setWidth(50);
    empty->setX(kNaN);
    EXPECT_EQ(empty->matrix(), Matrix{});
}

TEST_F(Tree, BoundsTakeInHiddenChildrenAndLines) {
    const auto parent = addBox(*stage, "parent", {100, 50, 10, 10});
    parent->setScale(2);
    const auto child = addBox(*parent, "child", {20, 0, 10, 10});
    child->setVisible(false);
    // The hidden child begins at 100 + 20 * 2 = 140 and is 20 wide, which takes the parent's
    // bounds from 100 to 160.
    EXPECT_EQ(parent->getBounds(stage), (Rect{100, 50, 60, 20}));
    // Seen from the child, the parent begins 20 to the left, and the scale they share drops out.
    EXPECT_EQ(parent->getBounds(child), (Rect{-20, 0, 30, 10}));
    EXPECT_EQ(child->localToGlobal({1, 1}), (Point{142, 52}));

    const auto ring = make<Shape>();
    ring->graphics().lineStyle(4);
    ring->graphics().drawCircle(0, 0, 10);
    // Half of the line lies outside the circle on each side: 20 + 2 + 2 = 24.
    EXPECT_NEAR(ring->width(), 24, 1e-9);
}

TEST_F(Tree, TheFrameEventReachesObjectsOffTheStage) {
    const auto loose = make<Sprite>();
    loose->setName("loose");
    record(*stage, {Event::ENTER_FRAME});
    record(*loose, {Event::ENTER_FRAME});
    stage->advanceFrame();
    EXPECT_THAT(takeLog(), ElementsAre("enterFrame:stage", "enterFrame:loose"));
}

// The frame visits only the objects that listen to it, and comes back to one that listens again after a frame without
// listening, or that got its listeners from another; they hear it in the order in which they were made.
TEST_F(Tree, TheFrameEventFindsListenersThatCameBackInTheOrderTheyWereMade) {
    // One declaration makes the three in this order, which the expected logs rely on.
    const auto first = make<Sprite>(), second = make<Sprite>(), heir = make<Sprite>();
    first->setName("first");
    second->setName("second");
    heir->setName("heir");
    record(*second, {Event::ENTER_FRAME});
    stage->advanceFrame();
    EXPECT_THAT(takeLog(), ElementsAre("enterFrame:second"));

    // "first" begins to listen after "second" and is still heard before it, since the order is
    // that of making.
    record(*first, {Event::ENTER_FRAME});
    stage->advanceFrame();
    EXPECT_THAT(takeLog(), ElementsAre("enterFrame:first", "enterFrame:second"));

    second->removeEventListeners();
    stage->advanceFrame();
    stage->advanceFrame();
    EXPECT_THAT(takeLog(), ElementsAre("enterFrame:first", "enterFrame:first"));

    record(*second, {Event::ENTER_FRAME});
    // The listeners move and the log names "heir", so the recorder names the object that got the
    // event, not the one it was set on.
    first->moveEventListenersTo(*heir);
    stage->advanceFrame();
    EXPECT_THAT(takeLog(), ElementsAre("enterFrame:second", "enterFrame:heir"));
}

TEST_F(Pointer, FindsTheTarget) {
    // The box is fully transparent and can still be hit.
    const auto backdrop = addBox(*stage, "backdrop", {0, 0, 100, 100}, 0x00000000);
    const auto button = addBox(*stage, "button", {10, 10, 20, 20});
    // The label reaches from 25 to 45 on the stage, past the button's own edge at 30. The point
    // (40, 15) is therefore on the label alone, and counts for the button only through its child.
    const auto label = addBox(*button, "label", {15, 0, 20, 20});
    const auto targetAt = [&](Point point) { return stage->targetAt(point)->name(); };

    EXPECT_EQ(targetAt({150, 150}), "stage");
    EXPECT_EQ(targetAt({90, 90}), "backdrop");
    EXPECT_EQ(targetAt({40, 15}), "label");
    label->setMouseEnabled(false);
    EXPECT_EQ(targetAt({40, 15}), "button");
    label->setMouseEnabled(true);
    button->setMouseChildren(false);
    EXPECT_EQ(targetAt({40, 15}), "button");
    // With the button off as well, the point falls through to what lies behind.
    button->setMouseEnabled(false);
    EXPECT_EQ(targetAt({40, 15}), "backdrop");

    // The mask begins at 50 and the backdrop ends at 100, so only the part between can be hit. The
    // mask lies in front there and is no target itself.
    backdrop->setMask(addBox(*stage, "mask", {50, 50, 100, 100}));
    EXPECT_EQ(targetAt({40, 15}), "stage");
    EXPECT_EQ(targetAt({60, 60}), "backdrop");
    EXPECT_EQ(targetAt({120, 120}), "stage");
    backdrop->setVisible(false);
    EXPECT_EQ(targetAt({60, 60}), "stage");
}

TEST_F(Pointer, AClickNeedsPressAndReleaseOnOneObject) {
    addBox(*stage, "a", {0, 0, 20, 20});
    addBox(*stage, "b", {50, 0, 20, 20});
    record(*stage, {MouseEvent::kMouseDown, MouseEvent::kMouseUp, MouseEvent::kClick});

    tap({5, 5});
    EXPECT_THAT(takeLog(), ElementsAre("mouseDown:a", "mouseUp:a", "click:a"));
    stage->pointerDown({5, 5});
    // Press and release each go to what lies under them, but differing objects make no click.
    stage->pointerUp({55, 5});
    EXPECT_THAT(takeLog(), ElementsAre("mouseDown:a", "mouseUp:b"));
    stage->pointerDown({5, 5});
    // A cancelled press still ends in a mouseUp on the pressed object, so a listener that saw the
    // press sees its end, but no click.
    stage->pointerCancel();
    EXPECT_THAT(takeLog(), ElementsAre("mouseDown:a", "mouseUp:a"));
}

TEST_F(Pointer, RollsOverOnlyWhatItEnters) {
    const auto parent = addBox(*stage, "parent", {0, 0, 50, 50});
    addBox(*parent, "child", {0, 0, 10, 10});
    record(*parent, {MouseEvent::kRollOver, MouseEvent::kRollOut, MouseEvent::kMouseOver, MouseEvent::kMouseOut});

    stage->pointerMove({5, 5});
    EXPECT_THAT(takeLog(), ElementsAre("rollOver:parent", "mouseOver:child"));
    // Going from the child to the bare parent changes the target, which mouseOut and mouseOver
    // tell. The pointer never left the parent with its children, so no roll event comes.
    stage->pointerMove({30, 30});
    EXPECT_THAT(takeLog(), ElementsAre("mouseOut:child", "mouseOver:parent"));
    stage->pointerMove({90, 90});
    EXPECT_THAT(takeLog(), ElementsAre("mouseOut:parent", "rollOut:parent"));
}

}  // namespace
}  // namespace driftkin::display
