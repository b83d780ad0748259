#pragma once

#include <list>
#include <map>
#include <memory>
#include <optional>

#include "platform/core/Core.h"
#include "platform/display/Effects.h"
#include "platform/display/Events.h"

namespace driftkin::display {

class DisplayObjectContainer;
class Stage;
struct Canvas;
struct Layer;

/// Anything that has a place in the classic display list.
class DisplayObject : public EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    /// The instance name; an object that was given none has a unique one, "instance" and a number.
    const std::string& name() const { return m_Name; }
    void setName(const std::string& name) { m_Name = name; }

    /// The linkage name of the library symbol that this is an instance of; empty for anything else.
    virtual const std::string& linkageName() const;

    Ref<DisplayObjectContainer> parent() const;
    Ref<Stage> stage() const;
    void removeFromParent();
    EventDispatcher* eventParent() const override;

    // Placement in the parent. Values that are not finite are ignored.

    double x() const { return m_Matrix.tx; }
    double y() const { return m_Matrix.ty; }
    void setX(double x) { setPosition(x, y()); }
    void setY(double y) { setPosition(x(), y); }
    void setPosition(double x, double y);
    double scaleX() const { return m_ScaleX; }
    double scaleY() const { return m_ScaleY; }
    void setScaleX(double scale) { setScale(scale, m_ScaleY); }
    void setScaleY(double scale) { setScale(m_ScaleX, scale); }
    void setScale(double scale) { setScale(scale, scale); }
    void setScale(double scaleX, double scaleY);
    /// Degrees clockwise, from -180 to 180.
    double rotation() const { return m_Rotation; }
    void setRotation(double degrees);
    const Matrix& matrix() const { return m_Matrix; }
    void setMatrix(const Matrix& matrix);

    /// The size of the bounds in the parent. Setting it changes the scale; an empty object keeps its scale.
    double width() const;
    double height() const;
    virtual void setWidth(double width);
    virtual void setHeight(double height);

    // Geometry. Bounds take in hidden and masked children, and leave out filters.

    /// The bounds in the coordinates of `space`; with null, in those of the stage or the detached tree.
    Rect getBounds(const Ref<DisplayObject>& space) const;
    Matrix concatenatedMatrix() const;
    Point localToGlobal(Point point) const;
    Point globalToLocal(Point point) const;
    /// Whether a stage point lies in the bounds or, with `shapeFlag`, on something drawn.
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    /// The pointer in this object's coordinates.
    double mouseX() const;
    double mouseY() const;

    // Appearance

    bool visible() const { return m_Visible; }
    void setVisible(bool visible);
    double alpha() const { return m_Color.alphaMultiplier; }
    void setAlpha(double alpha);
    /// Its alpha multiplier is `alpha()`.
    const ColorTransform& colorTransform() const { return m_Color; }
    void setColorTransform(const ColorTransform& transform);
    const FilterList& filters() const { return m_Filters; }
    void setFilters(FilterList filters);
    /// A mask is not drawn itself; this object shows, and takes hits, only where the mask has a fill.
    Ref<DisplayObject> mask() const { return m_Mask; }
    void setMask(const Ref<DisplayObject>& mask);
    /// Keeps the drawn pixels for as long as the object is only moved.
    bool cacheAsBitmap() const { return m_CacheAsBitmap; }
    void setCacheAsBitmap(bool cache);

protected:
    /// The bounds of the content after `transform`; nothing for an object without content.
    virtual std::optional<Rect> boundsUnder(const Matrix& transform) const;
    /// The bounds of what the object draws itself, children aside.
    virtual std::optional<Rect> ownBounds() const { return std::nullopt; }
    /// How far drawing may reach beyond `ownBounds`.
    virtual double overhang() const { return 0; }
    virtual bool ownContentContains(Point local) const;
    virtual void paint(Canvas& canvas) const;
    /// Adds the area that the object covers as a mask to the canvas's path.
    virtual void traceMask(Canvas& canvas) const;
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    /// Steps the object's own animation, before the frame event.
    virtual void advance() {}
    virtual bool isAnimated() const { return false; }

    /// What the object itself draws has changed.
    void contentChanged();
    /// To be called when the object's animation may have begun to run: the stage's frame visits only the objects
    /// that may be animated or hear the frame's start, and drops one from them once neither holds.
    void mayTick();

private:
    friend class DamageTracker;
    friend class DisplayObjectContainer;
    friend class Graphics;
    friend class Picker;
    friend class Renderer;
    friend class Stage;

    static std::list<DisplayObject*>& living();
    /// The objects that the stage's frame visits, in the order in which they were made.
    static std::map<std::uint64_t, DisplayObject*>& ticking();

    void onListening(std::string_view type) override;

    void rebuildMatrix();
    void placementChanged();
    void markAncestors();

    std::string m_Name;
    DisplayObjectContainer* m_Parent = nullptr;
    Matrix m_Matrix;
    double m_ScaleX = 1;
    double m_ScaleY = 1;
    double m_Rotation = 0;
    double m_Skew = 0;
    ColorTransform m_Color;
    FilterList m_Filters;
    Ref<DisplayObject> m_Mask;
    DisplayObject* m_Masked = nullptr;
    bool m_Visible = true;
    bool m_CacheAsBitmap = false;
    bool m_Leaving = false;
    std::list<DisplayObject*>::iterator m_LivingEntry;
    bool m_Ticking = false;

    bool m_Changed = true;
    bool m_DescendantChanged = false;
    Rect m_ShownBounds;  ///< What the last render covered, in the parent's coordinates.
    mutable std::optional<Rect> m_PaintBounds;
    mutable std::unique_ptr<Layer> m_Layer;
};

/// A display object that can be the target of pointer and key events.
class InteractiveObject : public DisplayObject {
public:
    /// When off, hits on this object go to what lies beneath it, or else to its parent.
    bool mouseEnabled() const { return m_MouseEnabled; }
    void setMouseEnabled(bool enabled) { m_MouseEnabled = enabled; }
    /// When on, the second of two quick clicks arrives as a double click instead.
    bool doubleClickEnabled() const { return m_DoubleClickEnabled; }
    void setDoubleClickEnabled(bool enabled) { m_DoubleClickEnabled = enabled; }

private:
    bool m_MouseEnabled = true;
    bool m_DoubleClickEnabled = false;
};

}  // namespace driftkin::display
