/*
 * Drives scrolling lists with pointer presses, moves and releases, and checks where their rows
 * come to rest. The fixture ties widget classes to symbol names and installs a library with two
 * drawn row symbols; `openList` then builds a list around a window 300 pixels high. A test drags,
 * releases and lets frames run, then reads the list's position, which falls below zero as the
 * content moves up. `drag` leaves the pointer down, so a gesture goes on until `release`.
 */
#include <fmt/format.h>

#include "game/Debug.h"
#include "game/hud/WidgetRegistry.h"
#include "game/hud/common/ScrollCollectionCenterSelect.h"
#include "game/hud/common/ScrollCollectionDragable.h"
#include "hud/HudTest.h"
#include "platform/core/Clock.h"
#include "platform/display/SymbolFile.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin::test {
namespace {

struct Entry : Object {};

// A button that also notes whether a picker has chosen it, so the same row serves the click test
// and the picker tests.
struct Row : ButtonElement, CenterSelectElement {
    using ButtonElement::ButtonElement;
    void selected() override { isSelected = true; }
    void deselected() override { isSelected = false; }
    bool isSelected = false;
};

/// Twenty rows of 100 pixels.
template <class Base, auto kDirection>
struct Rows : Base {
    Rows(display::DisplayObject& display, const Ref<HudElement>& parent) : Base(display, parent, kDirection) {}
    void initVariablesInternal() override {
        // The row's number is published under "index", which is how the click test tells which row
        // was hit.
        for (int i = 0; i < 20; ++i) this->addItem(m_Symbol, i * 100, i, "index");
        Base::initVariablesInternal();
    }
    double position() const { return this->m_ScrollObjectRelativePosition; }
    using Base::clearItems;
    using Base::m_AllScrollObjects;
    // "PlainRowMC" has no widget class registered, so the rows of a pull list are bare clips;
    // those of a plain list are `Row` buttons.
    const char* m_Symbol = std::is_same_v<Base, ScrollCollection> ? "RowMC" : "PlainRowMC";
};
using List = Rows<ScrollCollection, ScrollCollection::kDirectionY>;
using PullList = Rows<ScrollCollectionDragable, HudDragable::kDragDirLeft>;

struct Picker : ScrollCollectionCenterSelect {
    Picker(display::DisplayObject& display, const Ref<HudElement>& parent)
        : ScrollCollectionCenterSelect(display, parent, kDirectionY, false, "RowMC", &classOf<Entry>()) {
        m_ProtrutionType = kProtrudeRightLinear;
    }
    // Turns away a list value that carries no entry object, such as the string among the entries
    // in the snapping test.
    bool canShowElement(const Ref<Object>& entry) override { return entry != nullptr; }
};

struct Lists : HudTest {
    Lists() {
        WidgetRegistry::add<Row>({"RowMC"});
        WidgetRegistry::add<List>({"ListMC"});
        WidgetRegistry::add<PullList>({"PullListMC"});
        WidgetRegistry::add<Picker>({"PickerMC"});

        // Both row symbols share one drawing of 200 x 100, as wide as the window and a third of
        // its height.
        display::Figure box;
        box.path.addRect({0, 0, 200, 100});
        box.fill = display::Paint::solid(0xFFFFFF);
        display::SymbolFile file;
        for (const char* name : {"RowMC", "PlainRowMC"}) {
            auto& row = file.symbols.emplace_back();
            row.linkageName = name;
            row.exported = true;
            row.children.emplace_back().content = display::Drawing{.figures = {box}};
        }
        make<display::SymbolLibrary>(file.encode())->install();
    }

