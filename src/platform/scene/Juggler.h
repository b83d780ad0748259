#pragma once

#include "platform/core/Core.h"

namespace driftkin::scene {

/// An `Object` that also derives from this can be driven by a juggler.
class Animatable {
public:
    virtual void advanceTime(double seconds) = 0;

protected:
    ~Animatable() = default;
};

/// An animation clock: it advances what was added, in that order. Jugglers nest, or are stepped by hand.
class Juggler : public Object, public Animatable {
public:
    /// Holds the object, which must be `Animatable`, until it is removed or sends `kEventRemoveFromJuggler`.
    /// Adding it again does nothing. What is added during a step first moves in the next one.
    void add(const Ref<Object>& object);
    void remove(const Ref<Object>& object);
    bool contains(const Ref<Object>& object) const;
    /// Removes every tween of that target.
    void removeTweens(const Ref<Object>& target);
    void purge();

    void advanceTime(double seconds) override;
    double elapsedTime() const { return m_Elapsed; }

private:
    struct Entry {
        Ref<Object> object;
        Animatable* animatable = nullptr;
    };

    void release(Entry& entry);
    void onRemoveRequest(Event& event);

    /// Removal empties an entry; the gaps close between steps.
    std::vector<Entry> m_Entries;
    int m_StepsUnderWay = 0;
    double m_Elapsed = 0;
};

}  // namespace driftkin::scene
