/*
 * Keeps an object's place, look and mask in the display list, and records what must be drawn again
 * after a change. Placement is held twice, as a matrix and as scale, rotation and skew; setters on
 * either side bring the other into line. Setters that find a real change end in
 * `placementChanged`, or in `contentChanged` when the object's own cached drawing is stale too,
 * and both pass the news to ancestors and to objects masked from this subtree. Sizes and bounds
 * come from `boundsUnder`, which containers override to take in their children.
 */
#include "platform/display/DisplayObject.h"

#include <numbers>

#include "platform/display/Stage.h"
#include "platform/display/detail/Canvas.h"
#include "platform/display/detail/Picker.h"
#include "platform/display/detail/Renderer.h"
#include "platform/display/detail/Space.h"

namespace driftkin::display {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180;

std::string automaticName() {
    static std::uint64_t s_Count = 0;
    return "instance" + std::to_string(++s_Count);
}

/// The scale of one axis at which the bounds get the wanted extent, given what each axis adds to it per unit of scale.
double scaleForExtent(double wanted, double scale, double ownShare, double otherExtent) {
    // With 100 wanted, 20 of it from the other axis and 40 added per unit of scale, the result is
    // 80 / 40 = 2. An extent below the other axis's part gives 0, and the sign of the old scale is
    // kept, so a mirrored object stays mirrored.
    return std::copysign(std::max(0.0, wanted - otherExtent) / ownShare, scale);
}

}  // namespace

std::list<DisplayObject*>& DisplayObject::living() {
    // Never destroyed: statics may hold display objects until the very end.
    static auto* s_Living = new std::list<DisplayObject*>;
    return *s_Living;
}

// The list iterator is kept so that the destructor can erase the entry without a search; it stays
// valid while other objects come and go.
DisplayObject::DisplayObject() : m_Name(automaticName()), m_LivingEntry(living().insert(living().end(), this)) {}

std::map<std::uint64_t, DisplayObject*>& DisplayObject::ticking() {
    static auto* s_Ticking = new std::map<std::uint64_t, DisplayObject*>;
    return *s_Ticking;
}

void DisplayObject::mayTick() {
    // The flag makes repeated calls harmless and tells the destructor whether there is an entry to
    // erase.
    if (!std::exchange(m_Ticking, true)) ticking().emplace(serial(), this);
}

void DisplayObject::onListening(std::string_view type) {
    if (type == Event::ENTER_FRAME) mayTick();
}

DisplayObject::~DisplayObject() {
    living().erase(m_LivingEntry);
    if (m_Ticking) ticking().erase(serial());
    // The mask may live on through other references, and its pointer back to this object is a raw
    // one.
    if (m_Mask) m_Mask->m_Masked = nullptr;
}

const std::string& DisplayObject::linkageName() const {
    static const std::string kNone;
    return kNone;
}

Ref<DisplayObjectContainer> DisplayObject::parent() const {
    return m_Parent;
}

EventDispatcher* DisplayObject::eventParent() const {
    return m_Parent;
}

Ref<Stage> DisplayObject::stage() const {
    const DisplayObject* root = this;
    while (root->m_Parent) root = root->m_Parent;
    // The root of a detached tree is some other object, for which the cast gives null.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root));
}

void DisplayObject::removeFromParent() {
    if (m_Parent) m_Parent->removeChild(this);
}

void DisplayObject::setPosition(double x, double y) {
    // A coordinate that is not finite is replaced by the present one, so the other still takes
    // effect.
    if (!std::isfinite(x)) x = m_Matrix.tx;
    if (!std::isfinite(y)) y = m_Matrix.ty;
    if (x == m_Matrix.tx && y == m_Matrix.ty) return;
    m_Matrix.tx = x;
    m_Matrix.ty = y;
    placementChanged();
}

void DisplayObject::setScale(double scaleX, double scaleY) {
    if (!std::isfinite(scaleX)) scaleX = m_ScaleX;
    if (!std::isfinite(scaleY)) scaleY = m_ScaleY;
    if (scaleX == m_ScaleX && scaleY == m_ScaleY) return;
    m_ScaleX = scaleX;
    m_ScaleY = scaleY;
    rebuildMatrix();
}

void DisplayObject::setRotation(double degrees) {
    if (!std::isfinite(degrees)) return;
    // Brings the angle into the range from -180 to 180: 270 becomes -90, and 180 stays 180.
    degrees = std::remainder(degrees, 360);
    if (degrees == m_Rotation) return;
    m_Rotation = degrees;
    rebuildMatrix();
}

