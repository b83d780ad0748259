/*
 * Splits a model's wanted scale between its art and its container. An image is baked at one scale
 * and a movie is scaled directly; the container supplies the remaining factor, multiplied by the
 * dynamic scale. Before loading, requests are only stored, because target sizes need the size of
 * the art.
 */
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "platform/scene/Image.h"
#include "tovin/display/Movie.h"

namespace driftkin {
namespace {

constexpr int kBakeAtOnce = -1;

double sign(double value) {
    return (value > 0) - (value < 0);
}

/// Art without extent has no ratio, and is left unscaled.
double ratio(double wanted, double actual) {
    return actual == 0 ? 1 : wanted / actual;
}

}  // namespace

bool Model::setScale(double scaleX, double scaleY) {
    return setScaleWithBakeDelay(scaleX, scaleY, kBakeAtOnce);
}

bool Model::setScaleWithBakeDelay(double scaleX, double scaleY, int delayMs) {
    // Skips the work only if this scale was also carried out, not merely stored.
    if (m_IsLoaded && m_ScaleSet && scaleX == m_Scale.scaleX && scaleY == m_Scale.scaleY) return true;
    // Replaces the whole state, so an explicit scale also discards an earlier target size.
    m_Scale = {.scaleX = scaleX, .scaleY = scaleY};
    m_ScaleSet = false;
    if (!m_IsLoaded) return false;

    if (m_Movie) {
        scaleMovie();
    } else {
        // Until a delayed bake arrives, the old image is stretched by the container to the wanted
        // size.
        if (calcScaleToBakeValues()) ModelManager::scheduleDeferredReload(*this, delayMs);
        updateContainerScale();
    }
    return true;
}

void Model::rescale(double factor) {
    setScale(m_Scale.scaleX * factor, m_Scale.scaleY * factor);
}

void Model::setWidthHeight(double width, double height, TargetScaleMode mode, int delayMs) {
    m_Scale.targetWidth = width;
    m_Scale.targetHeight = height;
    m_Scale.targetScaleMode = mode;
    if (!m_IsLoaded) return;
    calcScaleValuesFromTargetWidthAndHeight();
    setScaleWithBakeDelay(m_Scale.scaleX, m_Scale.scaleY, delayMs);
}

void Model::calcScaleValuesFromTargetWidthAndHeight() {
    Point scale{m_Scale.scaleX, m_Scale.scaleY};
    const Point target{m_Scale.targetWidth.value_or(kNaN), m_Scale.targetHeight.value_or(kNaN)};
    if (!std::isnan(target.x) && !std::isnan(target.y)) {
        // Art of 100 by 50 with a target of 200 by 200 gives 2 by 4. Aspect fit turns that into 2
        // by 2 and aspect fill into 4 by 4; the other modes keep 2 by 4.
        scale = {ratio(target.x, m_SourceSize->x), ratio(target.y, m_SourceSize->y)};
        const Point signs{sign(scale.x), sign(scale.y)};
        if (m_Scale.targetScaleMode == kTargetSizeScaleAspectFill) scale = signs * std::max(scale.x, scale.y);
        if (m_Scale.targetScaleMode == kTargetSizeScaleAspectFit) scale = signs * std::min(scale.x, scale.y);
    }
    // The new scale is stored here already, so without this mark `setScaleWithBakeDelay` would
    // find it unchanged and return early.
    if (scale != Point{m_Scale.scaleX, m_Scale.scaleY}) m_ScaleSet = false;
    // The target is used up: from here on only the resulting scale is kept.
    m_Scale = {.scaleX = scale.x, .scaleY = scale.y};
}

bool Model::calcScaleToBakeValues() {
    const double baked = m_DisplayObjectScale.x;
    if (!m_BakeScaleTolerance) {
        // Without a tolerance, art is baked at full size and the container does all the scaling.
        m_ToBakeScale = {1, 1};
    } else if (std::max(m_Scale.scaleX / baked, baked / m_Scale.scaleX) > 1 + *m_BakeScaleTolerance) {
        m_ToBakeScale = {std::min(std::abs(m_Scale.scaleX), 1.0), std::min(std::abs(m_Scale.scaleY), 1.0)};
    }
    return m_ToBakeScale != m_DisplayObjectScale;
}

void Model::scaleMovie() {
    // Mirroring is left to the container: a wanted -2 scales the movie by 2 and the container by
    // -1.
    m_DisplayObjectScale = {std::abs(m_Scale.scaleX), std::abs(m_Scale.scaleY)};
    m_Movie->setScaleX(m_DisplayObjectScale.x);
    m_Movie->setScaleY(m_DisplayObjectScale.y);
    m_ScaleSet = true;
    updateContainerScale();
}

void Model::updateContainerScale() {
    // Calls the base class, since this class's own setter throws.
    Container::setScaleX(ratio(m_Scale.scaleX, m_DisplayObjectScale.x) * m_DynamicScale.x);
    Container::setScaleY(ratio(m_Scale.scaleY, m_DisplayObjectScale.y) * m_DynamicScale.y);
    const auto art = getDisplayObject();
    if (!art || m_DisplayObjectOffset == Point{}) return;
    // The offset is in unscaled art units and the container scales it further, so only the art's
    // share is applied: 10 at a bake of 0.5 gives 5.
    art->setPosition(m_DisplayObjectOffset.x * m_DisplayObjectScale.x,
                     m_DisplayObjectOffset.y * m_DisplayObjectScale.y);
}

void Model::setDynamicScale(double scaleX, double scaleY) {
    m_DynamicScale = {scaleX, scaleY};
    updateContainerScale();
}

double Model::dynamicScaleX() const {
    return m_DynamicScale.x;
}

void Model::setDynamicScaleX(double value) {
    setDynamicScale(value, m_DynamicScale.y);
}

double Model::dynamicScaleY() const {
    return m_DynamicScale.y;
}

void Model::setDynamicScaleY(double value) {
    setDynamicScale(m_DynamicScale.x, value);
}

void Model::setBakeScaleTolerance(std::optional<double> value) {
    m_BakeScaleTolerance = value;
}

// Once loaded, a target size has become a plain scale, and only that is returned.
ModelScaleParams Model::serializeScaleParams() const {
    return m_Scale;
}

void Model::deserializeScaleParams(const ModelScaleParams& params) {
    m_Scale = params;
    // Makes the scale be applied again even when it equals the present one.
    m_ScaleSet = false;
    if (!m_IsLoaded) return;
    calcScaleValuesFromTargetWidthAndHeight();
    setScale(m_Scale.scaleX, m_Scale.scaleY);
}

void Model::setOffset(double offsetX, double offsetY) {
    // Only stored; the art moves at the next `updateContainerScale`.
    m_DisplayObjectOffset = {offsetX, offsetY};
}

double Model::getOffsetX() const {
    return m_DisplayObjectOffset.x;
}

double Model::getOffsetY() const {
    return m_DisplayObjectOffset.y;
}

double Model::width() const {
    // Includes the dynamic scale through the container. Until the size of the art is known, the
    // container's measured size stands in.
    return m_SourceSize ? m_SourceSize->x * m_DisplayObjectScale.x * scaleX() : Container::width();
}

double Model::height() const {
    return m_SourceSize ? m_SourceSize->y * m_DisplayObjectScale.y * scaleY() : Container::height();
}

void Model::setWidth(double /*value*/) {
    throw std::logic_error("Don't use Model.width, use Model.setWidthHeight");
}

void Model::setHeight(double /*value*/) {
    throw std::logic_error("Don't use Model.height, use Model.setWidthHeight");
}

void Model::setScaleX(double /*value*/) {
    throw std::logic_error("Don't use Model.scaleX, use Model.setScale or Model.setDynamicScale");
}

void Model::setScaleY(double /*value*/) {
    throw std::logic_error("Don't use Model.scaleY, use Model.setScale or Model.setDynamicScale");
}

}  // namespace driftkin
