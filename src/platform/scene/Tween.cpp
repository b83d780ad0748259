/*
 * Eases the properties of a target over time, one call of `advanceTime` after another. Time below
 * zero is the delay; after it, a step writes the properties and runs the callbacks, and time left
 * at the end of a pass flows into the next. Setters and callbacks may reset the tween, so a step
 * stops once the count of resets has changed.
 */
#include "platform/scene/Tween.h"

#include "platform/scene/DisplayObject.h"

namespace driftkin::scene {
namespace {

/// A tween of no length still takes one step, in which it jumps to its end.
constexpr double kMinDuration = 0.0001;
/// Frame times do not add up exactly; a pass this close to its end has ended.
constexpr double kTimeTolerance = 1e-9;

double cube(double value) {
    return value * value * value;
}

/// A fall, then three bounces of the same gravity, each half as long as the one before.
double bounce(double ratio) {
    // The fall takes 1 unit of time and the bounces 1, 0.5 and 0.25. Ratio 0.5 is time 1.375, so
    // 0.375 into the first bounce: 1 - 0.25 + 0.015625 = 0.765625.
    constexpr double kFallsInAll = 1 + 1 + 0.5 + 0.25;
    double time = ratio * kFallsInAll;
    if (time < 1) return time * time;
    time -= 1;
    for (const double half : {0.5, 0.25, 0.125}) {
        if (time < 2 * half) return 1 - half * half + (time - half) * (time - half);
        time -= 2 * half;
    }
    return 1;
}

}  // namespace

double ease(Transition transition, double ratio) {
    switch (transition) {
        case Transition::kLinear: break;
        case Transition::kEaseIn: return cube(ratio);
        case Transition::kEaseOut: return 1 - cube(1 - ratio);
        case Transition::kEaseInOut: return ratio < 0.5 ? cube(2 * ratio) / 2 : 1 - cube(2 - 2 * ratio) / 2;
        case Transition::kEaseOutBounce: return bounce(ratio);
    }
    return ratio;
}

Tween::Tween(const Ref<Object>& target, double seconds, Transition transition) {
    reset(target, seconds, transition);
}

void Tween::reset(const Ref<Object>& target, double seconds, Transition transition) {
    m_Target = target;
    m_HasTarget = static_cast<bool>(target);
    m_Transition = transition;
    m_Properties.clear();
    m_Duration = seconds > kMinDuration ? seconds : kMinDuration;
    m_Delay = m_Time = m_Progress = 0;
    m_PassesLeft = 1;
    m_Reverse = m_Backwards = m_Started = m_Complete = false;
    m_OnStart = m_OnUpdate = m_OnRepeat = m_OnComplete = nullptr;
    ++m_Resets;
}

void Tween::addProperty(std::function<double(Object&)> get, std::function<void(Object&, double)> set, double endValue) {
    if (m_HasTarget) m_Properties.push_back({std::move(get), std::move(set), endValue, std::nullopt});
}

void Tween::moveTo(double x, double y) {
    animate(&DisplayObject::x, &DisplayObject::setX, x);
    animate(&DisplayObject::y, &DisplayObject::setY, y);
}

void Tween::fadeTo(double alpha) {
    animate(&DisplayObject::alpha, &DisplayObject::setAlpha, alpha);
}

void Tween::setDelay(double seconds) {
    // Time already waited still counts: 0.5 into a delay of 2 the time is -1.5, and a new delay of
    // 3 makes it -2.5.
    m_Time += std::exchange(m_Delay, seconds) - seconds;
}

void Tween::advanceTime(double seconds) {
    // A tween made without a target runs on as a timer; only one whose target has died leaves
    // here.
    if (m_Complete || (m_HasTarget && !target())) {
        dispatchEvent(Event(kEventRemoveFromJuggler));
        return;
    }
    while (seconds > 0) {
        const double rest = m_Duration - m_Time;
        const bool passEnds = seconds >= rest - kTimeTolerance;
        m_Time = passEnds ? m_Duration : m_Time + seconds;
        // The surplus goes to the next pass. If this pass does not end, the value is not read
        // again.
        seconds -= rest;
        if (m_Time <= 0) return;
        if (!std::exchange(m_Started, true) && !notify(m_OnStart)) return;
        if (!writeProperties() || !notify(m_OnUpdate) || !passEnds) return;
        if (m_PassesLeft == 1) return complete();

        if (m_PassesLeft != kForever) --m_PassesLeft;
        m_Time = 0;
        m_Backwards = m_Reverse && !m_Backwards;
        if (!notify(m_OnRepeat)) return;
    }
}

// Takes a copy of the callback, since a reset from inside it clears the member it came from.
bool Tween::notify(Callback<void()> callback) {
    const unsigned resets = m_Resets;
    if (callback) callback();
    return resets == m_Resets;
}

bool Tween::writeProperties() {
    const double ratio = m_Time / m_Duration;
    m_Progress = ease(m_Transition, m_Backwards ? 1 - ratio : ratio);
    const Ref<Object> object = target();
    if (!object) return true;
    // Every start value is read before the first write, so no setter can disturb the start of
    // another property.
    for (Property& property : m_Properties) {
        if (!property.start) property.start = property.get(*object);
    }
    const unsigned resets = m_Resets;
    // Walks a copy, because a setter that resets the tween empties the list.
    for (const Property& property : std::vector(m_Properties)) {
        const double start = *property.start;
        property.set(*object, m_Progress == 1 ? property.end : start + (property.end - start) * m_Progress);
        if (resets != m_Resets) return false;
    }
    return true;
}

void Tween::complete() {
    m_Complete = true;
    // The tween leaves its jugglers before the callback runs, so the callback can reset it and add
    // it again.
    const Callback<void()> callback = std::exchange(m_OnComplete, nullptr);
    dispatchEvent(Event(kEventRemoveFromJuggler));
    if (callback) callback();
}

}  // namespace driftkin::scene
