#pragma once

#include "platform/core/Core.h"
#include "platform/scene/Events.h"

namespace driftkin::scene {

class Container;
class Filter;
class Painter;
class Stage;
class FilterCache;

/// Something with a place in the GPU scene. Angles are in radians.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    const std::string& name() const { return m_Name; }
    void setName(const std::string& name) { m_Name = name; }

    // Placement

    double x() const { return m_X; }
    double y() const { return m_Y; }
    double pivotX() const { return m_PivotX; }
    double pivotY() const { return m_PivotY; }
    double scaleX() const { return m_ScaleX; }
    double scaleY() const { return m_ScaleY; }
    double skewX() const { return m_SkewX; }
    double skewY() const { return m_SkewY; }
    double rotation() const { return m_Rotation; }
    virtual void setX(double x);
    virtual void setY(double y);
    void setPosition(double x, double y);
    void setPivotX(double x);
    void setPivotY(double y);
    virtual void setScaleX(double scale);
    virtual void setScaleY(double scale);
    void setSkewX(double angle);
    void setSkewY(double angle);
    /// Stored within [-pi, pi].
    void setRotation(double angle);

    /// The size in the parent's coordinates. Setting it sets the scale, which loses a flip.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double width);
    virtual void setHeight(double height);

    // Appearance

    double alpha() const { return m_Alpha; }
    virtual void setAlpha(double alpha);
    bool visible() const { return m_Visible; }
    virtual void setVisible(bool visible) { m_Visible = visible; }
    bool touchable() const { return m_Touchable; }
    void setTouchable(bool touchable) { m_Touchable = touchable; }
    Ref<Filter> filter() const;
    virtual void setFilter(const Ref<Filter>& filter);
    /// False when hidden, fully transparent or scaled to nothing.
    bool hasVisibleArea() const { return m_Visible && m_Alpha != 0 && m_ScaleX != 0 && m_ScaleY != 0; }

    // The tree

    Ref<Container> parent() const;
    Ref<Stage> stage() const;
    /// True for the object itself and for everything above it.
    bool isWithin(const DisplayObject& ancestor) const;
    void removeFromParent(bool dispose = false);
    /// Drops the filter and every listener. The object stays in its parent, and textures stay with their owners.
    virtual void dispose();
    EventDispatcher* eventParent() const override;

    // Geometry. A null space is the object's own.

    /// From the object's coordinates to its parent's.
    const Matrix& transformationMatrix() const;
    /// From the object's coordinates to those of any other object. Unconnected trees count as sharing their origin.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    virtual Rect getBounds(const DisplayObject* targetSpace) const = 0;
    /// The bounds in the parent's coordinates, with or without a parent.
    Rect bounds() const;
    Point localToGlobal(Point point) const;
    Point globalToLocal(Point point) const;
    /// The frontmost object at a point in this object's coordinates. A touch misses what is hidden or not touchable.
    virtual Ref<DisplayObject> hitTest(Point localPoint, bool forTouch = false);

    // Drawing

    /// Draws the object, filter included, with `matrix` in place of its own placement and `alpha` for its own.
    void paint(Painter& painter, const Matrix& matrix, double alpha);

protected:
    /// Draws the content. This runs only when a picture is wanted, so no game rule belongs here.
    virtual void paintContent(Painter& painter, const Matrix& matrix, double alpha) = 0;

    /// The box around a rectangle of this object's coordinates, in another space.
    Rect transformBounds(const Rect& local, const DisplayObject* targetSpace) const;
    bool takesTouches() const { return m_Visible && m_Touchable; }

private:
    friend class Container;

    Matrix globalMatrix() const;
    void place(double& field, double value);

    std::string m_Name;
    /// Cleared by the container when it lets go or dies.
    Container* m_Parent = nullptr;
    double m_X = 0, m_Y = 0;
    double m_PivotX = 0, m_PivotY = 0;
    double m_ScaleX = 1, m_ScaleY = 1;
    double m_SkewX = 0, m_SkewY = 0;
    double m_Rotation = 0;
    double m_Alpha = 1;
    bool m_Visible = true;
    bool m_Touchable = true;
    mutable bool m_MatrixStale = false;
    mutable Matrix m_Matrix;
    Ref<Filter> m_Filter;
    std::unique_ptr<FilterCache> m_FilterCache;
};

}  // namespace driftkin::scene
