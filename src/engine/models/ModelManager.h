#pragma once

#include "engine/models/ModelParams.h"

namespace driftkin {

namespace display {
class Bitmap;
}
namespace scene {
class Image;
class Container;
}  // namespace scene

struct FilenameTagVO;
struct ModelSourceVO;
struct ModelTextureVO;

/// Makes and owns every `Model`, sharing one loaded source per URL and creating art under a time budget.
class ModelManager {
public:
    static constexpr bool kModelManagerLoopingDefault = true;
    static constexpr int kMaxTimeBestQualityCallbacksMs = 200;
    static constexpr int kImageRescaleChunkSize = 16;
    static constexpr int kHitTestDataSizeDefault = 64;

    ModelManager() = delete;

    static void init();
    static bool inited();
    static void update(int elapsedMs);
    /// Creates queued art, calls load callbacks and re-bakes. True when anything ran.
    static bool handleCallbacks(int elapsedMs = 0);

    // Requests. The model is returned empty and gets its art in a later update; its owner must call `Model::cleanup`.

    static Ref<Model> getModel(const std::string& urlStr, const std::string& movieName = "",
                               const ModelParams& params = {});
    static Ref<Model> getModelByFilenameTag(const FilenameTagVO& file, const ModelParams& params = {});
    static Ref<Model> cloneModel(const Model& model, const ModelParams& params = {});
    /// True when every model has loaded or failed for good.
    static bool allLoaded();
    static void deferredUnload(const Ref<Model>& model);

    // Pools of idle models

    static void addModelToSimplePool(const std::string& pool, const std::string& url, const std::string& movieName,
                                     const ModelParams& params = {});
    static Ref<Model> acquireModelFromSimplePool(const std::string& pool, const std::string& url,
                                                 const std::string& movieName, const ModelParams& params = {});
    static void releaseModelToSimplePool(const std::string& pool, Model& model);
    static int getPoolSize(const std::string& pool, const std::string& url, const std::string& movieName);
    static void destroyPool(const std::string& pool);

    // Services for `Model`

    /// Returns a key that is never 0.
    static std::uint32_t addBestStageQualityCallback(Callback<void()> function);
    static void removeBestStageQualityCallback(std::uint32_t key);
    static void addModelLoadedCallback(ModelCallback function, Model& model);
    /// A delay of 0 or less re-bakes at once.
    static void scheduleDeferredReload(Model& model, int delayMs);
    static void unscheduleDeferredReload(Model& model);
    static void removeModel(Model& model);
    /// Drops the model's reference on its source, unless that is a library, whose textures a movie still shows.
    /// True when it has no source, or this released it.
    static bool unloadBackingAsset(Model& model);
    static void freeMovieData(Model& model);
    /// Settles a model that will never get art. With an error callback, it is told so and disposed.
    static void failModel(Model& model);

    // Textures and hit masks

    /// Null when the art yields no image.
    static Ref<scene::Image> createImage(const std::string& url, double scaleX, double scaleY, int frame,
                                         const BakeInFilters& filters = {});
    static void freeImageData(Model& model);
    /// The point is in the model's coordinates.
    static bool hitTest(Model& model, const Point& point);
    static std::string getTextureHashString(int frame, const BakeInFilters& filters);

    // Tools

    static void resetRescaleIncremental();
    /// Rescales the next few models. True when all have been reached.
    static bool rescaleIncremental(double oldScale, double newScale);
    static void unloadTileModels();
    static void dump();
    /// Appends the textures' sizes to the report.
    static bool audit(std::string& report);
    static Ref<scene::Container> getBitmapOutline(const Model& model);
    static void pixelateBitmap(display::Bitmap& bitmap, double amount, const Ref<display::Bitmap>& source = nullptr);

private:
    /// In the order of their creation.
    static const std::vector<Ref<Model>>& models();
    static Ref<ModelSourceVO> findSource(const std::string& url);
    /// Null unless the model shows an image.
    static Ref<ModelTextureVO> textureVOOf(const Model& model);
};

}  // namespace driftkin
