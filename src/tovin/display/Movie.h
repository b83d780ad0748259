#pragma once

#include "platform/scene/Container.h"
#include "platform/scene/Juggler.h"
#include "tovin/display/Layer.h"

namespace driftkin::tovin {

class MoviePlayer;

struct MovieMold;

/// A frame of a movie, by number or by label.
struct MoviePosition {
    MoviePosition(int frame) : frame(frame) {}
    MoviePosition(double frame) : frame(frame) {}
    MoviePosition(std::string label) : label(std::move(label)) {}
    MoviePosition(const char* label) : label(label) {}

    double frame = 0;
    std::optional<std::string> label;
};

/// An animation of a library, playing in the GPU scene. Its frames count from 0, and it loops until told otherwise.
/// A position that the movie lacks throws `std::logic_error` and changes nothing.
class Movie : public scene::Container, public scene::Animatable {
public:
    static const std::string FIRST_FRAME;
    static const std::string LAST_FRAME;
    static constexpr int NO_FRAME = -1;

    /// The mold's labels must be filled.
    Movie(std::shared_ptr<const MovieMold> mold, double frameRate, Library& library);
    ~Movie() override;
    void start() override;

    int frame() const { return m_Frame; }
    int numFrames() const { return m_NumFrames; }
    bool isPlaying() const { return m_State == PLAYING; }
    /// A tint of 0xRRGGBB for everything that the movie shows.
    std::uint32_t color() const { return m_Color; }
    void setColor(std::uint32_t color);
    bool hasLabel(const std::string& label) const { return getFrameForLabel(label) != NO_FRAME; }
    /// The first frame with the label, or `NO_FRAME`.
    int getFrameForLabel(const std::string& label) const;

    Movie& loop();
    Movie& playOnce() { return playTo(LAST_FRAME); }
    /// Keeps the play state. From a label listener, the jump waits until that label has been announced.
    Movie& goTo(const MoviePosition& position);
    Movie& playTo(const MoviePosition& position) { return stopAt(position).play(); }
    Movie& stopAt(const MoviePosition& position);
    /// A movie on its stop frame stays stopped.
    Movie& play();
    /// Stops the nested movies too.
    Movie& stop();
    Movie& playChildrenOnly();

    void advanceTime(double seconds) override;
    /// Of what the current keyframes show.
    Rect getBounds(const scene::DisplayObject* targetSpace) const override;

    /// Every label of every frame that is passed or jumped to.
    Signal<const std::string&> labelPassed;

private:
    friend class Layer;
    friend class MoviePlayer;

    enum State : int { STOPPED = 0, PLAYING_CHILDREN_ONLY = 1, PLAYING = 2 };

    /// Shows the first frame for one tick.
    void addedToLayer();
    void onRemovedFromStage();
    int extractFrame(const MoviePosition& position) const;
    void advanceFrame(double seconds);
    /// No time marks a jump.
    void updateFrame(int newFrame, double seconds);
    void announceLabels(int firstFrame, int count);

    std::shared_ptr<const MovieMold> m_Mold;
    Weak<Library> m_Library;
    std::vector<Layer> m_Layers;
    double m_FrameRate;
    int m_NumFrames = 0;
    double m_Duration = 0;

    State m_State = PLAYING;
    double m_PlayTime = 0;
    int m_Frame = NO_FRAME;
    int m_StopFrame = NO_FRAME;
    int m_PendingFrame = NO_FRAME;
    bool m_IsUpdatingFrame = false;
    bool m_SkipAdvanceTime = false;
    std::uint32_t m_Color = 0xFFFFFF;
    Weak<MoviePlayer> m_Player;
};

}  // namespace driftkin::tovin
