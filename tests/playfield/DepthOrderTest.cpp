/*
 * Checks how a container's children are put in depth order after objects move. The sort relies on
 * each object's moved mark: with none set the order stays, with one set that object is reinserted,
 * with more everything is sorted, and the marks are cleared afterwards. The tests compare the
 * children as a list of columns, where -1 stands for the child that belongs to no object.
 */
#include "engine/objects/GameObj.h"
#include "engine/playfield/Iso.h"
#include "platform/scene/Container.h"

#include <gmock/gmock.h>

namespace driftkin {
namespace {

/// A hundred objects from back to front in a container, none marked as moved, and one child that is no object.
class DepthOrder : public testing::Test {
protected:
    void SetUp() override {
        Iso::setScale(1);
        container = make<scene::Container>();
        stranger = make<scene::Container>();
        // Added first, at index 0, so a test can see the sort move it to the end.
        container->addChild(stranger);
        for (int i = 0; i < 100; ++i) {
            const Ref<GameObj> obj = make<GameObj>();
            obj->pos = {static_cast<double>(i), 0, 0};
            obj->addToModelDictionary();
            // Starts each object unmarked, so that the number of marks a sort meets is exactly
            // what the test sets.
            obj->clearPosUpdated();
            container->addChild(obj->m_Model);
            objects.push_back(obj);
        }
    }

    std::vector<int> order() const {
        std::vector<int> columns;
        for (const Ref<scene::DisplayObject>& child : container->children()) {
            const Ref<GameObj> obj = GameObj::modelToGameObj(*child);
            columns.push_back(obj ? static_cast<int>(obj->pos.x) : -1);
        }
        return columns;
    }

    std::vector<int> expected(std::vector<int> columns) const {
        // The child without an object belongs at the last index, after all the objects.
        columns.push_back(-1);
        return columns;
    }

    static std::vector<int> ascending() {
        std::vector<int> columns(100);
        std::iota(columns.begin(), columns.end(), 0);
        return columns;
    }

    Ref<scene::Container> container;
    Ref<scene::Container> stranger;
    std::vector<Ref<GameObj>> objects;
};

TEST_F(DepthOrder, NothingMovedKeepsTheOrderAndPutsOtherChildrenBehind) {
    Iso::sortChildrenByDepth(*container);
    EXPECT_EQ(order(), expected(ascending()));
}

TEST_F(DepthOrder, OneMovedObjectIsReinsertedAlone) {
    // Column 5 moves onto column 40; moving forwards, it goes behind the object of equal depth.
    objects[5]->pos.x = 40;
    objects[5]->positionUpdated = true;
    Iso::sortChildrenByDepth(*container);
    std::vector<int> columns = ascending();
    columns.erase(columns.begin() + 5);
    // With 5 gone, column 40 sits at index 39. Both objects now read as 40, so this list can't
    // tell them apart; the index checks below show which one comes first.
    columns.insert(columns.begin() + 39, 40);
    EXPECT_EQ(order(), expected(columns));
    EXPECT_EQ(container->getChildIndex(objects[40]->m_Model), 39);
    EXPECT_EQ(container->getChildIndex(objects[5]->m_Model), 40);
    EXPECT_FALSE(objects[5]->wasPosUpdated());
}

TEST_F(DepthOrder, TwoMovedObjectsSortEverything) {
    objects[5]->pos.x = 40.2;
    objects[5]->positionUpdated = true;
    objects[90]->pos.x = 1;
    objects[90]->positionUpdated = true;
    Iso::sortChildrenByDepth(*container);
    std::vector<int> columns;
    for (const Ref<scene::DisplayObject>& child : container->children()) {
        // Object 90 now ties with object 1, and either order is right, so the test compares depths
        // rather than columns.
        if (const Ref<GameObj> obj = GameObj::modelToGameObj(*child)) columns.push_back(obj->depth);
    }
    EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end()));
    for (const Ref<GameObj>& obj : objects) EXPECT_FALSE(obj->wasPosUpdated());
}

}  // namespace
}  // namespace driftkin
