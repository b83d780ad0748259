/*
 * Checks a scene tree's child order, events, placement, coordinate conversion and touches through
 * its public calls. Every test builds its own small tree, mostly through addQuad, whose quads
 * measure 10 by 20, the size behind the expected numbers. Child order is read back as a string of
 * joined names, rectangles are compared within a tolerance, and events are logged as text in the
 * order they arrive. Within a test the steps build on one another, so moving one changes what the
 * later ones expect.
 */
#include <gmock/gmock.h>

#include <numbers>

#include "platform/core/RunLoop.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Stage.h"

namespace driftkin::scene {
namespace {

using testing::ElementsAre;

constexpr double kQuarterTurn = std::numbers::pi / 2;

// The tolerance is needed because the sine and cosine of a rounded angle leave tiny residues where
// exact zeros are expected.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

Ref<Quad> addQuad(Container& parent, const std::string& name) {
    auto quad = make<Quad>(10, 20);
    quad->setName(name);
    parent.addChild(quad);
    return quad;
}

std::string order(const Container& container) {
    std::string names;
    for (const auto& child : container.children()) names += child->name();
    return names;
}

TEST(Tree, KeepsItsChildrenInOrder) {
    auto group = make<Container>();
    auto a = addQuad(*group, "a"), b = addQuad(*group, "b"), c = addQuad(*group, "c");
    // Adding a child that is already there moves it to the end instead of duplicating it: "abc"
    // becomes "bca".
    group->addChild(a);
    EXPECT_EQ(order(*group), "bca");
    group->addChildAt(c, 0);
    EXPECT_EQ(order(*group), "cba");
    group->swapChildrenAt(0, 1);
    EXPECT_EQ(group->getChildIndex(group->getChildByName("c")), 1);

    auto other = make<Container>();
    // The front child is b, taken straight from the list that this call changes; its new parent
    // removes it from the old one.
    other->addChild(group->children().front());
    EXPECT_EQ(order(*group) + "|" + order(*other), "ca|b");

    group->addChild(other);
    EXPECT_THROW(other->addChild(group), std::invalid_argument);
    // At this point group holds c, a and other, so 3 would be the last valid index. The failed
    // call must also leave b with its old parent.
    EXPECT_THROW(group->addChildAt(b, 4), std::out_of_range);
    EXPECT_THROW(group->removeChildAt(-1), std::out_of_range);
    EXPECT_EQ(b->parent(), other);
}

TEST(Tree, AnnouncesArrivalAndDepartureWhileTheChildIsInPlace) {
    auto stage = make<Stage>(100, 100);
    auto group = make<Container>();
    auto leaf = addQuad(*group, "leaf");
    std::vector<std::string> log;
    // The leaf joined group before these listeners existed, so its own arrival there is not
    // logged. The stage hears group's added and removed events as they bubble, but not the leaf's
    // stage events.
    for (const char* type : {Event::ADDED, Event::REMOVED, Event::ADDED_TO_STAGE, Event::REMOVED_FROM_STAGE}) {
        stage->addEventListener(type, [&](Event& event) { log.push_back("stage " + event.type()); });
        leaf->addEventListener(type, [&](Event& event) {
            EXPECT_EQ(leaf->stage(), stage);
            log.push_back("leaf " + event.type());
        });
    }
    stage->addChild(group);
    // Adding the same child to the same parent again must announce nothing.
    stage->addChild(group);
    group->removeFromParent();
    EXPECT_THAT(log, ElementsAre("stage added", "leaf addedToStage", "stage removed", "leaf removedFromStage"));
    EXPECT_FALSE(leaf->stage());
}

TEST(Tree, SurvivesListenersThatChangeIt) {
    auto stage = make<Stage>(100, 100);
    auto a = addQuad(*stage, "a"), b = addQuad(*stage, "b"), c = addQuad(*stage, "c");
    int calls = 0;
    // The listener runs in the middle of b's removal. Taking out a shifts b from index 1 to 0, and
    // removing b again must neither announce it twice nor take c by mistake.
    b->addEventListener(Event::REMOVED_FROM_STAGE, [&] {
        ++calls;
        a->removeFromParent();
        b->removeFromParent();
    });
    stage->removeChildAt(1);
    EXPECT_EQ(order(*stage), "c");
    EXPECT_EQ(calls, 1);

    stage = nullptr;
    RunLoop::turn();
    EXPECT_FALSE(c->parent());
}

TEST(Tree, BoundsFollowEveryPartOfThePlacement) {
    // With the 30 degree skew, the 20 high side leans 20 * sin 30 = 10 to the left and keeps 20 *
    // cos 30 = 10 * sqrt(3) of its height. In the last case setWidth replaces the scale of 7,
    // giving 30 and not 210.
    const std::pair<void (*)(Quad&), Rect> cases[] = {
        {[](Quad&) {}, {100, 50, 10, 20}},
        {[](Quad& q) { q.setPivotX(4), q.setPivotY(20), q.setScaleY(2); }, {96, 10, 10, 40}},
        {[](Quad& q) { q.setScaleX(-2); }, {80, 50, 20, 20}},
        {[](Quad& q) { q.setRotation(kQuarterTurn); }, {80, 50, 20, 10}},
        {[](Quad& q) { q.setSkewX(kQuarterTurn / 3); }, {90, 50, 20, 10 * std::sqrt(3)}},
        {[](Quad& q) { q.setScaleX(7), q.setWidth(30), q.setHeight(5); }, {100, 50, 30, 5}},
    };
    for (const auto& [change, expected] : cases) {
        auto quad = make<Quad>(10, 20);
        quad->setPosition(100, 50);
        change(*quad);
        expectRect(quad->bounds(), expected);
        auto parent = make<Container>();
        parent->addChild(quad);
        expectRect(parent->getBounds(parent.get()), expected);
    }
}

TEST(Tree, ConvertsBetweenBranches) {
    auto root = make<Container>(), left = make<Container>(), right = make<Container>();
    root->addChild(left);
    root->addChild(right);
    root->setX(1000);
    left->setPosition(10, 10);
    right->setScaleX(2);
    right->setY(30);
    auto quad = addQuad(*left, "quad");

    // In root the quad spans x 10 to 20 and y 10 to 30; right halves x and subtracts 30 from y.
    expectRect(quad->getBounds(right.get()), {5, -20, 5, 20});
    EXPECT_EQ(quad->localToGlobal({1, 2}), (Point{1011, 12}));
    EXPECT_EQ(right->globalToLocal({1010, 30}), (Point{5, 0}));
    // Root's matrix now has no inverse, yet the result stands, since the path between the branches
    // need not pass through root's own placement.
    root->setScaleX(0);
    expectRect(quad->getBounds(right.get()), {5, -20, 5, 20});
}

TEST(Tree, TouchesHitTheFrontmostThatTakesThem) {
    auto stage = make<Stage>(100, 100);
    auto back = addQuad(*stage, "back"), clear = addQuad(*stage, "clear"), hidden = addQuad(*stage, "hidden");
    clear->setAlpha(0);
    hidden->setVisible(false);
    // Without the second argument even an invisible quad is hit; with it, hidden is passed over,
    // but zero alpha does not exclude clear.
    EXPECT_EQ(stage->hitTest({5, 5}), hidden);
    EXPECT_EQ(stage->hitTest({5, 5}, true), clear);
    clear->setTouchable(false);
    EXPECT_EQ(stage->hitTest({5, 5}, true), back);
    // The right edge is exclusive: a quad 10 wide ends before x = 10.
    EXPECT_EQ(stage->hitTest({10, 5}, true), stage);
    back->setScaleX(0);
    EXPECT_EQ(stage->hitTest({50, 50}, true), stage);
    EXPECT_FALSE(stage->hitTest({-1, 5}, true));
}

TEST(Tree, AFingerKeepsItsTargetAndAlwaysEnds) {
    auto stage = make<Stage>(100, 100);
    auto quad = addQuad(*stage, "quad");
    quad->setX(20);
    std::vector<std::string> log;
    stage->addEventListener(TouchEvent::kTouch, [&](TouchEvent& event) {
        if (const auto moved = event.getTouch(*quad, TouchPhase::kMoved)) {
            log.push_back(
                fmt::format("moved {} to {}", moved->getPreviousLocation(*quad).x, moved->getLocation(*quad).x));
        }
        if (const auto ended = event.getTouch(*stage, TouchPhase::kEnded)) {
            log.push_back(fmt::format("ended {} of {}", ended->id, event.touches().size()));
        }
    });
    stage->injectTouch(1, TouchPhase::kBegan, {25, 5});
    stage->injectTouch(1, TouchPhase::kMoved, {90, 5});
    stage->injectTouch(2, TouchPhase::kBegan, {50, 50});
    // Finger 1 began on the quad, so its end must still reach the stage after the quad has gone.
    quad->removeFromParent();
    stage->injectTouch(1, TouchPhase::kEnded, {90, 5});
    // A finger that has already ended is ignored, while finger 2 ends even at a point outside the
    // stage.
    stage->injectTouch(1, TouchPhase::kEnded, {90, 5});
    stage->injectTouch(2, TouchPhase::kEnded, {500, 50});
    EXPECT_THAT(log, ElementsAre("moved 5 to 70", "ended 1 of 2", "ended 2 of 1"));
}

}  // namespace
}  // namespace driftkin::scene
