/*
 * Covers the two ways to notify listeners: events, which travel along a chain of parents, and
 * signals, which call a flat list. Listeners append letters to a string or add to a total, so an
 * expectation shows both who was called and in which order. The two differ when the list changes
 * during a dispatch: an event listener that is removed is not called any more, while a signal
 * still calls it until the dispatch ends.
 */
#include "platform/core/Core.h"

namespace driftkin {
namespace {

struct ScoreEvent : Event {
    int score;
    // The two flags let the event climb to the parents and be cancelled. An event sent by
    // dispatchEventWith("score") does neither.
    explicit ScoreEvent(int value) : Event("score", true, true), score(value) {}
};

struct Node : EventDispatcher {
    Weak<Node> parent;
    int total = 0;

    // Supplies the next step of an event's route. The parent is held weakly, so the fixture's own
    // root reference keeps it alive.
    EventDispatcher* eventParent() const override { return parent.get(); }
    void onScore(const ScoreEvent& event) { total += event.score; }
    void onAnything() { total += 100; }
    void onNumber(int number) { total += number; }
};

struct Events : testing::Test {
    Ref<Node> root = make<Node>();
    Ref<Node> leaf = make<Node>();
    std::string order;

    Events() { leaf->parent = root; }
    // Adds a listener that appends the mark and then calls the given Event method, if there is
    // one. Two calls with the same mark still add two listeners.
    void note(Node& node, char mark, ListenerOptions options = {}, void (Event::*then)() = nullptr) {
        const auto listener = [this, mark, then](Event& event) {
            order += mark;
            if (then) (event.*then)();
        };
        node.addEventListener("score", listener, options);
    }
};

TEST_F(Events, RunDownThenByPriorityThenUp) {
    note(*root, 'e');
    note(*leaf, 'c');
    note(*leaf, 'd', {}, &Event::preventDefault);
    note(*leaf, 'b', {.priority = 1});
    note(*root, 'a', {.useCapture = true});
    // On the way down root's capturing a runs, then b by priority, then c and d in the order they
    // were added, then e on the way up. The second event does not climb, so e is absent, and d
    // cannot cancel it, so the result is true.
    EXPECT_FALSE(leaf->dispatchEvent(ScoreEvent(1)));
    EXPECT_TRUE(leaf->dispatchEventWith("score"));
    EXPECT_EQ(order, "abcdeabcd");
}

TEST_F(Events, StoppingEndsAtThisObjectOrAtOnce) {
    note(*root, 'x');
    // The rest of leaf's listeners still run, so c follows b, but root's x does not. In the second
    // dispatch a runs first and stops even b and c.
    note(*leaf, 'b', {}, &Event::stopPropagation);
    note(*leaf, 'c');
    leaf->dispatchEvent(ScoreEvent(1));
    note(*leaf, 'a', {.priority = 1}, &Event::stopImmediatePropagation);
    leaf->dispatchEvent(ScoreEvent(1));
    EXPECT_EQ(order, "bca");
}

TEST_F(Events, AListenerIsItsReceiverAndMethod) {
    auto receiver = make<Node>();
    leaf->addEventListener("score", receiver.get(), &Node::onScore);
    leaf->addEventListener("score", receiver.get(), &Node::onScore);
    leaf->addEventListener("score", receiver.get(), &Node::onAnything);
    leaf->dispatchEvent(ScoreEvent(5));
    leaf->removeEventListener("score", receiver.get(), &Node::onAnything);
    leaf->dispatchEvent(ScoreEvent(5));
    // The repeated registration counts once: 5 + 100, then 5 after the removal. Counted twice, it
    // would make 120.
    EXPECT_EQ(receiver->total, 110);
    // onScore needs a ScoreEvent, and a plain event of the same name is an error rather than a
    // skipped call.
    EXPECT_THROW(leaf->dispatchEventWith("score"), std::logic_error);

    // A listener does not keep its receiver alive, and its entry vanishes with the receiver.
    receiver = nullptr;
    Object::collect();
    EXPECT_FALSE(leaf->hasEventListener("score"));
    leaf->dispatchEvent(ScoreEvent(5));
}

TEST_F(Events, ChangesDuringADispatchRemoveAtOnceAndAddNextTime) {
    leaf->addEventListener("score", [&] {
        // This removes the running listener too, yet it goes on to use its captures, so the
        // dispatch must keep it alive until it returns. The additions below also change the
        // listeners while they are being gone through.
        leaf->removeEventListeners();
        for (int i = 0; i < 20; ++i) leaf->addEventListener(std::to_string(i), [] {});
        note(*leaf, 'n');
    });
    note(*leaf, 'o');
    leaf->dispatchEvent(ScoreEvent(1));
    EXPECT_EQ(order, "");
    leaf->dispatchEvent(ScoreEvent(1));
    EXPECT_EQ(order, "n");
}

TEST_F(Events, AForwardedEventContinuesOnItsOwnWay) {
    const auto other = make<Node>();
    note(*other, 'a', {}, &Event::stopPropagation);
    // The same event is sent on from inside its own dispatch. Stopping it at other must not stop
    // it here, and root must still see leaf as its target.
    leaf->addEventListener("score", [&](Event& event) { other->dispatchEvent(event); });
    root->addEventListener("score", [&](Event& event) { order += event.target() == leaf ? 'b' : '?'; });
    leaf->dispatchEvent(ScoreEvent(1));
    EXPECT_EQ(order, "ab");
}

TEST_F(Events, ListenersMoveToASuccessor) {
    const auto successor = make<Node>();
    note(*leaf, 'a', {.priority = 1});
    note(*successor, 'b');
    leaf->moveEventListenersTo(*successor);
    // Nothing is left on leaf, or the result would be "aab". On the successor a keeps its priority
    // and runs before b, which was there first.
    leaf->dispatchEvent(ScoreEvent(1));
    successor->dispatchEvent(ScoreEvent(1));
    EXPECT_EQ(order, "ab");
}

// Is never reset, so a further use of hear in this process would change the total expected below.
int s_Heard = 0;
void hear(int number) {
    s_Heard += number;
}

TEST(Signals, CallMethodsAndFunctionsOnceEach) {
    Signal<int> signal;
    const auto node = make<Node>();
    for (int i = 0; i < 2; ++i) {
        signal.add(node.get(), &Node::onNumber);
        signal.add(&hear);
    }
    signal.dispatch(3);
    signal.remove(&hear);
    signal.dispatch(4);
    EXPECT_EQ(node->total, 7);
    EXPECT_EQ(s_Heard, 3);
}

TEST(Signals, ChangesDuringADispatchWaitForTheNextAndAnErrorWaitsForEveryListener) {
    Signal<int> signal;
    const auto node = make<Node>();
    std::string order;
    signal.add([&](int) {
        order += 'a';
        signal.remove(node.get(), &Node::onNumber);
        signal.add([&] { order += 'n'; });
    });
    signal.add([&](int) {
        order += 'b';
        throw std::runtime_error("first");
    });
    signal.add(node.get(), &Node::onNumber);
    signal.add([&](int) {
        order += 'c';
        throw std::runtime_error("second");
    });

    // All listeners run before the first error is thrown on; the second one is dropped. The node
    // still gets its 5 because its removal takes effect afterwards.
    EXPECT_THAT([&] { signal.dispatch(5); }, testing::ThrowsMessage<std::runtime_error>("first"));
    EXPECT_EQ(order, "abc");
    EXPECT_EQ(node->total, 5);
    EXPECT_THROW(signal.dispatch(1), std::runtime_error);
    // The second dispatch calls the one n added by the first. The n it adds itself would wait for
    // a third.
    EXPECT_EQ(order, "abcabcn");
    EXPECT_EQ(node->total, 5);
}

}  // namespace
}  // namespace driftkin