    /// A window of 200 x 300 at (100, 100).
    template <class T>
    T& openList(const char* symbol, ValueMap values = {}) {
        const auto list = addSymbol(*root, symbol, "list", {100, 100, 0, 0});
        addSymbol(*list, "ScrollCollectionTargetAreaMC", "", {0, 0, 200, 300});
        const auto window = addSymbol(*list, "MaskObjectMC", "", {0, 0, 200, 300});
        // The rows' holder is masked by the window clip, so the window has to exist first.
        addSymbol(*list, "MaskParentObjectMC")->setMask(window);
        return open(std::move(values)).template child<T>("list");
    }
};

TEST_F(Lists, AFlingCoastsAndThenAnnouncesItsEnd) {
    auto& list = openList<List>("ListMC");
    int finished = 0;
    screen->addEventListener(ScrollCollection::kEventFinishScroll, [&] { ++finished; });
    // Row 2 covers 200 to 300 and is the last in the window; row 3 begins at 300, on the lower
    // edge, and counts as hidden.
    EXPECT_TRUE(list.m_AllScrollObjects[2]->visible());
    EXPECT_FALSE(list.m_AllScrollObjects[3]->visible());

    drag({{200, 350}, {200, 320}});
    release();
    frames(66);
    // The end may be announced neither early nor twice: nothing after 66 frames, exactly one event
    // by frame 71.
    EXPECT_EQ(finished, 0);
    frames(5);
    EXPECT_EQ(finished, 1);
    // The drag itself moves the list by 30 pixels and the coasting adds about 701, which puts row
    // 0 far above the window.
    EXPECT_NEAR(list.position(), -30 - 701, 1);
    EXPECT_FALSE(list.m_AllScrollObjects[0]->visible());
}

// At eight frames a second the moves and the release come in batches, one at the start of each frame: a quick flick
// let go just after its last move still coasts, though its release is seen a whole frame later, while a drag held still
// for a frame or more before letting go stops where it was left.
TEST_F(Lists, AtEightFramesASecondAQuickFlickCoastsAndAHeldDragStops) {
    const auto slowFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            // `frames()` makes up the other 33 ms, so one turn of the loop lasts 125 ms, an eighth
            // of a second.
            Clock::advance(125 - 33);
            frames();
        }
    };
    auto& list = openList<List>("ListMC");
    for (const int heldFrames : {0, 1, 2}) {
        SCOPED_TRACE(fmt::format("held for {} frames", heldFrames));
        stage->pointerDown({200, 350});
        for (const double y : {330.0, 310.0, 290.0}) {
            stage->pointerMove({200, y});
            slowFrames(1);
        }
        slowFrames(heldFrames);
        // Taken before the release, so that what the list does afterwards can be told from the
        // drag.
        const double left = list.position();
        release();
        slowFrames(2);
        if (heldFrames == 0) {
            EXPECT_TRUE(list.m_IsInFlickingState);
            EXPECT_LT(list.position(), left - 20) << "the list coasts on";
        } else {
            EXPECT_FALSE(list.m_IsInFlickingState);
            EXPECT_EQ(list.position(), left) << "the list stays where it was left";
        }
        // Lets the coasting die out, since the next round goes on with the same list from wherever
        // it stopped.
        slowFrames(60);
    }
}

// A damaged symbol whose list has no holder for its rows: the list is reported and stays empty, and the screen goes
// on without it.
TEST_F(Lists, AListWithoutItsHolderIsReportedAndStaysEmpty) {
    std::vector<std::string> errors;
    Debug::setErrorObserver([&errors](const std::string& text) { errors.push_back(text); });
    const auto list = addSymbol(*root, "ListMC", "list", {100, 100, 0, 0});
    addSymbol(*list, "MaskObjectMC", "", {0, 0, 200, 300});
    auto& opened = open().child<List>("list");
    drag({{200, 350}, {200, 320}});
    release();
    frames(5);
    // The observer refers to the local `errors`, so it is taken off before that vector goes away.
    Debug::setErrorObserver(nullptr);
    // Exactly one report: dragging over the empty list must not add another.
    EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("has no MaskParentObjectMC")));
    EXPECT_TRUE(opened.m_AllScrollObjects.empty());
}

TEST_F(Lists, StopsHardAtBothEndsAndCanBeEmptied) {
    auto& list = openList<List>("ListMC");
    drag({{200, 150}, {200, 400}});
    EXPECT_EQ(list.m_AllScrollObjects[0]->y(), 0);
    stage->pointerMove({200, -5000});
    // The pointer is still down from the drag. However far it goes, the last row stops at 200,
    // where its 100 pixels end flush with the window's 300.
    EXPECT_EQ(list.m_AllScrollObjects[19]->y(), 200);
    release();
    frames();
    EXPECT_FALSE(list.m_IsInFlickingState);

    list.clearItems();
    frames();
    EXPECT_EQ(list.position(), 0);
    // Counts the living `Row` objects by type name; zero shows that nothing still holds a row
    // after the clearing.
    EXPECT_EQ(Object::census()["Row"], 0);
}

