#pragma once

#include "platform/scene/Filter.h"

namespace driftkin {

/// A colour matrix with properties that a tween can drive, each from -1 to 1. Only the one set last has effect.
class ColorFilter : public scene::ColorMatrixFilter {
public:
    double brightness() const { return m_Brightness; }
    double contrast() const { return m_Contrast; }
    double hue() const { return m_Hue; }
    double saturation() const { return m_Saturation; }
    void setBrightness(double amount) { adjustAlone(m_Brightness = amount, &ColorFilter::adjustBrightness); }
    void setContrast(double amount) { adjustAlone(m_Contrast = amount, &ColorFilter::adjustContrast); }
    void setHue(double amount) { adjustAlone(m_Hue = amount, &ColorFilter::adjustHue); }
    void setSaturation(double amount) { adjustAlone(m_Saturation = amount, &ColorFilter::adjustSaturation); }

private:
    void adjustAlone(double amount, void (ColorMatrixFilter::*adjust)(double)) {
        reset();
        (this->*adjust)(amount);
    }

    double m_Brightness = 0;
    double m_Contrast = 0;
    double m_Hue = 0;
    double m_Saturation = 0;
};

}  // namespace driftkin
