/*
 * Drives a tree of HUD widgets through opening, redraw, late additions, variable lookup, bound
 * texts and cleanup. Probe is registered for the symbol ProbeMC and writes its lifecycle steps to
 * s_Log, and the tests compare that log with the order they expect. The log is a file-level
 * variable that outlives a test, so takeLog hands the entries over and empties it. Purse is the
 * data source behind the bindings: a binding such as player$getDust reads a member that describe
 * publishes.
 */
#include "game/hud/WidgetRegistry.h"
#include "game/hud/common/BasicFillBar.h"
#include "game/hud/dialog/Dialog.h"
#include "hud/HudTest.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin::test {
namespace {

std::vector<std::string> s_Log;

struct Probe : HudElement {
    using HudElement::HudElement;
    // The parentheses join the space to the name first, which gives a std::string; step + " "
    // alone would add two pointers and not compile.
    void note(const char* step) { s_Log.push_back(step + (" " + m_Display->name())); }
    void onClick() { note("click"); }
    void initVariablesInternal() override {
        note("init");
        HudElement::initVariablesInternal();
    }
    void initCompletedInternal() override { note("completed"); }
    // Asks for another redraw, and runs the update, from inside a draw. The tests still expect one
    // draw per widget, so such a request must neither recurse nor queue a second round.
    void updateDisplayInternal() override {
        note("draw");
        HudManager::addToUpdateList(*this);
        HudManager::update();
    }
    void cleanupInternal() override {
        note("cleanup");
        HudElement::cleanupInternal();
    }
};

// Two getters read the same dust, so a test can tell which event refreshes which text. The member
// secret is left out of describe, and a binding to it must fail.
struct Purse : EventDispatcher {
    int dust = 0;
    int secret = 7;
    static void describe(Members<Purse>& m) {
        m.getter("getDust", &Purse::dust).getter("currentCapacity", &Purse::dust).constant("maxCapacity", 2400);
    }
};

struct WidgetTree : HudTest {
    WidgetTree() { WidgetRegistry::add<Probe>({"ProbeMC"}); }
    static std::vector<std::string> takeLog() { return std::exchange(s_Log, {}); }
};

TEST_F(WidgetTree, RunsEachStepParentsFirstAndRedrawsOnce) {
    // The widget inner sits below a symbol that has no entry here; it is still found, and its root
    // name runs from a straight to inner.
    addSymbol(*addSymbol(*addSymbol(*root, "ProbeMC", "a"), "UnlistedMC"), "ProbeMC", "inner");
    // The log expected below has no step for this one: a Probe inside ClanButtonMC is not set up.
    addSymbol(*addSymbol(*root, "ClanButtonMC"), "ProbeMC", "unseen");
    addSymbol(*root, "ProbeMC", "b");
    open();
    EXPECT_THAT(takeLog(), ElementsAre("init a", "init inner", "init b", "completed a", "completed inner",
                                       "completed b", "draw a", "draw inner", "draw b"));
    EXPECT_EQ(screen->child("inner").getRootName(), root->name() + ".a.inner");
    EXPECT_THROW(screen->child<ButtonElement>("inner"), std::invalid_argument);

    // Redraws wait for the next frame while cleanup acts at once, so "cleanup b" comes first and b
    // is no longer drawn. The widget inner is asked for twice, directly and through the screen,
    // but drawn once.
    screen->child("inner").updateDisplay();
    screen->updateDisplay();
    screen->child("b").cleanup();
    frames();
    EXPECT_THAT(takeLog(), ElementsAre("cleanup b", "draw a", "draw inner"));
}

TEST_F(WidgetTree, InitialisesLateWidgetsOneAfterAnother) {
    open();
    const auto group = addSymbol(*root, "");
    addSymbol(*group, "ProbeMC", "a");
    addSymbol(*group, "ProbeMC", "b");
    HudManager::checkDisplay(group, screen);
    // With false, c logs neither init nor completed, yet the screen still cleans it up. Cleanup
    // runs from the last widget added to the first: c, b, a.
    HudManager::checkDisplay(addSymbol(*root, "ProbeMC", "c"), screen, false);
    screen->cleanup();
    EXPECT_THAT(takeLog(),
                ElementsAre("init a", "completed a", "init b", "completed b", "cleanup c", "cleanup b", "cleanup a"));
}

TEST_F(WidgetTree, RelaysDisplayEventsAndReportsForgottenListeners) {
    const auto symbol = addSymbol(*root, "ProbeMC", "a", {0, 0, 50, 50});
    const Ref<Probe> probe = open().child<Probe>("a");
    probe->addEventListener("click", probe.get(), &Probe::onClick);
    // Adding the same listener again has no effect: one tap logs one click, and a single removal
    // leaves the symbol without a listener.
    probe->addEventListener("click", probe.get(), &Probe::onClick);
    takeLog();
    tap({10, 10});
    EXPECT_THAT(takeLog(), ElementsAre("click a"));
    probe->removeEventListener("click", probe.get(), &Probe::onClick);
    EXPECT_FALSE(symbol->hasEventListener("click"));

    probe->addEventListener("click", probe.get(), &Probe::onClick);
    screen->cleanup();
    EXPECT_THAT(takeProblems(), ElementsAre(HasSubstr("did not clean up a listener of type: click")));
}

TEST_F(WidgetTree, ResolvesANameInTheNearestScope) {
    addSymbol(*root, "PetMC", "pet1");
    addSymbol(*root, "PetMC", "pet2");
    HudVariableManager::addToHash("weather", "fine");
    open({{"slot", 5}, {"pet", ValueMap{{"level", 9}, {"cost", ValueMap{{"value", 40}}}}}});
    // These values count for pet1 alone. Its pet has a level but no cost, so pet$level gives 1
    // while pet$cost$value goes on outward to the 40 passed to open. For pet2 the slot stays 5.
    screen->addVariable(0, "slot", "pet1");
    screen->addVariable(ValueMap{{"level", 1}}, "pet", "pet1");

    const HudElement& first = screen->child("pet1");
    EXPECT_EQ(first.getValue("slot"), Value(0));
    EXPECT_EQ(first.getValue("pet$level"), Value(1));
    EXPECT_EQ(first.getValue("pet$cost$value"), Value(40));
    EXPECT_EQ(first.getValue("weather"), Value("fine"));
    EXPECT_EQ(screen->child("pet2").getValue("slot"), Value(5));

    screen->cleanup();
    EXPECT_TRUE(screen->getValue("slot").isNull());
}

TEST_F(WidgetTree, ReportsOnlyVisibleBindingsThatNothingProvides) {
    for (const char* name : {"player$getDust", "player$secret", "pet$level", "tile$level"}) addField(*root, name);
    addField(*root, "loot$name")->setVisible(false);
    // A source that is given as null counts as provided, so pet$level is not reported. tile has no
    // source at all, and loot$name has none either but is hidden.
    open({{"player", make<Purse>()}, {"pet", nullptr}});
    EXPECT_THAT(takeProblems(), ElementsAre(HasSubstr("binding player$secret"), HasSubstr("binding tile$level")));
    EXPECT_EQ(textOf(*screen, "player$secret"), "");
}

TEST_F(WidgetTree, RefreshesBoundTextsAlsoAfterTheirSourceIsReplaced) {
    const auto old = make<Purse>();
    const auto successor = make<Purse>();
    addField(*root, "player$getDust");
    addField(*root, "info$currentCapacity");
    const auto bar = display::createSymbol("BasicFillBarMC");
    bar->setName(BasicFillBar::kFillBarHabitatCapacity);
    bar->setWidth(200);
    root->addChild(bar);
    const auto fill = [&] { return bar->getChildByName("fill")->width(); };
    open({{"player", old}, {"info", old}});

    old->dust = 1200;
    old->dispatchEventWith("kEventDustChange");
    frames();
    EXPECT_EQ(textOf(*screen, "player$getDust"), "1,200");
    EXPECT_EQ(textOf(*screen, "info$currentCapacity"), "0");
    EXPECT_EQ(fill(), 0);
    // The capacity text and the bar wait for this event, although dust has already changed. The
    // bar then shows 1200 of 2400, half its width of 200.
    old->dispatchEventWith(Dialog::kEventTypeChangeCurrentCapacity);
    frames();
    EXPECT_EQ(textOf(*screen, "info$currentCapacity"), "1,200");
    EXPECT_NEAR(fill(), 100, 0.01);

    // Both calls are needed: the first points the bindings at the successor, the second brings
    // over the listeners that refresh them. The 3 shows that the text reads the new object.
    HudVariableManager::migrateObject(*old, *successor);
    old->moveEventListenersTo(*successor);
    successor->dust = 3;
    successor->dispatchEventWith("kEventDustChange");
    EXPECT_EQ(textOf(*screen, "player$getDust"), "3");

    screen->cleanup();
    EXPECT_FALSE(successor->hasEventListener("kEventDustChange"));
}

}  // namespace
}  // namespace driftkin::test
