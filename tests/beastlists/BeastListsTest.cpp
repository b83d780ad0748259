// The centre-select beast list, its light form and their entries, on the packed symbols.

#include "beastlists/BeastListTest.h"
#include "game/hud/beasts/PetListVerticalCenterLight.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/common/PetListVerticalDragable.h"
#include "game/hud/common/ScrollCollection.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin::test {
namespace {

using List = PetListVerticalCenterSelect;
using Light = PetListVerticalCenterLight;

// Exercises the beast lists inside a small owner dialog: the owner publishes the beasts under the
// list's instance name, the list builds its entries from them, and the tests read back entries,
// offsets, selection and events. Publishing, listeners and options belong in the setup step, which
// runs before the children initialise, because the list already makes its first selection while it
// is built. Later changes to the source take effect through a reset, an update or some frames,
// depending on the list. The fixture's two counters start again with each call of `open`, so
// expected counts include the selection made during building.
constexpr char kList[] = "list";

// Holds the event counters that the listeners of an opened list write to, so an owner has to be
// closed before the fixture goes away.
class BeastLists : public BeastListTest {
protected:
    /// A list of the symbol that shows the beasts, protruding to the left, with the events counted from the start.
    Ref<TestOwner> open(const std::string& symbol, const std::vector<Ref<Pet>>& pets,
                        const std::function<void(TestOwner&, List&)>& more = {}) {
        // Cleared before the owner is opened, not after, because events raised during building
        // count too. Tests that open several owners in turn thereby get separate counts.
        selections = 0;
        finishedScrolls = 0;
        // The beasts and `more` are captured by value because the owner stores this function,
        // while both parameters are references that may be bound to temporaries of the call. The
        // reference default serves only to reach the fixture's counters.
        return openOwner({{symbol, kList}}, [&, pets, more](TestOwner& owner) {
            owner.addVariable(pets, kValuePetList, kList);
            auto& list = owner.child<List>(kList);
            list.setProtrutionType(List::kProtrudeLeftLinear);
            list.addEventListener(List::kEventNewCenterSelected, [this] { ++selections; });
            // Registered on the owner rather than on the list, so this counter also depends on the
            // event reaching the owner.
            owner.addEventListener(ScrollCollection::kEventFinishScroll, [this] { ++finishedScrolls; });
            // Runs last, so a test can replace what was set above or add variables while the list
            // is still unbuilt.
            if (more) more(owner, list);
        });
    }

    static List& listOf(TestOwner& owner) { return owner.child<List>(kList); }
    static std::vector<Ref<Pet>> shown(List& list) {
        std::vector<Ref<Pet>> pets;
        for (const auto& entry : list.entries()) pets.push_back(entry->getTargetPet());
        return pets;
    }
    // The horizontal offset tells how far an entry sticks out: 0 in the column, about -55 when
    // selected. A beast without an entry gives NaN, which fails both EXPECT_EQ and EXPECT_NEAR, so
    // a missing entry cannot pass for one in place.
    static double offsetOf(List& list, const Ref<Pet>& pet) {
        for (const auto& entry : list.entries()) {
            if (entry->getTargetPet() == pet) return entry->getDisplay()->x();
        }
        return kNaN;
    }

