#pragma once

#include "platform/scene/DisplayObject.h"

namespace driftkin::scene {

struct DrawList;

/// An ordered group of display objects; the first child lies at the back. A bad index throws `std::out_of_range`.
/// `Event::ADDED` and `REMOVED` bubble from the child; `ADDED_TO_STAGE` and `REMOVED_FROM_STAGE` go to its whole
/// subtree. The removal events come while the child is still in place.
class Container : public DisplayObject {
public:
    Container();
    ~Container() override;

    /// Takes the child from its present parent. A child that is already here only moves, without events.
    void addChild(const Ref<DisplayObject>& child);
    void addChildAt(const Ref<DisplayObject>& child, int index);
    /// Does nothing for an object that is not a child.
    void removeChild(const Ref<DisplayObject>& child, bool dispose = false);
    Ref<DisplayObject> removeChildAt(int index, bool dispose = false);
    void removeChildren(bool dispose = false);

    int numChildren() const { return static_cast<int>(m_Children.size()); }
    /// Copy the list before a loop that may change it.
    const std::vector<Ref<DisplayObject>>& children() const { return m_Children; }
    Ref<DisplayObject> getChildAt(int index) const;
    Ref<DisplayObject> getChildByName(const std::string& name) const;
    /// -1 for an object that is not a child.
    int getChildIndex(const Ref<DisplayObject>& child) const;
    void setChildIndex(const Ref<DisplayObject>& child, int index);
    void swapChildrenAt(int first, int second);
    /// True for the container itself and for descendants at any depth.
    bool contains(const Ref<DisplayObject>& object) const;

    /// Freezes the picture of the children as it is when next drawn, until `flatten` or `unflatten` is called again.
    virtual void flatten();
    void unflatten();
    bool isFlattened() const { return m_Flattened; }

    /// Also disposes the children, which stay in place.
    void dispose() override;
    /// Hidden children count. Without children the bounds are the origin, with no size.
    Rect getBounds(const DisplayObject* targetSpace) const override;
    Ref<DisplayObject> hitTest(Point localPoint, bool forTouch = false) override;

protected:
    void paintContent(Painter& painter, const Matrix& matrix, double alpha) override;

private:
    static void broadcast(DisplayObject& root, const char* type);
    void paintChildren(Painter& painter, const Matrix& matrix, double alpha);

    std::vector<Ref<DisplayObject>> m_Children;
    /// Children whose removal is being announced, so that a listener can remove them again without recursing.
    std::vector<const DisplayObject*> m_Leaving;
    bool m_Flattened = false;
    std::unique_ptr<DrawList> m_FlatPicture;
};

}  // namespace driftkin::scene
