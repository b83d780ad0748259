#pragma once

#include "platform/core/Core.h"
#include "platform/display/Effects.h"

namespace driftkin {

class Model;

using ModelCallback = Callback<void(Model&)>;
using BakeInFilters = display::FilterList;

enum TargetScaleMode : int {
    kTargetSizeScaleNone = 0,
    kTargetSizeScaleFill = 1,
    kTargetSizeScaleAspectFit = 2,
    kTargetSizeScaleAspectFill = 3,
};

/// The whole scale state of a model.
struct ModelScaleParams {
    std::optional<double> targetWidth = {};
    std::optional<double> targetHeight = {};
    TargetScaleMode targetScaleMode = kTargetSizeScaleNone;
    double scaleX = 1;
    double scaleY = 1;
};

/// How a model is requested. What is absent takes its default or, for a clone, the original's value.
struct ModelParams {
    /// Default 1. A movie counts from 0 and takes -1 for a random frame; still art counts from 1.
    std::optional<int> frame = {};
    ModelCallback onLoadCallback = {};
    /// The model is disposed after this has run.
    ModelCallback onErrorCallback = {};
    /// Wins over the scale and the target size.
    std::optional<ModelScaleParams> scaleParams = {};
    std::optional<double> scaleX = {};
    std::optional<double> scaleY = {};
    std::optional<double> bakeScaleTolerance = {};
    std::optional<double> targetWidth = {};
    std::optional<double> targetHeight = {};
    TargetScaleMode targetScaleMode = kTargetSizeScaleNone;
    /// In unscaled art units.
    std::optional<double> offsetX = {};
    std::optional<double> offsetY = {};
    /// Default true.
    std::optional<bool> looping = {};
    std::optional<BakeInFilters> filters = {};

    // The first request for a URL settles these for all its models.
    double antiSeamingPixels = 0;
    double borderPixels = 0;
    bool mipMapped = false;
    bool opaque = false;
};

}  // namespace driftkin
