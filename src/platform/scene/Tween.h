#pragma once

#include "platform/scene/Juggler.h"

namespace driftkin::scene {

enum class Transition { kLinear, kEaseIn, kEaseOut, kEaseInOut, kEaseOutBounce };

/// The curve of a transition, from 0 at ratio 0 to 1 at ratio 1.
double ease(Transition transition, double ratio);

/// Moves properties of one target to end values over time, then leaves its jugglers.
/// The target is held weakly, so it can own its tween; a tween whose target has died stops without completing.
class Tween : public EventDispatcher, public Animatable {
public:
    static constexpr int kForever = 0;

    Tween(const Ref<Object>& target, double seconds, Transition transition = Transition::kLinear);

    /// Makes the tween as new: no properties, delay, repeats or callbacks. It stays in its juggler.
    void reset(const Ref<Object>& target, double seconds, Transition transition = Transition::kLinear);

    /// `animate(&Playfield::zoomFactor, &Playfield::setZoomFactor, 1)`. Start values are read when the delay ends.
    template <class T, class U>
    void animate(double (T::*get)() const, void (U::*set)(double), double endValue) {
        addProperty([get](Object& target) { return (dynamic_cast<T&>(target).*get)(); },
                    [set](Object& target, double value) { (dynamic_cast<U&>(target).*set)(value); }, endValue);
    }
    /// For a target that is a display object.
    void moveTo(double x, double y);
    void fadeTo(double alpha);

    void setDelay(double seconds);
    /// How many passes there are in all: 1 by default, or `kForever`.
    void setRepeatCount(int count) { m_PassesLeft = count; }
    /// Every second pass runs backwards.
    void setReverse(bool reverse) { m_Reverse = reverse; }

    /// Use `weakly` for a receiver that keeps the tween. A callback may reset the tween and add it again.
    void setOnStart(Callback<void()> callback) { m_OnStart = std::move(callback); }
    void setOnUpdate(Callback<void()> callback) { m_OnUpdate = std::move(callback); }
    void setOnRepeat(Callback<void()> callback) { m_OnRepeat = std::move(callback); }
    void setOnComplete(Callback<void()> callback) { m_OnComplete = std::move(callback); }

    Ref<Object> target() const { return m_Target; }
    /// The length of one pass.
    double totalTime() const { return m_Duration; }
    /// The time into this pass; negative during the delay.
    double currentTime() const { return m_Time; }
    /// The eased share of the way from the start values to the end values.
    double progress() const { return m_Progress; }
    bool isComplete() const { return m_Complete; }

    void advanceTime(double seconds) override;

private:
    struct Property {
        std::function<double(Object&)> get;
        std::function<void(Object&, double)> set;
        double end = 0;
        std::optional<double> start;
    };

    void addProperty(std::function<double(Object&)> get, std::function<void(Object&, double)> set, double endValue);
    /// These answer false when the tween was reset meanwhile.
    bool notify(Callback<void()> callback);
    bool writeProperties();
    void complete();

    Weak<Object> m_Target;
    bool m_HasTarget = false;
    Transition m_Transition = Transition::kLinear;
    std::vector<Property> m_Properties;
    double m_Duration = 0;
    double m_Delay = 0;
    double m_Time = 0;
    double m_Progress = 0;
    int m_PassesLeft = 1;
    bool m_Reverse = false;
    bool m_Backwards = false;
    bool m_Started = false;
    bool m_Complete = false;
    unsigned m_Resets = 0;
    Callback<void()> m_OnStart, m_OnUpdate, m_OnRepeat, m_OnComplete;
};

}  // namespace driftkin::scene