// The x axis turns by the rotation alone, the y axis by rotation plus skew. With scales 2 and 3, a
// rotation of 90 and no skew, a and d are about 0, b is 2 and c is -3.
void DisplayObject::rebuildMatrix() {
    const double angleX = m_Rotation * kRadiansPerDegree;
    const double angleY = angleX + m_Skew;
    m_Matrix.a = m_ScaleX * std::cos(angleX);
    m_Matrix.b = m_ScaleX * std::sin(angleX);
    m_Matrix.c = -m_ScaleY * std::sin(angleY);
    m_Matrix.d = m_ScaleY * std::cos(angleY);
    placementChanged();
}

void DisplayObject::setMatrix(const Matrix& m) {
    // One infinity or NaN among the six values makes their sum not finite, so a single test covers
    // them.
    if (!std::isfinite(m.a + m.b + m.c + m.d + m.tx + m.ty)) return;
    // When only the position differs, the stored scale and rotation must not be derived again: at
    // a scale of 0 the matrix no longer tells the rotation.
    if (m.a == m_Matrix.a && m.b == m_Matrix.b && m.c == m_Matrix.c && m.d == m_Matrix.d)
        return setPosition(m.tx, m.ty);

    m_Matrix = m;
    // Without b and c the signs can be kept as they are: a = -2 is read as a scale of -2 with no
    // rotation, not as a scale of 2 turned by 180 degrees.
    if (m.b == 0 && m.c == 0) {
        m_ScaleX = m.a;
        m_ScaleY = m.d;
        m_Rotation = m_Skew = 0;
    } else {
        // These scales are never negative, so mirroring ends up in the skew. For a = 0, b = 1, c =
        // 1, d = 0 the rotation is 90 degrees, both scales are 1 and the skew is -pi, from which
        // `rebuildMatrix` gets the same matrix up to rounding.
        const double angleX = std::atan2(m.b, m.a);
        m_ScaleX = std::hypot(m.a, m.b);
        m_ScaleY = std::hypot(m.c, m.d);
        m_Rotation = angleX / kRadiansPerDegree;
        m_Skew = std::atan2(-m.c, m.d) - angleX;
    }
    placementChanged();
}

double DisplayObject::width() const {
    return boundsUnder(linearPart(m_Matrix)).value_or(Rect{}).width;
}

double DisplayObject::height() const {
    return boundsUnder(linearPart(m_Matrix)).value_or(Rect{}).height;
}

// Works out how much each axis adds to the width per unit of scale and changes only the scale of
// the axis that adds more. Content of 100 by 50 set to a width of 200 gets a `scaleX` of 2 when
// upright, but a `scaleY` of 4 when rotated by 90 degrees. If neither axis adds anything, both
// scales stay.
void DisplayObject::setWidth(double width) {
    if (!std::isfinite(width)) return;
    const Rect own = boundsUnder({}).value_or(Rect{});
    const double angle = m_Rotation * kRadiansPerDegree;
    const double shareX = own.width * std::abs(std::cos(angle));
    const double shareY = own.height * std::abs(std::sin(angle + m_Skew));
    if (shareX > 0 && shareX >= shareY) {
        setScaleX(scaleForExtent(width, m_ScaleX, shareX, shareY * std::abs(m_ScaleY)));
    } else if (shareY > 0) {
        setScaleY(scaleForExtent(width, m_ScaleY, shareY, shareX * std::abs(m_ScaleX)));
    }
}

// As in `setWidth`, with sine and cosine swapped and ties going to the y axis; at 90 degrees it is
// `scaleX` that changes.
void DisplayObject::setHeight(double height) {
    if (!std::isfinite(height)) return;
    const Rect own = boundsUnder({}).value_or(Rect{});
    const double angle = m_Rotation * kRadiansPerDegree;
    const double shareX = own.width * std::abs(std::sin(angle));
    const double shareY = own.height * std::abs(std::cos(angle + m_Skew));
    if (shareY > 0 && shareY >= shareX) {
        setScaleY(scaleForExtent(height, m_ScaleY, shareY, shareX * std::abs(m_ScaleX)));
    } else if (shareX > 0) {
        setScaleX(scaleForExtent(height, m_ScaleX, shareX, shareY * std::abs(m_ScaleY)));
    }
}

std::optional<Rect> DisplayObject::boundsUnder(const Matrix& transform) const {
    const std::optional<Rect> own = ownBounds();
    return own ? std::optional(transform.transformRect(*own)) : std::nullopt;
}

