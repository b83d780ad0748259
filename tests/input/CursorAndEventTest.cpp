/*
 * Checks which cursor CursorManager makes active, and that QvMouseEvent passes reads and writes
 * through to the event it wraps. CursorManager is used through static calls, so its state carries
 * over between tests; the test that activates custom cursors stands after the one that expects
 * them to be off.
 */
#include <gtest/gtest.h>

#include "engine/events/MouseEvent.h"
#include "managers/CursorManager.h"
#include "platform/desktop/Application.h"
#include "platform/display/Events.h"
#include "platform/scene/Container.h"

namespace driftkin::test {
namespace {

TEST(CursorManager, TheSystemCursorWorksWithoutInit) {
    // The system cursor is set on the current application, so one has to exist first.
    Application::create();
    CursorManager::useCursor(CursorManager::SYSTEM_HAND);
    EXPECT_EQ(Application::current().cursor(), "hand");
    CursorManager::resetCursor();
    EXPECT_EQ(Application::current().cursor(), "auto");
}

TEST(CursorManager, CustomCursorsStayOffAsInitLeavesThem) {
    // Even after init, inited() is false, and the two calls that follow leave no trace.
    CursorManager::init(make<scene::Container>(), make<scene::Container>());
    CursorManager::setTemp(CursorManager::CUSTOM_HAND);
    CursorManager::attachObject(make<scene::Container>());
    EXPECT_FALSE(CursorManager::inited());
    EXPECT_TRUE(CursorManager::tempCursors().empty());
    EXPECT_EQ(CursorManager::activeCursor(), nullptr);
}

TEST(CursorManager, OnceActiveTheTemporaryStackOverridesThePermanentOne) {
    std::vector<Ref<scene::DisplayObject>> art;
    // One picture per cursor number, CUSTOM_BOMB included, so that a number is also its index in
    // art.
    for (int i = 0; i <= CursorManager::CUSTOM_BOMB; ++i) art.push_back(make<scene::Container>());
    const Ref<scene::Container> container = make<scene::Container>();
    CursorManager::activateForTesting(container, make<scene::Container>(), art);
    EXPECT_EQ(CursorManager::activeCursor(), art[CursorManager::CUSTOM_DEFAULT]);

    // Setting 5 again moves it to the top instead of stacking it twice, and 0 is not stacked,
    // which leaves 3, 5 with 5 active.
    CursorManager::setTemp(5);
    CursorManager::setTemp(3);
    CursorManager::setTemp(5);
    CursorManager::setTemp(0);
    EXPECT_EQ(CursorManager::tempCursors(), (std::vector<int>{3, 5}));
    EXPECT_EQ(CursorManager::activeCursor(), art[5]);
    EXPECT_TRUE(container->contains(art[5]));

    // 9 is not on the stack, so nothing changes; without a number the top one goes.
    CursorManager::dropTemp(9);
    EXPECT_EQ(CursorManager::tempCursors(), (std::vector<int>{3, 5}));
    CursorManager::dropTemp();
    EXPECT_EQ(CursorManager::activeCursor(), art[3]);
    CursorManager::wipeTemp();
    // The last permanent cursor cannot be dropped, so there is always one to fall back on.
    CursorManager::dropPerm();
    EXPECT_EQ(CursorManager::permCursors(), (std::vector<int>{CursorManager::CUSTOM_DEFAULT}));
    EXPECT_EQ(CursorManager::activeCursor(), art[CursorManager::CUSTOM_DEFAULT]);
    EXPECT_FALSE(container->contains(art[3]));
}

TEST(QvMouseEvent, ReadsAndChangesTheWrappedEvent) {
    display::MouseEvent native(display::MouseEvent::kClick, false);
    native.localX = 12;
    native.ctrlKey = true;
    QvMouseEvent wrapped(native);
    EXPECT_EQ(wrapped.type(), "click");
    EXPECT_FALSE(wrapped.bubbles());
    EXPECT_EQ(wrapped.id, -1);
    EXPECT_EQ(wrapped.localX(), 12);
    EXPECT_TRUE(wrapped.ctrlKey());
    // The wrapper refers to the native event and holds no copy, so a change on either side shows
    // on the other.
    wrapped.nativeEvent().altKey = true;
    EXPECT_TRUE(native.altKey);
    EXPECT_TRUE(wrapped.altKey());
    wrapped.setCtrlKey(false);
    wrapped.setLocalY(7);
    EXPECT_FALSE(native.ctrlKey);
    EXPECT_EQ(native.localY, 7);
}

}  // namespace
}  // namespace driftkin::test
