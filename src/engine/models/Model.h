#pragma once

#include "engine/models/ModelParams.h"
#include "platform/scene/Container.h"

namespace driftkin {

namespace display {
class DisplayObjectContainer;
}
namespace scene {
class ColorMatrixFilter;
class Image;
}  // namespace scene
namespace tovin {
class Library;
class Movie;
}  // namespace tovin

struct ModelSourceVO;

/// Shows one piece of art in the GPU scene: a movie, rasterised vector art or a texture. Made by `ModelManager`.
class Model final : public scene::Container {
public:
    using enum TargetScaleMode;

    static constexpr char kEventAnimLooped[] = "animLooped";
    static constexpr char kEventAnimComplete[] = "animComplete";
    static constexpr int kSetScaleDefaultBakeDelay = 1;

    Model();
    ~Model() override;
    void dispose() override;
    void cleanup();

    static void initDefaultTexture();
    static int sortByY(const Model& a, const Model& b);

    // Art

    void loadTovin(tovin::Library& library, const std::string& movie, int frame);
    void loadClip(display::DisplayObjectContainer& clip, int frame);
    void loadAtf(const Bytes& bytes, int frame);
    bool getIsLoaded() const;
    /// True when the art will never come.
    bool getHasFailed() const;
    /// The movie, else the image, else null.
    Ref<scene::DisplayObject> getDisplayObject() const;
    /// Bakes still art again.
    void reload();
    /// Lets the loaded file go while the shown art stays.
    void unloadBackingAsset();

    // Scale and size. The display object's own setters throw.

    /// False while the art has not arrived; the scale is then applied later.
    bool setScale(double scaleX, double scaleY);
    bool setScaleWithBakeDelay(double scaleX, double scaleY, int delayMs = kSetScaleDefaultBakeDelay);
    void rescale(double factor);
    void setWidthHeight(double width, double height, TargetScaleMode mode = kTargetSizeScaleFill, int delayMs = -1);
    /// A further scale that never bakes again.
    void setDynamicScale(double scaleX, double scaleY);
    double dynamicScaleX() const;
    void setDynamicScaleX(double value);
    double dynamicScaleY() const;
    void setDynamicScaleY(double value);
    /// The relative change of scale at which still art is baked again; without one it is always baked at scale 1.
    void setBakeScaleTolerance(std::optional<double> value);
    ModelScaleParams serializeScaleParams() const;
    void deserializeScaleParams(const ModelScaleParams& params);
    void setOffset(double offsetX, double offsetY);
    double getOffsetX() const;
    double getOffsetY() const;
    double width() const override;
    double height() const override;
    void setWidth(double value) override;
    void setHeight(double value) override;
    void setScaleX(double value) override;
    void setScaleY(double value) override;

    // Playing

    int totalFrames() const;
    int curFrame() const;
    void setCurFrame(int frame);
    /// The animation inside any one-frame wrappers.
    Ref<tovin::Movie> getUnwrappedMovie() const;
    bool getIsAnimated() const;
    void playFromFrame(int frame);
    void gotoFrame(int frame);
    void stop();
    /// How often the movie has passed its last frame.
    int getCompleteCount() const;
    void resetCompleteCount();

    // Filters and tint

    void setBakeInFilters(const BakeInFilters& filters);
    const BakeInFilters& getBakeInFilters() const;
    void setFilter(const Ref<scene::Filter>& filter) override;
    void flatten() override;
    void setAllowFlatten(bool allowed);
    void setTint(double rMul, double gMul, double bMul, double rOfs = 0, double gOfs = 0, double bOfs = 0);

    // Hit tests

    void addClickPad(scene::DisplayObject& pad);
    void removeClickPad();
    void setClickable(bool value);
    bool hitTestModel(int globalX, int globalY);
    Ref<scene::DisplayObject> hitTest(Point point, bool forTouch = false) override;
    bool getErrorPrinted() const;
    void setErrorPrinted(bool value);

    std::string m_UrlStr;
    std::string movieName;
    int initFrame = 1;
    bool m_IsLooping = true;
    ModelCallback onLoadCallback;
    ModelCallback onErrorCallback;
    /// The orientation under which the owner keeps the model.
    int rot = 0;
    Ref<ModelSourceVO> sourceObj;
    /// The key of the queued art creation.
    std::optional<std::uint32_t> m_BestStageQualityKey;
    /// Whether the model still counts among the holders of its source.
    bool m_HoldsSource = false;
    bool m_HasFailed = false;

private:
    void beginLoad();
    void finishLoad();
    void showStillArt(Point sourceSize, int frame);
    void onCreateTovinMovie(tovin::Movie& movie, int frame);
    void onCreateTovinMovieFailed();
    void setCurrentMovie(tovin::Movie& movie);
    void createCurrentImage();
    void clearCurrentImage();
    void clearCurrentMovie();
    void onLabelPassed(const std::string& label);

    /// True when the image must be baked again.
    bool calcScaleToBakeValues();
    void calcScaleValuesFromTargetWidthAndHeight();
    void scaleMovie();
    void updateContainerScale();
    void setPlainTint(std::uint32_t color);

    bool m_IsLoaded = false;
    Ref<tovin::Movie> m_Movie;
    Ref<scene::Image> m_Image;
    int m_CurrentFrame = 1;
    int m_CompleteCount = 0;

    /// The art's size at scale 1.
    std::optional<Point> m_SourceSize;
    /// What the owner asked for.
    ModelScaleParams m_Scale;
    bool m_ScaleSet = false;
    Point m_DynamicScale{1, 1};
    std::optional<double> m_BakeScaleTolerance;
    /// The scale of the next image.
    Point m_ToBakeScale{1, 1};
    /// The part of the scale that the image or the movie has itself; the container supplies the rest.
    Point m_DisplayObjectScale{1, 1};
    Point m_DisplayObjectOffset;

    bool m_AllowFlatten = false;
    BakeInFilters m_BakeInFilters;
    Ref<scene::ColorMatrixFilter> m_ImageFilterTint;

    Ref<scene::DisplayObject> m_ClickPad;
    bool m_IsClickable = true;
    bool m_ErrorPrinted = false;
};

}  // namespace driftkin