TEST_F(Lists, ARowClicksOnATapButNotOnADragOrAHold) {
    auto& list = openList<List>("ListMC");
    std::vector<int> clicked;
    list.forEachChildElementByType<Row>([&](Row& row) {
        row.addClickFunction(
            [&](ButtonMouseEvent& event) { clicked.push_back(event.targetButton()->getValue("index").asInt()); });
    });
    // Six pixels sideways already spoil the click, though the list itself scrolls only up and
    // down.
    drag({{200, 250}, {206, 250}});
    release();
    frames();
    // A press without a move, held for nine frames, is no click either.
    drag({{200, 250}});
    frames(9);
    release();
    EXPECT_THAT(clicked, IsEmpty());

    // A fling that a press has stopped leaves nothing behind that spoils the next tap.
    drag({{200, 350}, {200, 250}});
    release();
    // The tap comes before the fling can move on, with the list at -100. The point is 50 below the
    // window's top, so it falls at 150 in the content, on row 1.
    tap({200, 150});
    EXPECT_THAT(clicked, ElementsAre(1));
    EXPECT_EQ(list.position(), -100);
}

TEST_F(Lists, AnItemCanBePulledOutSideways) {
    auto& list = openList<PullList>("PullListMC");
    std::vector<double> drops;
    list.addDropCallback([&](double x, double) { drops.push_back(x); });
    // The first move goes 14 left and only 2 up, so it pulls the item out. Those 2 pixels are all
    // that the list scrolls; the later 148 upwards belong to the pulled item, which drops at the
    // last x, 50.
    drag({{200, 250}, {186, 248}, {100, 150}, {50, 100}});
    release();
    frames(3);
    EXPECT_THAT(drops, ElementsAre(50));
    EXPECT_EQ(list.position(), -2);

    // Here the first move is 5 left and 14 down, so the gesture is a scroll, and the long way left
    // afterwards pulls nothing out.
    drag({{200, 250}, {195, 264}, {100, 264}, {50, 264}});
    release();
    EXPECT_EQ(drops.size(), 1);
}

TEST_F(Lists, APickerSnapsTheNearestEntryOntoItsLine) {
    // The string is skipped, so entries[2] is the second one that the picker shows.
    const ValueList entries = listOf(make<Entry>(), "not an entry", make<Entry>(), make<Entry>(), make<Entry>());
    auto& picker = openList<Picker>("PickerMC", {{"centerSelectList", entries}});
    EXPECT_EQ(picker.getValue("centerSelectItem"), entries[0]);

    // The content moves up by 90 of a pitch of 120, which is nearer to the second entry than to
    // the first. The last step of one pixel keeps the release from becoming a fling.
    drag({{200, 350}, {200, 261}, {200, 260}});
    release();
    frames(40);
    EXPECT_EQ(picker.getValue("centerSelectItem"), entries[2]);
    const auto row = refCast<Row>(picker.getSelectedObject());
    EXPECT_TRUE(row->isSelected);
    // A row 100 high at y 100 stands in the middle of the 300 high window.
    EXPECT_NEAR(row->getDisplay()->y(), 100, 0.01);
    EXPECT_NEAR(row->getDisplay()->x(), 55, 0.01);
    EXPECT_FALSE(picker.m_IsInFlickingState);

    picker.resetList();
    EXPECT_EQ(picker.getValue("centerSelectItem"), entries[0]);
    EXPECT_NEAR(picker.getSelectedObject()->getDisplay()->y(), 100, 0.01);
    screen->cleanup();
}

class PickerKinds : public Lists, public testing::WithParamInterface<ScrollCollectionCenterSelect::ProtrusionType> {};

TEST_P(PickerKinds, AnEntryLetGoOnTheLineStaysSelected) {
    const ValueList entries = listOf(make<Entry>(), make<Entry>(), make<Entry>(), make<Entry>());
    auto& picker = openList<Picker>("PickerMC", {{"centerSelectList", entries}});
    // The way out is changed on a picker that is already open, so the new setting must take hold
    // without a rebuild.
    picker.setProtrutionType(GetParam());
    picker.setProtructionAmount(170);
    // One pitch of 120 pixels up, the last step too slow for a fling: the second entry rests on the line.
    drag({{200, 350}, {200, 231}, {200, 230}});
    release();
    frames(40);
    EXPECT_EQ(picker.getValue("centerSelectItem"), entries[1]);
    ASSERT_TRUE(picker.getSelectedObject());
    EXPECT_NEAR(picker.getSelectedObject()->getDisplay()->y(), 100, 0.01);
    screen->cleanup();
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, PickerKinds,
                         testing::Values(ScrollCollectionCenterSelect::kProtrudeLeftLinear,
                                         ScrollCollectionCenterSelect::kProtrudeRightLinear,
                                         ScrollCollectionCenterSelect::kProtrudeLeftExpo,
                                         ScrollCollectionCenterSelect::kProtrudeRightExpo));

}  // namespace
}  // namespace driftkin::test
