// The store's list of cards as a desktop player meets it: it opens with whole cards and the edge of the next column,
// which tells that it goes on, and a drag moves the cards as far as the pointer moves.

#include "game/Globals.h"
#include "game/hud/dialog/store/StoreDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/hud/store/StoreWidgets.h"
#include "game/screen/Game.h"
#include "managers/DialogManager.h"
#include "managers/store/StoreManager.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "support/game/WindowSizes.h"

namespace driftkin::test {
namespace {

class StoreList : public SizedJourney {
protected:
    /// Opens the store on its currencies, the longest tab of a new player.
    StoreItems& openCurrencies() {
        start(Save::afterTutorial());
        tap(*Game::getInstance()->m_MainHud->findChild("ShopButtonMC"));
        const auto store = DialogManager::getDialogByType<StoreDialog>();
        if (!store) throw std::runtime_error("the store did not open");
        tap(store->child("currency"));
        return *store->storeItems();
    }
};

/// The cards of the list that a player sees, wholly or in part, with where they stand on the stage.
std::vector<Rect> shownCards(const ScrollCollection& list) {
    std::vector<Rect> cards;
    const auto holder = list.getDragObjectAsContainer();
    for (int index = 0; holder && index < holder->numChildren(); ++index) {
        const auto card = holder->getChildAt(index);
        const Rect box = card->getBounds(&*Globals::nativeStage);
        if (card->visible() && box.intersects(list.getMaskRectangle())) cards.push_back(box);
    }
    return cards;
}

Point firstCardOf(const ScrollCollection& list) {
    const auto holder = list.getDragObjectAsContainer();
    if (!holder || holder->numChildren() == 0) throw std::runtime_error("the list has no cards");
    return holder->getChildAt(0)->localToGlobal({});
}

std::string describe(const Rect& box) {
    return fmt::format("{:.0f},{:.0f} {:.0f}x{:.0f}", box.x, box.y, box.width, box.height);
}

/// The edge of the window at which a card may show cut, telling that the list goes on that way.
enum class CutEdge { kRight, kLeft };

/// Every card shown lies wholly in the list's window, and on the screen, except one column cut by the window's edge on
/// that side, where the list goes on.
void expectWholeCardsButAtTheEdge(const ScrollCollection& list, const Rect& screen, const std::string& when,
                                  CutEdge edge) {
    const Rect window = list.getMaskRectangle();
    const Rect area = window.intersection(screen).inflated(1, 1);
    const std::vector<Rect> cards = shownCards(list);
    int whole = 0;
    int cut = 0;
    for (const Rect& card : cards) {
        if (area.containsRect(card)) {
            ++whole;
            continue;
        }
        const double across = edge == CutEdge::kRight ? window.right() : window.left();
        const bool cutThere =
            card.left() < across && card.right() > across && card.top() >= area.top() && card.bottom() <= area.bottom();
        EXPECT_TRUE(cutThere) << when << ", a card at " << describe(card) << " is cut by the list's window "
                              << describe(window) << " elsewhere than at its "
                              << (edge == CutEdge::kRight ? "right" : "left") << " edge";
        ++cut;
    }
    EXPECT_GE(whole, 4) << "two columns of whole cards at least, " << when;
    EXPECT_GT(cut, 0) << "no card shows that the list goes on, " << when;
}

/// Whether the card placed last is shown, wholly, in the window.
bool lastCardShown(const ScrollCollection& list) {
    const auto holder = list.getDragObjectAsContainer();
    if (!holder || holder->numChildren() == 0) return false;
    const auto card = holder->getChildAt(holder->numChildren() - 1);
    return card->visible() &&
           list.getMaskRectangle().inflated(1, 1).containsRect(card->getBounds(&*Globals::nativeStage));
}

TEST_P(StoreList, ShowsWholeCardsAndTheEdgeOfTheNextAtItsStartAndAtItsEnd) {
    const StoreItems& list = openCurrencies();
    runFor(1000);
    savePicture(fmt::format("journey-store-open-{}x{}", m_StageWidth, m_StageHeight));
    const Rect screen{0, 0, double(m_StageWidth), double(m_StageHeight)};
    expectWholeCardsButAtTheEdge(list, screen, "as the tab opens", CutEdge::kRight);

    // Dragged as far as it goes, the list ends with its last card at the window's edge.
    const Rect window = list.getMaskRectangle();
    const Point from{window.right() - 20, window.y + window.height / 2};
    for (int pull = 0; pull < 4; ++pull) drag(from, {window.x + 20, from.y});
    savePicture(fmt::format("journey-store-end-{}x{}", m_StageWidth, m_StageHeight));
    EXPECT_TRUE(lastCardShown(list)) << "the last card can be brought into view";
    expectWholeCardsButAtTheEdge(list, screen, "at the end of the list", CutEdge::kLeft);
}

TEST_P(StoreList, ADragMovesTheCardsAsFarAsThePointer) {
    const StoreItems& list = openCurrencies();
    runFor(1000);
    const Rect window = list.getMaskRectangle();
    const Point from{window.x + window.width * 0.8, window.y + window.height / 2};
    const Point before = firstCardOf(list);
    constexpr double kTravel = 200;
    drag(from, from - Point{kTravel, 0});
    const Point moved = firstCardOf(list) - before;
    EXPECT_NEAR(moved.x, -kTravel, 1) << "the pointer went " << kTravel << " pixels to the left";
    EXPECT_EQ(moved.y, 0);
}

INSTANTIATE_TEST_SUITE_P(Windows, StoreList, kWindowSizes, windowSizeName);

}  // namespace
}  // namespace driftkin::test
