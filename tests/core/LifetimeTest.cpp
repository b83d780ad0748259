/*
 * Establishes when objects die: dropping the last Ref does not destroy an object at once, but
 * leaves it to the next RunLoop::turn or Object::collect. Screen writes its destruction to a log,
 * so the tests can tell before from after. The log is declared ahead of the screens because their
 * destructors still write to it.
 */
#include "platform/core/Core.h"
#include "platform/core/RunLoop.h"

namespace driftkin {
namespace {

struct Screen : EventDispatcher {
    std::vector<std::string>* log;
    Ref<Screen>* owner = nullptr;

    explicit Screen(std::vector<std::string>& entries) : log(&entries) {}
    ~Screen() override { log->push_back("destroyed"); }

    // Gives up what may be the last reference to this object and then reads a member, which works
    // only because destruction is put off.
    void closeItself() {
        *owner = nullptr;
        log->push_back("still usable");
    }
    void onReply(int code, const std::string& tag) { log->push_back(fmt::format("{} {}", tag, code)); }
    int answer() const { return 42; }
};

using Log = std::vector<std::string>;

TEST(Lifetime, AListenerMayDropItsOwnOwner) {
    Log log;
    auto screen = make<Screen>(log);
    screen->owner = &screen;
    screen->addEventListener("close", screen.get(), &Screen::closeItself);
    const Weak<Screen> watcher = screen;

    screen->dispatchEventWith("close");
    EXPECT_EQ(log, Log{"still usable"});
    EXPECT_TRUE(watcher);

    RunLoop::turn();
    EXPECT_EQ(log, (Log{"still usable", "destroyed"}));
    EXPECT_FALSE(watcher);
    EXPECT_THROW(watcher->answer(), std::logic_error);
}

TEST(Lifetime, ACompletionReachesAClosedScreenButAWeakCallbackDoesNot) {
    Log log;
    auto screen = make<Screen>(log);
    // completion holds a strong reference, weakly does not. The screen therefore lives on until
    // reply is cleared and a turn has passed; until then the weak callbacks reach it as well.
    Callback<void(int)> reply = completion(screen, &Screen::onReply, "reply");
    const Callback<void(int)> tick = weakly(screen, &Screen::onReply, "tick");
    const Callback<int(bool)> ask = weakly(screen, &Screen::answer);
    screen = nullptr;
    RunLoop::turn();

    reply(1);
    tick(2);
    // The bool argument is dropped, as answer takes none. Once the screen is gone the same call
    // returns 0, the default of its result type.
    EXPECT_EQ(ask(true), 42);
    reply = nullptr;
    RunLoop::turn();
    tick(3);
    EXPECT_EQ(ask(true), 0);
    EXPECT_EQ(log, (Log{"reply 1", "tick 2", "destroyed"}));
}

TEST(Lifetime, AnObjectTakenBackBeforeTheFrameEndsSurvives) {
    Log log;
    // The only Ref ends with this statement, so the object already awaits collection. Taking a Ref
    // from the weak one must cancel that.
    const Weak<Screen> dropped = make<Screen>(log);
    Ref<Screen> takenBack = dropped;
    Object::collect();
    EXPECT_TRUE(log.empty());

    takenBack = nullptr;
    Object::collect();
    EXPECT_EQ(log, Log{"destroyed"});
}

struct Link : Object {
    Ref<Link> next;
};

TEST(Lifetime, ALongChainIsFreedWithoutRecursionAndTheCensusShowsIt) {
    Ref<Link> head;
    for (int i = 0; i < 200'000; ++i) {
        const auto link = make<Link>();
        // exchange makes link the new head and returns the old one, so the chain grows at the
        // front. Destroying 200,000 links, each inside the destructor of the one before, could
        // exhaust the stack.
        link->next = std::exchange(head, link);
    }
    EXPECT_EQ(Object::census()["Link"], 200'000);
    head = nullptr;
    Object::collect();
    EXPECT_FALSE(Object::census().contains("Link"));
}

struct Named {
    virtual ~Named() = default;
    virtual std::string name() const = 0;
};

struct Widget : Object {
    std::string nameAtStart;
    // Reaches the derived class's name(), which a constructor of Widget could not, since the
    // Button part would not exist yet.
    void start() override { nameAtStart = refCast<Named>(this)->name(); }
};

// Named is no Object and comes first, so a Ref<Named> and a Ref<Widget> point at different parts
// of one button. They must still compare equal and keep the same object alive.
struct Button : Named, Widget {
    std::string name() const override { return "button"; }
};

TEST(Lifetime, StartSeesOverridesAndAnInterfaceKeepsItsObjectAlive) {
    const Ref<Named> named = make<Button>();
    Object::collect();
    EXPECT_EQ(refCast<Widget>(named)->nameAtStart, "button");
    EXPECT_EQ(named, refCast<Widget>(named));
    EXPECT_EQ(refCast<Link>(named), nullptr);
    EXPECT_THROW(*Ref<Link>(), std::logic_error);
}

}  // namespace
}  // namespace driftkin
