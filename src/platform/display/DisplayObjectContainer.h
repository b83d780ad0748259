#pragma once

#include "platform/display/DisplayObject.h"

namespace driftkin::display {

/// A display object with children, ordered from back to front.
///
/// An index out of range throws `std::out_of_range`; an object that is not a child, or one that would contain
/// itself, throws `std::invalid_argument`.
class DisplayObjectContainer : public InteractiveObject {
public:
    ~DisplayObjectContainer() override;

    int numChildren() const { return static_cast<int>(m_Children.size()); }
    /// Copy it before a loop that may add or remove children.
    const std::vector<Ref<DisplayObject>>& children() const { return m_Children; }
    Ref<DisplayObject> getChildAt(int index) const;
    /// The first direct child of that name, or null.
    Ref<DisplayObject> getChildByName(const std::string& name) const;
    /// Null also when the child is of another class: `getChildByName<TextField>("title")`.
    template <class T>
    Ref<T> getChildByName(const std::string& name) const {
        return refCast<T>(getChildByName(name));
    }
    int getChildIndex(const DisplayObject& child) const;
    /// True for this container and for everything below it.
    bool contains(const DisplayObject& object) const;

    /// Takes the child from its former parent. A present child is only moved.
    void addChild(const Ref<DisplayObject>& child);
    void addChildAt(const Ref<DisplayObject>& child, int index);
    void removeChild(const Ref<DisplayObject>& child);
    Ref<DisplayObject> removeChildAt(int index);
    void removeChildren();
    void setChildIndex(const Ref<DisplayObject>& child, int index);

    /// When off, hits on the children count as hits on this container.
    bool mouseChildren() const { return m_MouseChildren; }
    void setMouseChildren(bool enabled) { m_MouseChildren = enabled; }

protected:
    std::optional<Rect> boundsUnder(const Matrix& transform) const override;
    DisplayObjectContainer* asContainer() override { return this; }

private:
    friend class DamageTracker;

    static void announce(DisplayObject& root, const char* type);

    void checkIndex(int index, int count) const;
    void detach(DisplayObject& child);

    std::vector<Ref<DisplayObject>> m_Children;
    bool m_MouseChildren = true;
    Rect m_Vacated;  ///< What removed children covered at the last render.
};

}  // namespace driftkin::display
