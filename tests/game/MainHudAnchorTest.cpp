/*
 * Maps design positions on a 1024 x 768 stage to another stage, where the child's name decides
 * which edges or centre lines its distance is measured from.
 */
#include "game/hud/main/MainHud.h"

namespace driftkin {
namespace {

struct AnchorCase {
    const char* name;
    Point design;
    Point expected;
};

TEST(MainHudAnchors, ChildrenKeepToTheEdgesTheirNamesSay) {
    // A 960 x 640 stage: the scale is the smaller of 960 / 1024 and 640 / 768.
    const double s = 640.0 / 768;
    // For `coinbar`, 900 is 124 from the right edge; 124 * 0.8333 = 103.33, and 960 - 103.33 =
    // 856.67. `shield` and `cancel` measure x from the centre, 512 becoming 480, and the chat's
    // parts measure y from the middle, 384 becoming 320. Names at the left keep their x unscaled,
    // as `shield` keeps its y.
    const std::vector<AnchorCase> cases = {
        {"coinbar", {900, 10}, {960 - 124 * s, 10 * s}},
        {"dustBar", {804, 54}, {960 - 220 * s, 54 * s}},
        {"shopBtn", {834, 694}, {960 - 190 * s, 640 - 74 * s}},
        {"promoBtn", {834, 620}, {960 - 190 * s, 640 - 148 * s}},
        {"shield", {500, 40}, {480 - 12 * s, 40}},
        {"cancel", {422, 694}, {480 - 90 * s, 640 - 74 * s}},
        {"attackBtn", {10, 694}, {10, 640 - 74 * s}},
        {"optionsBtn", {200, 694}, {200, 640 - 74 * s}},
        {"fullChatWindow", {10, 200}, {10, 320 - 184 * s}},
        {"chatWindowBtn", {10, 360}, {10, 320 - 24 * s}},
        {"achievements", {10, 10}, {10, 10 * s}},
    };
    for (const auto& [name, design, expected] : cases) {
        const Point placed = MainHud::anchorPosition(name, design, 960, 640, s);
        EXPECT_NEAR(placed.x, expected.x, 1e-9) << name;
        EXPECT_NEAR(placed.y, expected.y, 1e-9) << name;
    }
    EXPECT_NEAR(MainHud::anchorPosition("coinbar", {900, 10}, 960, 640, s).x, 856.67, 0.01);
}

TEST(MainHudAnchors, OnTheDesignStageNothingMoves) {
    // With equal stages and a scale of 1 every rule must give back the design point, even for a
    // name like `other`.
    for (const char* name : {"coinbar", "shopBtn", "shield", "cancel", "attackBtn", "fullChatWindow", "other"}) {
        const Point placed = MainHud::anchorPosition(name, {123, 456}, 1024, 768, 1);
        EXPECT_EQ(placed.x, 123) << name;
        EXPECT_EQ(placed.y, 456) << name;
    }
}

}  // namespace
}  // namespace driftkin
