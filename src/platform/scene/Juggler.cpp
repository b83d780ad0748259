/*
 * Steps its entries in order while letting them come and go from within a step. Removal only
 * empties an entry, so positions stay put, and the gaps are erased at the start of a later step
 * that isn't nested in another. An object that dispatches events can ask for its own removal
 * through a listener that lasts as long as its entry.
 */
#include "platform/scene/Juggler.h"

#include "platform/scene/Events.h"
#include "platform/scene/Tween.h"

namespace driftkin::scene {

void Juggler::add(const Ref<Object>& object) {
    if (!object || contains(object)) return;
    auto* animatable = dynamic_cast<Animatable*>(object.get());
    if (!animatable) throw std::invalid_argument("A juggler takes only what is animatable");
    m_Entries.push_back({object, animatable});
    if (auto* dispatcher = dynamic_cast<EventDispatcher*>(object.get())) {
        dispatcher->addEventListener(kEventRemoveFromJuggler, this, &Juggler::onRemoveRequest);
    }
}

void Juggler::remove(const Ref<Object>& object) {
    const auto entry = std::ranges::find(m_Entries, object, &Entry::object);
    if (entry != m_Entries.end()) release(*entry);
}

bool Juggler::contains(const Ref<Object>& object) const {
    return object && std::ranges::find(m_Entries, object, &Entry::object) != m_Entries.end();
}

void Juggler::removeTweens(const Ref<Object>& target) {
    for (Entry& entry : m_Entries) {
        const auto* tween = dynamic_cast<Tween*>(entry.object.get());
        if (tween && target && tween->target() == target) release(entry);
    }
}

void Juggler::purge() {
    for (Entry& entry : m_Entries) release(entry);
}

void Juggler::release(Entry& entry) {
    if (auto* dispatcher = dynamic_cast<EventDispatcher*>(entry.object.get())) {
        dispatcher->removeEventListener(kEventRemoveFromJuggler, this, &Juggler::onRemoveRequest);
    }
    entry = {};
}

void Juggler::onRemoveRequest(Event& event) {
    remove(event.target());
}

void Juggler::advanceTime(double seconds) {
    m_Elapsed += seconds;
    // A nested call must not erase, as that would shift entries under the loop that is still
    // running.
    if (m_StepsUnderWay == 0) std::erase_if(m_Entries, [](const Entry& entry) { return !entry.animatable; });
    ++m_StepsUnderWay;
    try {
        // Indexing stays valid when `add` makes the vector reallocate, and the count taken
        // beforehand leaves new entries out.
        for (std::size_t i = 0, count = m_Entries.size(); i < count; ++i) {
            if (Animatable* animatable = m_Entries[i].animatable) animatable->advanceTime(seconds);
        }
    } catch (...) {
        // Without this, one exception would keep the count above zero and the gaps would never be
        // erased again.
        --m_StepsUnderWay;
        throw;
    }
    --m_StepsUnderWay;
}

}  // namespace driftkin::scene
