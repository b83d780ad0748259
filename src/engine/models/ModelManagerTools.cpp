/*
 * Offers bulk and diagnostic operations over the manager's models, plus a pixelation effect on
 * bitmaps. Rescaling is spread over several calls that share one position, so a new pass has to
 * begin with a reset.
 */
#include <fmt/format.h>

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/models/ModelSourceVO.h"
#include "engine/util/MathUtils.h"
#include "engine/util/Utils.h"
#include "game/Debug.h"
#include "platform/display/Bitmap.h"
#include "platform/scene/Texture.h"

namespace driftkin {
namespace {

std::size_t s_RescalePosition = 0;

}  // namespace

void ModelManager::resetRescaleIncremental() {
    s_RescalePosition = 0;
}

bool ModelManager::rescaleIncremental(double oldScale, double newScale) {
    constexpr int kFactorDecimals = 3;
    // Rounded to three decimals, so going from 3 to 1 gives 0.333.
    const double factor = MathUtils::round(newScale / oldScale, kFactorDecimals);
    // With 40 models, three calls handle 16, 16 and 8, and the third returns true. Further calls
    // change nothing until the reset.
    for (int i = 0; i < kImageRescaleChunkSize && s_RescalePosition < models().size(); ++i) {
        models()[s_RescalePosition++]->rescale(factor);
    }
    return s_RescalePosition >= models().size();
}

void ModelManager::unloadTileModels() {
    // Each tile disposes its own models, so a level leaves none behind.
}

void ModelManager::dump() {
    for (const auto& model : models()) Debug::log(fmt::format("{} {}", model->sourceObj->m_RefCount, model->m_UrlStr));
}

bool ModelManager::audit(std::string& report) {
    std::set<const scene::Texture*> listed;
    std::string lines;
    int total = 0;
    for (const auto& model : models()) {
        const auto record = textureVOOf(*model);
        if (!record) continue;
        const Ref<scene::Texture>& texture = record->m_Texture;
        // Models can share a texture, so its size enters the total only at its first appearance.
        if (!listed.insert(texture.get()).second) {
            lines += " size: dupe\n";
            continue;
        }
        const int size = Utils::getSize(texture);
        total += size;
        lines += fmt::format(" size: {} lookupstr: {} W: {} H: {}\n", size, record->lookupStr, texture->width(),
                             texture->height());
    }
    // The lines are collected separately because the total stands before them.
    report += fmt::format("ModelManager: {}{}", total, lines);
    return true;
}

Ref<scene::Container> ModelManager::getBitmapOutline(const Model& model) {
    const auto outline = make<scene::Container>();
    outline->setName("OUTLINE: " + model.name());
    return outline;
}

void ModelManager::pixelateBitmap(display::Bitmap& bitmap, double amount, const Ref<display::Bitmap>& source) {
    constexpr int kFallbackSide = 10;
    constexpr std::uint32_t kTransparentMagenta = 0x00FF00FF;
    const double shrink = 1 / amount;
    // A side of 100 at an amount of 8 gives 12.5, cut to 12. A side of 5 gives 0, which cannot
    // make a bitmap, so 10 is used.
    const auto shrunk = [&](double side) { return toInt(shrink * side) < 1 ? kFallbackSide : toInt(shrink * side); };

    display::BitmapData& pixels = *bitmap.bitmapData();
    const auto coarse =
        make<display::BitmapData>(shrunk(pixels.width()), shrunk(pixels.height()), true, kTransparentMagenta);
    // Has to precede the clearing below, since without a separate source the same pixels are read
    // here.
    coarse->draw(source ? *source->bitmapData() : pixels, {.matrix = Matrix().scale(shrink, shrink)});
    pixels.fillRect(pixels.rect(), 0);
    pixels.draw(*coarse, {.matrix = Matrix().scale(amount, amount)});
    coarse->dispose();
}

}  // namespace driftkin
