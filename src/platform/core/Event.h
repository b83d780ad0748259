#pragma once

#include <string>

namespace driftkin {

class EventDispatcher;

/// Something that happened, named by a type text. Events are plain values that live for one dispatch.
class Event {
public:
    enum Phase { kNotDispatched, kCapturing, kAtTarget, kBubbling };

    static constexpr char ADDED[] = "added";
    static constexpr char ADDED_TO_STAGE[] = "addedToStage";
    static constexpr char REMOVED[] = "removed";
    static constexpr char REMOVED_FROM_STAGE[] = "removedFromStage";
    static constexpr char ENTER_FRAME[] = "enterFrame";
    static constexpr char RESIZE[] = "resize";
    static constexpr char CHANGE[] = "change";
    static constexpr char COMPLETE[] = "complete";
    static constexpr char ACTIVATE[] = "activate";
    static constexpr char DEACTIVATE[] = "deactivate";

    explicit Event(std::string type, bool bubbles = false, bool cancelable = false)
        : m_Type(std::move(type)), m_Bubbles(bubbles), m_Cancelable(cancelable) {}
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;
    virtual ~Event() = default;

    const std::string& type() const { return m_Type; }
    bool bubbles() const { return m_Bubbles; }
    bool cancelable() const { return m_Cancelable; }
    /// Where the event was dispatched. Valid to the end of the frame.
    EventDispatcher* target() const { return m_Progress.target; }
    /// Whose listener is running.
    EventDispatcher* currentTarget() const { return m_Progress.currentTarget; }
    Phase eventPhase() const { return m_Progress.phase; }

    /// The remaining listeners of the current object still run.
    void stopPropagation() { m_Progress.stopped = true; }
    void stopImmediatePropagation() { m_Progress.stopped = m_Progress.stoppedImmediately = true; }
    bool isPropagationStopped() const { return m_Progress.stopped; }
    bool isImmediatePropagationStopped() const { return m_Progress.stoppedImmediately; }
    void preventDefault() { m_DefaultPrevented = m_Cancelable; }
    bool isDefaultPrevented() const { return m_DefaultPrevented; }

private:
    friend class EventDispatcher;

    struct Progress {
        EventDispatcher* target = nullptr;
        EventDispatcher* currentTarget = nullptr;
        Phase phase = kNotDispatched;
        bool stopped = false;
        bool stoppedImmediately = false;
    };

    std::string m_Type;
    bool m_Bubbles;
    bool m_Cancelable;
    bool m_DefaultPrevented = false;
    Progress m_Progress;
};

}  // namespace driftkin
