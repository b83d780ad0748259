/*
 * Turns the placement fields into a cached matrix and derives bounds, coordinate conversions and
 * hit tests from it. Setters only mark the matrix stale; `transformationMatrix` rebuilds it on the
 * next request. Questions about the tree are answered by climbing the parent pointers. Painting
 * takes its matrix and alpha from the caller and, when a filter is set, first records the content
 * and hands that picture to the filter.
 */
#include "platform/scene/DisplayObject.h"

#include <numbers>

#include "platform/scene/Filter.h"
#include "platform/scene/Stage.h"
#include "platform/scene/gpu/Painter.h"

namespace driftkin::scene {

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

// Changes to the fields behind the matrix must go through here, or the cached matrix would stay
// out of date.
void DisplayObject::place(double& field, double value) {
    if (field == value) return;
    field = value;
    m_MatrixStale = true;
}

void DisplayObject::setX(double x) {
    place(m_X, x);
}

void DisplayObject::setY(double y) {
    place(m_Y, y);
}

void DisplayObject::setPosition(double x, double y) {
    // Uses the virtual setters, so a subclass that overrides them sees both changes.
    setX(x);
    setY(y);
}

void DisplayObject::setPivotX(double x) {
    place(m_PivotX, x);
}

void DisplayObject::setPivotY(double y) {
    place(m_PivotY, y);
}

void DisplayObject::setScaleX(double scale) {
    place(m_ScaleX, scale);
}

void DisplayObject::setScaleY(double scale) {
    place(m_ScaleY, scale);
}

void DisplayObject::setSkewX(double angle) {
    place(m_SkewX, angle);
}

void DisplayObject::setSkewY(double angle) {
    place(m_SkewY, angle);
}

void DisplayObject::setRotation(double angle) {
    // Takes off the nearest whole number of turns: 3/2 pi becomes -1/2 pi.
    place(m_Rotation, std::remainder(angle, 2 * std::numbers::pi));
}

double DisplayObject::width() const {
    return bounds().width;
}

double DisplayObject::height() const {
    return bounds().height;
}

void DisplayObject::setWidth(double width) {
    // With the scale at 1 the bounds show the unscaled width: 50 units set to 100 give a scale of
    // 2. An object without width keeps the scale 1.
    setScaleX(1);
    if (const double unscaled = bounds().width; unscaled != 0) setScaleX(width / unscaled);
}

void DisplayObject::setHeight(double height) {
    setScaleY(1);
    if (const double unscaled = bounds().height; unscaled != 0) setScaleY(height / unscaled);
}

void DisplayObject::setAlpha(double alpha) {
    // A negative value and NaN both fail the comparison and become 0.
    m_Alpha = alpha > 0 ? std::min(alpha, 1.0) : 0;
}

Ref<Filter> DisplayObject::filter() const {
    return m_Filter;
}

void DisplayObject::setFilter(const Ref<Filter>& filter) {
    m_Filter = filter;
    // The cache survives a change from one filter to another.
    if (!filter) m_FilterCache.reset();
}

Ref<Container> DisplayObject::parent() const {
    return m_Parent;
}

Ref<Stage> DisplayObject::stage() const {
    const DisplayObject* top = this;
    while (top->m_Parent) top = top->m_Parent;
    // Null unless the topmost object is a stage.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(top));
}

bool DisplayObject::isWithin(const DisplayObject& ancestor) const {
    const DisplayObject* object = this;
    while (object && object != &ancestor) object = object->m_Parent;
    return object != nullptr;
}

void DisplayObject::removeFromParent(bool dispose) {
    // Removal comes before disposal, which would drop the listeners that are to hear of it.
    if (m_Parent) m_Parent->removeChild(this);
    if (dispose) this->dispose();
}

void DisplayObject::dispose() {
    // The qualified name bypasses overrides of `setFilter` in subclasses.
    DisplayObject::setFilter(nullptr);
    removeEventListeners();
}

EventDispatcher* DisplayObject::eventParent() const {
    return m_Parent;
}

const Matrix& DisplayObject::transformationMatrix() const {
    if (!m_MatrixStale) return m_Matrix;
    m_MatrixStale = false;
    // Skew adds to the rotation of one axis each, so two equal skews act as a further rotation.
    const double xAxisAngle = m_Rotation + m_SkewY;
    const double yAxisAngle = m_Rotation + m_SkewX;
    Matrix& m = m_Matrix;
    m.a = m_ScaleX * std::cos(xAxisAngle);
    m.b = m_ScaleX * std::sin(xAxisAngle);
    m.c = -m_ScaleY * std::sin(yAxisAngle);
    m.d = m_ScaleY * std::cos(yAxisAngle);
    // Puts the pivot at the object's position: with x 100, pivot 10 and scale 2, tx is 80, and 10
    // maps to 20 + 80 = 100.
    m.tx = m_X - m.a * m_PivotX - m.c * m_PivotY;
    m.ty = m_Y - m.b * m_PivotX - m.d * m_PivotY;
    return m;
}

Matrix DisplayObject::globalMatrix() const {
    Matrix matrix;
    for (const DisplayObject* object = this; object; object = object->m_Parent) {
        // Goes from the object outwards, so each parent's matrix applies after those below it.
        matrix = matrix.then(object->transformationMatrix());
    }
    return matrix;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (!targetSpace) return {};
    // Only the way down from the common ancestor is inverted, so a zero scale further up does no harm.
    Matrix up;
    // Ends as null when the two trees are unconnected; both walks then run up to their roots.
    const DisplayObject* common = this;
    for (; common && !targetSpace->isWithin(*common); common = common->m_Parent) {
        up = up.then(common->transformationMatrix());
    }
    // The target lies above this object, so nothing needs inverting.
    if (common == targetSpace) return up;
    Matrix down;
    for (const DisplayObject* object = targetSpace; object != common; object = object->m_Parent) {
        down = down.then(object->transformationMatrix());
    }
    return up.then(down.inverted());
}

Rect DisplayObject::transformBounds(const Rect& local, const DisplayObject* targetSpace) const {
    if (!targetSpace || targetSpace == this) return local;
    return getTransformationMatrix(targetSpace).transformRect(local);
}

Rect DisplayObject::bounds() const {
    // Without a parent there is no space to ask for, so the object's own matrix is applied by
    // hand.
    return m_Parent ? getBounds(m_Parent) : transformationMatrix().transformRect(getBounds(this));
}

Point DisplayObject::localToGlobal(Point point) const {
    return globalMatrix().transformPoint(point);
}

Point DisplayObject::globalToLocal(Point point) const {
    return globalMatrix().inverted().transformPoint(point);
}

Ref<DisplayObject> DisplayObject::hitTest(Point localPoint, bool forTouch) {
    if (forTouch && !takesTouches()) return nullptr;
    return getBounds(this).contains(localPoint) ? this : nullptr;
}

void DisplayObject::paint(Painter& painter, const Matrix& matrix, double alpha) {
    if (!m_Filter) return paintContent(painter, matrix, alpha);

    std::optional<Rect> clip = painter.clip();
    // A filter can draw content from just outside the clip into it, so that content must be
    // recorded too.
    if (clip) clip = clip->inflated(m_Filter->margin(), m_Filter->margin());
    DrawList picture;
    Painter recorder(picture, clip);
    paintContent(recorder, matrix, alpha);
    // `ColorMatrixFilter::apply` relies on the picture having a first batch.
    if (picture.empty()) return;
    // The cache belongs to the object, so objects that share a filter keep separate surfaces.
    if (!m_FilterCache) m_FilterCache = std::make_unique<FilterCache>();
    m_Filter->apply(painter, std::move(picture), *m_FilterCache);
}

}  // namespace driftkin::scene