Rect DisplayObject::getBounds(const Ref<DisplayObject>& space) const {
    // An ancestor's space is reached without inverting anything, which keeps the result exact.
    Matrix toSpace;
    const DisplayObject* step = this;
    for (; step && step != space.get(); step = step->m_Parent) toSpace = toSpace.then(step->m_Matrix);
    // The loop ran past the root without meeting `space`, so the way leads down again through its
    // inverse. If `space` is flattened and has no inverse, the result stays in the root's
    // coordinates.
    if (!step && space) toSpace = toSpace.then(inverse(space->concatenatedMatrix()).value_or(Matrix{}));
    // An object without content gives an empty rectangle at its own origin, expressed in `space`.
    return boundsUnder(toSpace).value_or(Rect{toSpace.tx, toSpace.ty, 0, 0});
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix result = m_Matrix;
    for (const DisplayObject* step = m_Parent; step; step = step->m_Parent) result = result.then(step->m_Matrix);
    return result;
}

Point DisplayObject::localToGlobal(Point point) const {
    return concatenatedMatrix().transformPoint(point);
}

Point DisplayObject::globalToLocal(Point point) const {
    const std::optional<Matrix> toLocal = inverse(concatenatedMatrix());
    // An object scaled to nothing has no inverse; its local point is then reported as the origin.
    return toLocal ? toLocal->transformPoint(point) : Point{};
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    // The bounds are tested first, which spares most misses the costlier look at the drawn shape.
    if (!getBounds(nullptr).contains(x, y)) return false;
    return !shapeFlag || Picker::covers(*this, globalToLocal({x, y}));
}

double DisplayObject::mouseX() const {
    return globalToLocal(stage() ? stage()->pointerPosition() : Point{}).x;
}

double DisplayObject::mouseY() const {
    return globalToLocal(stage() ? stage()->pointerPosition() : Point{}).y;
}

void DisplayObject::setVisible(bool visible) {
    if (std::exchange(m_Visible, visible) != visible) placementChanged();
}

void DisplayObject::setAlpha(double alpha) {
    // The finite test must come first, since the exchange stores the value even while comparing
    // it.
    if (std::isfinite(alpha) && std::exchange(m_Color.alphaMultiplier, alpha) != alpha) placementChanged();
}

void DisplayObject::setColorTransform(const ColorTransform& transform) {
    if (std::exchange(m_Color, transform) != transform) placementChanged();
}

void DisplayObject::setFilters(FilterList filters) {
    if (filters == m_Filters) return;
    m_Filters = std::move(filters);
    contentChanged();
}

void DisplayObject::setMask(const Ref<DisplayObject>& mask) {
    if (mask.get() == m_Mask.get() || mask.get() == this) return;
    // The argument may be the very reference that a nested `setMask(nullptr)` clears, so a copy is
    // held.
    const Ref<DisplayObject> next = mask;
    if (m_Mask) {
        m_Mask->m_Masked = nullptr;
        m_Mask->placementChanged();
    }
    if (next) {
        // A mask serves one object at a time, so its former user loses it. This has to precede the
        // next assignment, because the nested call clears `m_Masked`.
        if (next->m_Masked) next->m_Masked->setMask(nullptr);
        next->m_Masked = this;
        next->placementChanged();
    }
    m_Mask = next;
    placementChanged();
}

void DisplayObject::setCacheAsBitmap(bool cache) {
    if (std::exchange(m_CacheAsBitmap, cache) != cache) contentChanged();
}

bool DisplayObject::ownContentContains(Point local) const {
    return ownBounds().value_or(Rect{}).contains(local);
}

void DisplayObject::paint(Canvas&) const {}

// By default an object masks with the whole rectangle of its own bounds.
void DisplayObject::traceMask(Canvas& canvas) const {
    if (const std::optional<Rect> own = ownBounds())
        cairo_rectangle(canvas.cr, own->x, own->y, own->width, own->height);
}

// Drops the object's own cached bounds and pixels, which `placementChanged` leaves alone; that is
// how a cached object can be moved without being drawn anew.
void DisplayObject::contentChanged() {
    m_PaintBounds.reset();
    m_Layer.reset();
    placementChanged();
}

void DisplayObject::placementChanged() {
    m_Changed = true;
    markAncestors();
    // Moving a mask, or anything inside one, alters what shows of the masked object, which may sit
    // in another branch. The walk therefore checks this object and its ancestors, and marks
    // whatever they mask.
    for (DisplayObject* step = this; step; step = step->m_Parent) {
        if (!step->m_Masked) continue;
        step->m_Masked->m_Changed = true;
        step->m_Masked->markAncestors();
    }
}

// Starts at the parent, whose cached bounds and pixels include this object's placement. It follows
// `m_Parent`, so it must run while that link is still set.
void DisplayObject::markAncestors() {
    for (DisplayObject* step = m_Parent; step; step = step->m_Parent) {
        step->m_DescendantChanged = true;
        step->m_PaintBounds.reset();
        step->m_Layer.reset();
    }
}

}  // namespace driftkin::display
