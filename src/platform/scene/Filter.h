#pragma once

#include <array>

#include "platform/core/Core.h"

namespace driftkin::scene {

class Painter;
struct DrawList;
class FilterCache;

/// Changes how a display object looks. One filter can serve many objects. Its output is cached without asking, for as
/// long as the object's picture stays the same.
class Filter : public Object {
public:
    /// How many pixels the output reaches beyond the object.
    virtual double margin() const { return 0; }
    virtual void apply(Painter& painter, DrawList picture, FilterCache& cache) const = 0;
};

/// Rows red, green, blue and alpha; columns red, green, blue, alpha and an offset from -255 to 255.
using ColorMatrix = std::array<double, 20>;

/// Sends every pixel, without premultiplied alpha, through a colour matrix.
class ColorMatrixFilter : public Filter {
public:
    static constexpr ColorMatrix kIdentity{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    explicit ColorMatrixFilter(const ColorMatrix& matrix = kIdentity) : m_Matrix(matrix) {}

    const ColorMatrix& matrix() const { return m_Matrix; }
    void setMatrix(const ColorMatrix& matrix) { m_Matrix = matrix; }
    void reset() { m_Matrix = kIdentity; }
    /// Applies another matrix after the present one.
    void concat(const ColorMatrix& next);

    /// Each adjustment runs from -1 to 1, is neutral at 0 and adds to what the matrix already does.
    void adjustBrightness(double amount);
    void adjustContrast(double amount);
    void adjustHue(double amount);
    void adjustSaturation(double amount);

    void apply(Painter& painter, DrawList picture, FilterCache& cache) const override;

private:
    ColorMatrix m_Matrix;
};

/// A blurred silhouette in one colour.
struct Halo {
    std::uint32_t color = 0;
    double alpha = 1;
    /// How many pixels the blur reaches.
    double blur = 4;
    /// Above 1 the halo stays solid further out.
    double strength = 1;
};

/// Puts a halo behind the object, shifted by a distance in a direction.
class DropShadowFilter : public Filter {
public:
    DropShadowFilter(double distance, double angle, const Halo& halo = {});

    double margin() const override;
    void apply(Painter& painter, DrawList picture, FilterCache& cache) const override;

private:
    Point m_Offset;
    Halo m_Halo;
};

/// Puts a halo around the object.
class GlowFilter : public DropShadowFilter {
public:
    explicit GlowFilter(const Halo& halo) : DropShadowFilter(0, 0, halo) {}
};

}  // namespace driftkin::scene
