/*
 * Checks the listeners that the input manager attaches to single display objects, as opposed to
 * the handlers it runs for every event it processes. Bare containers serve as targets and events
 * are dispatched straight at them, so no application, stage or pointer is needed. The Listener
 * type counts what it hears, and the tests compare those counts after each dispatch.
 */
#include <gtest/gtest.h>

#include "engine/input/InputManager.h"
#include "platform/scene/Container.h"

namespace driftkin::test {
namespace {

/// Counts the events that reach it, and can act on the manager from inside a listener or a handler.
class Listener : public Object {
public:
    void onEvent(Event&) { ++heard; }
    void onEventAndStop(Event& event) {
        ++heard;
        InputManager::stopPropagation(event);
    }
    InputManager::Status removeWhileHandling(Event&) {
        try {
            // The manager refuses this with a std::logic_error. It is caught and counted here so
            // that it does not leave the handler, which then reports success as usual.
            InputManager::removeEventListener(target);
        } catch (const std::logic_error&) {
            ++refused;
        }
        return InputManager::STATUS_OK;
    }

    int heard = 0;
    int refused = 0;
    Ref<scene::DisplayObject> target;
};

TEST(TargetListeners, AListenerIsAddedOnceAndRemovedByItsReceiver) {
    const Ref<scene::Container> target = make<scene::Container>();
    const Ref<Listener> listener = make<Listener>();
    InputManager::addEventListener(target, "click", listener.get(), &Listener::onEvent);
    // Repeats the same target, type, receiver and method. One dispatch must raise the count to 1,
    // not 2.
    InputManager::addEventListener(target, "click", listener.get(), &Listener::onEvent);
    target->dispatchEventWith("click");
    EXPECT_EQ(listener->heard, 1);
    EXPECT_TRUE(InputManager::hasEventListener(target, "click"));

    // Names the receiver but not its method, so that is enough to find the listener.
    InputManager::removeEventListener(target, "click", listener.get());
    target->dispatchEventWith("click");
    EXPECT_EQ(listener->heard, 1);
    EXPECT_FALSE(InputManager::hasEventListener(target));
}

TEST(TargetListeners, StoppingAnEventSkipsTheListenersStillDue) {
    const Ref<scene::Container> target = make<scene::Container>();
    const Ref<Listener> first = make<Listener>();
    const Ref<Listener> second = make<Listener>();
    InputManager::addEventListener(target, "click", second.get(), &Listener::onEvent);
    // Added last but run first, because its priority is above the default. Stopping the event then
    // keeps the other listener at zero.
    InputManager::addEventListener(target, "click", first.get(), &Listener::onEventAndStop, {.priority = 1});
    target->dispatchEventWith("click");
    EXPECT_EQ(first->heard, 1);
    EXPECT_EQ(second->heard, 0);
}

TEST(TargetListeners, OutsideTheSpecificTargetsOnlyListenersThatSkipTheChecksRun) {
    const Ref<scene::Container> inside = make<scene::Container>();
    const Ref<scene::Container> child = make<scene::Container>();
    inside->addChild(child);
    const Ref<scene::Container> outside = make<scene::Container>();
    const Ref<Listener> checked = make<Listener>();
    const Ref<Listener> unchecked = make<Listener>();
    for (const Ref<scene::Container>& target : {child, outside}) {
        InputManager::addEventListener(target, "click", checked.get(), &Listener::onEvent);
        InputManager::addEventListener(target, "click", unchecked.get(), &Listener::onEvent, {.skipChecks = true});
    }
    // Naming a container covers what lies within it, so the child passes the check and "outside"
    // does not. The checked listener therefore hears one of the two dispatches and the unchecked
    // one both.
    InputManager::setSpecificTargets({inside});
    child->dispatchEventWith("click");
    outside->dispatchEventWith("click");
    EXPECT_EQ(checked->heard, 1);
    EXPECT_EQ(unchecked->heard, 2);
    // The targets are set on the manager as a whole and would go on filtering events after this
    // test.
    InputManager::clearSpecificTargets();
}

TEST(TargetListeners, NoneIsRemovedWhileTheHandlersRun) {
    const Ref<Listener> listener = make<Listener>();
    listener->target = make<scene::Container>();
    InputManager::addEventListener(listener->target, "click", listener.get(), &Listener::onEvent);
    InputManager::registerHandler(listener.get(), &Listener::removeWhileHandling, "remover");
    Event event("probe");
    InputManager::processEvent(event);
    EXPECT_EQ(listener->refused, 1);
    // The refused removal must also have changed nothing.
    EXPECT_TRUE(InputManager::hasEventListener(listener->target, "click"));
}

}  // namespace
}  // namespace driftkin::test
