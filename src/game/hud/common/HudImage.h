#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

struct LoadError;

/// Fits a picture into the box of its frame symbol. Its binding is a file name, or lists `getIconPath` or `getIcon`.
class HudImage : public HudElement {
public:
    /// Bubbles from the display object whenever a picture has been placed.
    static constexpr char kHudImageFinishedLoading[] = "HudImage Completed Loading";
    /// Bubbles the same way when there is no picture to place: no file name, or a load that failed.
    static constexpr char kHudImageFailedLoading[] = "HudImage Failed Loading";

    using HudElement::HudElement;
    void start() override;

    void loadImage(const std::string& filename);

    double m_Width = 100;
    double m_Height = 100;

protected:
    void initVariablesInternal() override;
    void updateDisplayInternal() override;
    void cleanupInternal() override;

private:
    void measureBox();
    void showReadyClip(display::MovieClip& icon);
    void placePicture(display::DisplayObject& content);
    void onPictureFailed();
    void onLoadError(const LoadError& error);
    void releasePicture();

    bool kPreserveAspectRatio = true;
    /// A file name or a clip.
    Value m_CurrentThing;
    Ref<display::MovieClip> m_PictureClip;
};

}  // namespace driftkin
