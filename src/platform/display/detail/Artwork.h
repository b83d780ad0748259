#pragma once

#include <deque>

#include "platform/codec/Image.h"
#include "platform/display/SymbolFile.h"

using RsvgHandle = struct _RsvgHandle;

namespace driftkin::display {

/// An SVG document that is parsed once, and keeps its pixels at the last few sizes at which it was drawn while a view
/// of it is on the stage.
class Artwork : public std::enable_shared_from_this<Artwork> {
public:
    /// Files that hold the same document share one artwork while any of them lives.
    static std::shared_ptr<Artwork> shared(ArtworkDefinition definition);

    explicit Artwork(ArtworkDefinition definition) : m_Definition(std::move(definition)) {}
    ~Artwork();
    Artwork(const Artwork&) = delete;
    Artwork& operator=(const Artwork&) = delete;

    Rect bounds() const { return {0, 0, m_Definition.width, m_Definition.height}; }
    /// Throws `SymbolFileError`.
    void parse();
    /// A document that cannot be parsed is logged once, and shows nothing.
    void paint(Canvas& canvas);
    /// The pixels go when the last view has left the stage by the next turn of the run loop: the art of a screen that
    /// nobody sees is drawn again when it shows again, and art drawn only off the stage (into a bitmap) is not kept. A
    /// view that leaves and comes back in one frame, as when its layer is brought to the front, keeps them.
    void viewEntered() { ++m_ViewsOnStage; }
    void viewLeft();
    /// The sizes whose pixels are kept.
    std::size_t keptRasters() const { return m_Rasters.size(); }

private:
    const Image& pixelsAt(int width, int height);

    ArtworkDefinition m_Definition;
    RsvgHandle* m_Handle = nullptr;
    bool m_Broken = false;
    int m_ViewsOnStage = 0;
    std::deque<Image> m_Rasters;
};

/// Shows an artwork, and takes hits anywhere in its rectangle.
class ArtworkView : public DisplayObject {
public:
    explicit ArtworkView(std::shared_ptr<Artwork> artwork) : m_Artwork(std::move(artwork)) {}
    ~ArtworkView() override;
    ArtworkView(const ArtworkView&) = delete;
    ArtworkView& operator=(const ArtworkView&) = delete;

    void start() override;

protected:
    std::optional<Rect> ownBounds() const override { return m_Artwork->bounds(); }
    void paint(Canvas& canvas) const override { m_Artwork->paint(canvas); }

private:
    void onStageChange(Event& event);

    std::shared_ptr<Artwork> m_Artwork;
    bool m_OnStage = false;
};

}  // namespace driftkin::display
