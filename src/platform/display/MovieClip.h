#pragma once

#include "platform/display/Sprite.h"

namespace driftkin::display {

class SymbolLibrary;
struct Placement;
struct SymbolDefinition;

struct FrameLabel {
    std::string name;
    int frame = 1;

    bool operator==(const FrameLabel&) const = default;
};

/// A sprite with a timeline, whose frames are numbered from 1 and decide which authored children it has.
///
/// `make<MovieClip>()` gives an empty clip of one frame; `createSymbol` gives an instance of a library symbol. A child
/// that is in both the old and the new frame stays the same object; one that comes back later is a new one.
class MovieClip : public Sprite {
public:
    MovieClip();
    MovieClip(SymbolLibrary& library, const SymbolDefinition& definition);
    ~MovieClip() override;

    const std::string& linkageName() const override;

    int currentFrame() const { return m_Frame; }
    int totalFrames() const;
    const std::vector<FrameLabel>& currentLabels() const;
    /// The label of the current frame or of the nearest labelled frame before it; empty when there is none.
    std::string currentLabel() const;
    bool hasLabel(const std::string& label) const;
    bool isPlaying() const { return m_Playing; }

    void play() {
        m_Playing = true;
        mayTick();
    }
    void stop() { m_Playing = false; }
    /// A number out of range goes to the nearest frame. An unknown label throws `std::invalid_argument`.
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& label);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& label);
    void nextFrame() { gotoAndStop(m_Frame + 1); }
    void prevFrame() { gotoAndStop(m_Frame - 1); }

    double soundVolume() const { return m_SoundVolume; }
    void setSoundVolume(double volume) { m_SoundVolume = volume; }

    /// The file that the clip came from; none for a clip made by code, or when the file cannot be read again.
    std::optional<Bytes> sourceBytes() const;

    void start() override;

protected:
    void advance() override;
    bool isAnimated() const override;

private:
    int frameOf(const std::string& label) const;
    void enterFrame(int frame);
    void placeChild(std::size_t slot);
    bool holds(std::size_t slot) const;
    int indexForSlot(std::size_t slot) const;

    Ref<SymbolLibrary> m_Library;
    const SymbolDefinition* m_Definition = nullptr;
    std::vector<Ref<DisplayObject>> m_Placed;  ///< By placement; null for those that are not in this frame.
    int m_Frame = 1;
    bool m_Playing = true;
    double m_SoundVolume = 1;
};

}  // namespace driftkin::display