    int selections = 0;
    int finishedScrolls = 0;
};

TEST_F(BeastLists, AListSelectsItsFirstBeastWhileItIsBuilt) {
    const auto a = beast("flame", 2);
    const auto b = beast("flora", 0);
    const auto c = beast("snow", 4);
    preloadPictures({a, b, c});
    const auto owner = open(List::kSymbol, {a, b, c});
    List& list = listOf(*owner);
    EXPECT_THAT(shown(list), testing::ElementsAre(a, b, c)) << "the owner's order, unsorted";
    EXPECT_EQ(list.selectedPet(), a);
    EXPECT_EQ(list.getObject<Pet>(kValuePet), a);
    EXPECT_EQ(selections, 1) << "an owner that listens from its own initialisation hears the first selection";
    EXPECT_EQ(list.petListLength(), 3);
    EXPECT_NEAR(offsetOf(list, a), -55, 0.5) << "the selected entry sticks out to the left";
    loadPictures();
    savePicture("beast-list-plain");
    owner->close();
}

TEST_F(BeastLists, AnEmptyListSelectsNothingAndLetsTheOwnersBeastShowThrough) {
    const auto outside = beast("terra", 1);
    // Published without a widget name, so it belongs to the owner at large. The list finds it by
    // the same lookup that would otherwise give its own selected beast.
    const auto owner = open(List::kSymbol, {}, [&](TestOwner& self, List&) { self.addVariable(outside, kValuePet); });
    List& list = listOf(*owner);
    EXPECT_TRUE(list.entries().empty());
    EXPECT_EQ(list.petListLength(), 0);
    EXPECT_EQ(list.selectedPet(), nullptr);
    EXPECT_EQ(list.getObject<Pet>(kValuePet), outside);
    list.ScrollToPet(*outside);
    EXPECT_EQ(list.selectedPet(), nullptr);
    owner->close();
}

TEST_F(BeastLists, ScrollingToABeastCentresAndSelectsIt) {
    const auto a = beast("flame", 0);
    const auto b = beast("flora", 0);
    const auto c = beast("snow", 0);
    const auto elsewhere = beast("terra", 0);
    const auto owner = open(List::kSymbol, {a, b, c});
    List& list = listOf(*owner);
    list.ScrollToPet(*c);
    EXPECT_EQ(list.selectedPet(), c);
    EXPECT_NEAR(offsetOf(list, c), -55, 0.5);
    EXPECT_EQ(offsetOf(list, a), 0) << "far from the centre, an entry stands in the column";
    // One selection of the first beast while building and one for the scroll. The same count after
    // the unlisted beast shows that the failed scroll raised no event.
    EXPECT_EQ(selections, 2);
    list.ScrollToPet(*elsewhere);
    EXPECT_EQ(list.selectedPet(), c) << "a beast that is not listed changes nothing";
    EXPECT_EQ(selections, 2);
    owner->close();
}

TEST_F(BeastLists, AResetDropsASoldBeastAndKeepsTheScrollPosition) {
    const auto a = beast("flame", 0);
    const auto b = beast("flora", 0);
    const auto c = beast("snow", 0);
    const auto owner = open(List::kSymbol, {a, b, c});
    List& list = listOf(*owner);
    list.ScrollToPet(*c);
    player().sellPet(*a);
    // Restarted here so that the count covers only the reset, not the opening and the scroll
    // before it.
    selections = 0;
    list.resetPetList();
    EXPECT_THAT(shown(list), testing::ElementsAre(b, c));
    int widgets = 0;
    // Counts the child widgets separately from `entries()`, since an old widget could stay
    // attached although the entry list has already dropped it.
    list.forEachChildElementByType<PetSelectorInfo>([&](PetSelectorInfo&) { ++widgets; });
    EXPECT_EQ(widgets, 2) << "no entry of the old build is left behind";
    EXPECT_EQ(list.petListLength(), 2);
    EXPECT_EQ(list.selectedPet(), c) << "the entries are rebuilt where the list stood, and the nearest is chosen";
    EXPECT_EQ(selections, 2) << "the first entry while building, then the one nearest the centre";
    owner->close();
}

TEST_F(BeastLists, AListCanStartOnItsSecondBeast) {
    const auto a = beast("flame", 0);
    const auto b = beast("flora", 0);
    // Asked for during setup, because the starting beast is chosen while the list is built.
    auto owner = open(List::kSymbol, {a, b}, [](TestOwner&, List& list) { list.offsetInitialPet(); });
    EXPECT_EQ(listOf(*owner).selectedPet(), b);
    EXPECT_NEAR(offsetOf(listOf(*owner), b), -55, 0.5);
    owner->close();

    owner = open(List::kSymbol, {a}, [](TestOwner&, List& list) { list.offsetInitialPet(); });
    EXPECT_EQ(listOf(*owner).selectedPet(), a) << "with one beast the first stays selected";
    owner->close();
}

TEST_F(BeastLists, ATapOnAnEntryOpensTheCardUnlessItStoppedAFlick) {
    std::vector<Ref<Pet>> pets;
    for (const char* element : {"flame", "flora", "snow", "terra", "aquatic", "lightning"})
        pets.push_back(beast(element, 0));
    const auto owner = open(List::kSymbol, pets);
    List& list = listOf(*owner);
    // Taken while the list still stands at its first beast. The drag moves the entries, so the
    // point is good again only after the list has scrolled back to that beast.
    const Point entry = middleOf(*list.entries().front());
    const int before = dialogCount();

    const Point start = middleOf(list);
    // Moves up by 40 and then by 80 more, so the pointer is still travelling when it is released
    // and the list coasts on.
    drag({start, {start.x, start.y - 40}, {start.x, start.y - 120}});
    release();
    frames();
    // Fatal, because without a running flick the next tap would be an ordinary one and would prove
    // nothing about stopping.
    ASSERT_TRUE(list.m_IsInFlickingState);
    tap(middleOf(*list.getSelectedObject()));
    EXPECT_EQ(dialogCount(), before) << "the tap only stopped the flick";

    // Lets the list come to rest, so that the second tap is judged as a tap on an entry and not as
    // another stop.
    frames(60);
    list.ScrollToPet(*pets.front());
    tap(entry);
    EXPECT_EQ(dialogCount(), before + 1) << "the beast's card";
    DialogManager::getActive()->close();
    owner->close();
}

TEST_F(BeastLists, AFlingMovesTheSelectionWithTheEntryOnTheLineAndSettlesOnIt) {
    // Four rounds of five elements make twenty beasts, a list long enough for the fling to pass
    // several entries before it ends.
    std::vector<Ref<Pet>> pets;
    for (int i = 0; i < 4; ++i) {
        for (const char* element : {"flame", "flora", "snow", "terra", "aquatic"}) pets.push_back(beast(element, 0));
    }
    const auto owner = open(List::kSymbol, pets);
    List& list = listOf(*owner);
    const Rect window = list.getMaskRectangle();
    ASSERT_GT(window.height, 0);

    // What an observer sees after each step: the entry that sticks out most (the first of equal ones) is the
    // selection and the only entry whose background shows it, and an entry is shown exactly when it reaches into
    // the window.
    int changes = 0;
    Ref<Pet> last = list.selectedPet();
    std::set<Ref<Pet>> passed;
    // Runs after each step and also keeps the tally of changes. A fatal assertion inside it leaves
    // only this lambda, so the test itself goes on with the next step.
    const auto check = [&](const std::string& when) {
        const auto& entries = list.entries();
        // Compares absolute offsets because entries protrude to the left, with negative x.
        // `max_element` returns the first of equal maxima, which settles the choice when two
        // entries stick out equally far.
        const auto most = std::ranges::max_element(entries, [](const auto& a, const auto& b) {
            return std::abs(a->getDisplay()->x()) < std::abs(b->getDisplay()->x());
        });
        ASSERT_NE(most, entries.end());
        EXPECT_EQ(list.getSelectedObject(), *most) << when;
        EXPECT_EQ(list.selectedPet(), (*most)->getTargetPet()) << when;
        for (const auto& entry : entries) {
            const auto background = entry->getDisplayAsContainer()->getChildByName<display::MovieClip>(
                PetSelectorInfo::kSelectionBackground);
            ASSERT_TRUE(background);
            const bool isSelected = entry == list.getSelectedObject();
            EXPECT_EQ(background->currentLabel(), isSelected ? "selected" : "deselected") << when;
            const double top = entry->getDisplay()->localToGlobal({}).y;
            const double bottom = top + entry->getDisplay()->height();
            // Leaves a band of one pixel on either side of each edge where neither state is
            // demanded. With the window's bottom at 400, an entry whose top is at 401 or lower on
            // the screen must be hidden, one at 398 that also reaches below the window's top must
            // be shown, and one at 400 may be either.
            if (top >= window.bottom() + 1 || bottom <= window.top() - 1)
                EXPECT_FALSE(entry->getDisplay()->visible()) << when;
            if (top < window.bottom() - 1 && bottom > window.top() + 1)
                EXPECT_TRUE(entry->getDisplay()->visible()) << when;
        }
        // Sees at most one change per step. If the selection moved twice between two checks,
        // `selections` would grow by two and this by one, so the comparison at the end also rules
        // out such skipped entries.
        if (list.selectedPet() != last) ++changes;
        last = list.selectedPet();
        passed.insert(last);
    };

    const Point start = window.center();
    drag({start, {start.x, start.y - 60}, {start.x, start.y - 140}});
    check("while dragged");
    release();
    frames();
    check("as it is let go");
    ASSERT_TRUE(list.m_IsInFlickingState);
    int coasted = 0;
    // The limit of 300 ends the loop even if the fling never does, and the expectation after it
    // then reports the failure.
    while (list.m_IsInFlickingState && coasted < 300) {
        // Tested at the top of the loop, while the fling still runs. The frame that ends the fling
        // may raise the count, as the loop is then left before this line is reached again.
        EXPECT_EQ(finishedScrolls, 1) << "only the opening's scroll has settled";
        frames();
        check("after " + std::to_string(++coasted) + " frames of the fling");
    }
    EXPECT_FALSE(list.m_IsInFlickingState) << "the fling ends";
    EXPECT_GT(finishedScrolls, 1) << "and says so";
    EXPECT_GE(passed.size(), 4U) << "it travels past several entries";
    EXPECT_EQ(selections, 1 + changes) << "one selection while building, then one for every change seen";
    EXPECT_NEAR(offsetOf(list, list.selectedPet()), -55, 0.5) << "the selected entry comes to rest on the line";
    frames(10);
    EXPECT_EQ(selections, 1 + changes) << "a list at rest selects nothing more";
    owner->close();
}

TEST_F(BeastLists, AnEntrySaysWhyItsBeastCannotJoinTheParty) {
    const auto small = beast("flame", 0);
    const auto member = beast("flora", 0);
    // The party has to be filled before its size is read below, because the limits of the cases
    // are built on that size.
    player().setPartySlot(0, member->getIndex());
    const int slots = small->tag->spaceShipSlots();
    const int used = player().getCurrentSpaceShipSize(0);
    struct Case {
        Ref<Pet> pet;
        bool overridden;
        int limit;
        std::string text;
    };
    // The limits lie on both sides of the exact fit. With 3 slots used and a beast that needs 2, a
    // limit of 4 gives the refusal and a limit of 5 gives no text. A member is refused even at 99,
    // and the override silences that reason even at a limit of 0.
    for (const Case& c : {Case{member, false, 99, "spaceshipdialog_2_info"},
                          Case{small, false, used + slots - 1, "spaceshipdialog_1_info"},
                          Case{small, false, used + slots, ""}, Case{member, true, 0, ""}}) {
        const auto owner = open(List::kSymbol, {c.pet}, [&](TestOwner& self, List&) {
            self.addVariable(0, kValuePetPartyId);
            self.addVariable(c.limit, kValueSpaceshipLimit);
            self.addVariable(c.overridden, kValuePetBpOverrider);
        });
        // An empty text stands for no message and is compared as it is, without being looked up as
        // a key.
        const std::string expected = c.text.empty() ? "" : LocalizationManager::msg(c.text);
        EXPECT_EQ(listOf(*owner).entries().front()->infoText(), expected) << c.text << " at the limit " << c.limit;
        owner->close();
    }
}

TEST_F(BeastLists, BothListsApplyTheFilterWords) {
    const auto flameRare = beast("flame", 2);
    const auto floraRare = beast("flora", 2);
    const auto flameCommon = beast("flame", 0);
    struct Case {
        std::uint32_t elements, rarity;
        std::vector<Ref<Pet>> shown;
    };
    // A word of 0 does not restrict, and a beast has to pass both words: elements 2 keeps the two
    // flame beasts, rarity 4 the two of order 2, and both together only the rare flame one. The
    // case that shows nothing must stay last, because the check for a null selection after the
    // loop relies on an empty list.
    const std::vector<Case> cases = {{0, 4, {flameRare, floraRare}},
                                     {2, 0, {flameRare, flameCommon}},
                                     {2, 4, {flameRare}},
                                     {63, 0, {flameRare, floraRare, flameCommon}},
                                     {0, 64, {flameRare, floraRare, flameCommon}},
                                     {16, 0, {}}};
    for (const char* symbol : {List::kSymbol, Light::kSymbol}) {
        const auto owner = open(symbol, {flameRare, floraRare, flameCommon});
        List& list = listOf(*owner);
        for (const Case& c : cases) {
            // One list goes through the cases in turn, so new words must replace the old ones:
            // after the case with a single beast, the next shows three again.
            list.setFilters(c.elements, c.rarity);
            list.resetPetList();
            EXPECT_EQ(shown(list), c.shown) << symbol << " with " << c.elements << " and " << c.rarity;
        }
        EXPECT_EQ(list.petListLength(), 3) << "the source list is counted, not the entries";
        EXPECT_EQ(list.selectedPet(), nullptr) << "after a reset that shows nothing, nothing is selected";
        owner->close();
    }
}

TEST_F(BeastLists, TheLightListPreselectsTheLastBredBeastWhenItShowsIt) {
    const auto a = beast("flame", 0);
    const auto b = beast("flora", 0);
    const auto c = beast("snow", 0);
    // The last-bred beast is published under the list's own name, and during setup, so that it is
    // known when the list picks its first selection.
    auto owner =
        open(Light::kSymbol, {a, b, c}, [&](TestOwner& self, List&) { self.addVariable(b, kValueLastBredPet, kList); });
    EXPECT_EQ(listOf(*owner).selectedPet(), b);
    EXPECT_NEAR(offsetOf(listOf(*owner), b), -55, 0.5) << "and centres it";
    EXPECT_EQ(selections, 2) << "the first entry, then the last-bred beast";
    owner->close();

    // The last-bred beast is not among the listed ones here, so the first selection stands and no
    // second event follows.
    owner =
        open(Light::kSymbol, {a, c}, [&](TestOwner& self, List&) { self.addVariable(b, kValueLastBredPet, kList); });
    EXPECT_EQ(listOf(*owner).selectedPet(), a);
    EXPECT_EQ(selections, 1);
    owner->close();
}

// The share is a percentage that the game works out, so it reads as the language writes one: "37 %" in German.
TEST_F(BeastLists, TheCrystalShareIsWrittenAsTheLanguageWritesAPercentage) {
    using L = LocalizationManager;
    const auto a = beast("flame", 0, 10);
    const int max = a->getCrystalEnhancementMax();
    // The share below divides by this maximum, so a beast without one must end the test here.
    ASSERT_GT(max, 0);
    a->incCrystalEnhancement(static_cast<int>(std::ceil(max * 0.379)));
    // Integer division cuts the fraction off. With a maximum of 1000 and a beast that starts at 0,
    // 379 points are added, and 37900 / 1000 gives 37, not 38.
    const std::string share = std::to_string(a->getCrystalEnhancement() * 100 / max);
    preloadPictures({a});
    for (const auto& [language, sign] : {std::pair{L::kLanguageEnglish, "%"},
                                         {L::kLanguageGerman, "\u00a0%"},
                                         {L::kLanguageFrench, "\u00a0%"},
                                         {L::kLanguageItalian, "%"}}) {
        // Set before the list is opened, so that the entry writes its text under this language.
        L::setLanguage(language);
        const auto owner = open(Light::kSymbol, {a});
        frames();
        EXPECT_EQ(textOf(*listOf(*owner).entries().at(0), PetSelectorInfoLight::kCrystalText), share + sign)
            << language;
        owner->close();
    }
    // The language is shared state that outlives this test, and others expect the English form
    // with no space before the sign.
    L::setLanguage(L::kLanguageEnglish);
}

TEST_F(BeastLists, MirroredEntriesAndTheCrystalShare) {
    const auto a = beast("flame", 0, 10);
    const auto b = beast("flora", 0, 10);
    ASSERT_GT(a->getCrystalEnhancementMax(), 0);
    const int max = a->getCrystalEnhancementMax();
    // Only the first beast is enhanced. The second stays as created and serves as the case without
    // a share.
    a->incCrystalEnhancement(static_cast<int>(std::ceil(max * 0.379)));
    const int expected = a->getCrystalEnhancement() * 100 / max;
    preloadPictures({a, b});
    const auto owner = open(Light::kReverseSymbol, {a, b}, [](TestOwner&, List& list) {
        // The cast is unchecked and holds because the reverse symbol opens a light list. The type
        // is set during setup, before the entries are made from the matching symbol.
        static_cast<Light&>(list).setSelectorType(Light::kSelectionTypeReverse);
    });
    List& list = listOf(*owner);
    frames();
    for (const auto& entry : list.entries())
        EXPECT_EQ(entry->getDisplay()->linkageName(), PetSelectorInfoLight::kReverseSymbol);
    auto& first = *list.entries().at(0);
    auto& second = *list.entries().at(1);
    EXPECT_EQ(textOf(first, PetSelectorInfoLight::kCrystalText), std::to_string(expected) + "%");
    EXPECT_TRUE(first.clip().getChildByName(PetSelectorInfoLight::kCrystalClip)->visible());
    // Without any enhancement the text is empty rather than "0%", and the clip is hidden with it.
    EXPECT_EQ(textOf(second, PetSelectorInfoLight::kCrystalText), "");
    EXPECT_FALSE(second.clip().getChildByName(PetSelectorInfoLight::kCrystalClip)->visible());
    loadPictures();
    savePicture("beast-list-light-reverse");
    owner->close();
}

TEST_F(BeastLists, TheLightListSlidesOutAndInWithANewList) {
    const auto a = beast("flame", 0);
    const auto b = beast("flora", 0);
    const auto owner = open(Light::kSymbol, {a, b});
    auto& list = static_cast<Light&>(listOf(*owner));
    // Drops the scroll that settled during opening, so that the two counted below belong to the
    // change of list.
    finishedScrolls = 0;
    owner->addVariable(std::vector<Ref<Pet>>{b}, kValuePetList, kList);
    list.updatePetList();
    // One duration covers the slide out. By its end the entries have been rebuilt from the new
    // beasts and the slide in is under way; the second duration completes it.
    frames(Light::kAnimationDuration);
    EXPECT_EQ(list.animationState(), Light::kAnimationStateIn);
    EXPECT_THAT(shown(list), testing::ElementsAre(b));
    frames(Light::kAnimationDuration);
    EXPECT_EQ(list.animationState(), Light::kAnimationStateNone);
    EXPECT_EQ(finishedScrolls, 2) << "at the rebuild and at the end";
    EXPECT_NEAR(offsetOf(list, b), -55, 1) << "within a pixel of its place";

    owner->addVariable(std::vector<Ref<Pet>>{}, kValuePetList, kList);
    list.updatePetList();
    // Both halves pass in one go, as only the final state matters here.
    frames(2 * Light::kAnimationDuration);
    EXPECT_TRUE(list.entries().empty());
    // The owner publishes no beast of its own in this test, so null shows that the list has
    // withdrawn its former selection.
    EXPECT_EQ(list.getObject<Pet>(kValuePet), nullptr);
    owner->close();
}

TEST_F(BeastLists, TheDraggableListHidesTheEditedPartyAndFilteredBeasts) {
    const auto flora = beast("flora", 0);
    const auto member = beast("flora", 1);
    const auto flame = beast("flame", 0);
    const auto flora2 = beast("flora", 2);
    player().setPartySlot(0, member->getIndex());
    // Opened without the fixture's `open`, whose setup expects a centre-select list. The party id
    // is published for the whole owner and makes the list leave out that party's members.
    const auto owner = openOwner({{"PetListVerticalDragableMC", kList}}, [&](TestOwner& self) {
        self.addVariable(std::vector<Ref<Pet>>{flora, member, flame, flora2}, kValuePetList, kList);
        self.addVariable(0, kValuePetPartyId);
    });
    auto& list = owner->child<PetListVerticalDragable>(kList);
    EXPECT_THAT(list.listedPets(), testing::ElementsAre(flora, flame, flora2));
    list.setFilters(4, 0);
    frames();
    EXPECT_THAT(list.listedPets(), testing::ElementsAre(flora, flora2));
    std::vector<double> tops;
    list.forEachChildElementByType<PetSelectorInfo>([&](PetSelectorInfo& entry) {
        // Entries that are no longer attached to a parent are passed over, so only the placed ones
        // are measured. The two that remain stand at 0 and 140, which shows that hidden beasts
        // leave no gap.
        if (entry.getDisplay()->parent()) tops.push_back(entry.getDisplay()->y());
    });
    EXPECT_THAT(tops, testing::ElementsAre(0, PetListVerticalDragable::kEntrySpacing)) << "from the top, 140 apart";

    // An index of -1 empties the slot. The filter is still set, so the former member returns as a
    // flora beast while the flame one stays hidden.
    player().setPartySlot(0, -1);
    list.updateDisplay();
    frames();
    EXPECT_THAT(list.listedPets(), testing::ElementsAre(flora, member, flora2)) << "back in the owner's order";

    const int before = dialogCount();
    tap(middleOf(list.child("PetSelectorInfoMC")));
    EXPECT_EQ(dialogCount(), before + 1) << "a tap on an entry opens the beast's card";
    // Closes the beast's card and the owner together, since both are still open at this point.
    DialogManager::closeAll();
}

}  // namespace
}  // namespace driftkin::test
