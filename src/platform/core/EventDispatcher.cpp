/*
 * Keeps one listener list for each pair of event type and capture flag, and carries an event along
 * a chain of parents. Adding creates a missing channel, while removing and delivering only look
 * for one; an emptied channel stays in place. A dispatch visits the ancestors from the outermost
 * inwards, then the target, then the ancestors outwards if the event bubbles. The state of that
 * walk lives in the event itself, so a nested dispatch has to save and restore it.
 */
#include "platform/core/EventDispatcher.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/ClassInfo.h"

namespace driftkin {

void detail::throwWrongEventClass(const Event& event) {
    throw std::logic_error("a listener of \"" + event.type() + "\" cannot take a " + ClassInfo::nameOf(typeid(event)));
}

// The reference holds only until the next channel is added, because growing the vector may move
// its elements.
detail::ListenerList& EventDispatcher::listenersFor(std::string_view type, bool capture) {
    for (Channel& channel : m_Channels) {
        if (channel.type == type && channel.capture == capture) return channel.listeners;
    }
    m_Channels.push_back({std::string(type), capture, {}});
    return m_Channels.back().listeners;
}

void EventDispatcher::addListener(std::string_view type, const detail::ListenerKey& key, ListenerOptions options,
                                  detail::ListenerList::Call call) {
    listenersFor(type, options.useCapture).add(key, std::move(call), options.priority);
    // Runs even when the list already had this key and `add` changed nothing.
    onListening(type);
}

void EventDispatcher::removeListener(std::string_view type, const detail::ListenerKey& key, bool capture) {
    for (Channel& channel : m_Channels) {
        if (channel.type == type && channel.capture == capture) channel.listeners.remove(key);
    }
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    for (Channel& channel : m_Channels) {
        if (type.empty() || channel.type == type) channel.listeners.clear();
    }
}

void EventDispatcher::removeEventListenersOf(const Object& receiver) {
    for (Channel& channel : m_Channels) channel.listeners.removeReceiver(receiver);
}

void EventDispatcher::moveEventListenersTo(EventDispatcher& successor) {
    if (&successor == this) return;
    for (Channel& channel : m_Channels) {
        if (channel.listeners.size() == 0) continue;
        channel.listeners.moveTo(successor.listenersFor(channel.type, channel.capture));
        successor.onListening(channel.type);
    }
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    return std::ranges::any_of(
        m_Channels, [&](const Channel& channel) { return channel.type == type && channel.listeners.size() > 0; });
}

bool EventDispatcher::dispatchEvent(Event& event) {
    // The path is fixed beforehand, so that a listener that moves the target does not change it.
    std::vector<EventDispatcher*> ancestors;
    for (EventDispatcher* parent = eventParent(); parent; parent = parent->eventParent()) ancestors.push_back(parent);

    // A listener may dispatch the very event it is handling. The outer progress is put back at the
    // end, so the outer walk goes on with its own target, phase and `stoppedImmediately`.
    const Event::Progress outer = std::exchange(event.m_Progress, {.target = this});
    std::for_each(ancestors.rbegin(), ancestors.rend(),
                  [&](auto* parent) { parent->deliver(event, Event::kCapturing); });
    deliver(event, Event::kAtTarget);
    if (event.bubbles()) {
        for (EventDispatcher* parent : ancestors) parent->deliver(event, Event::kBubbling);
    }
    event.m_Progress.phase = Event::kNotDispatched;
    if (outer.phase != Event::kNotDispatched) event.m_Progress = outer;
    return !event.isDefaultPrevented();
}

void EventDispatcher::deliver(Event& event, Event::Phase phase) {
    if (event.isPropagationStopped()) return;
    const auto channel = std::ranges::find_if(m_Channels, [&](const Channel& candidate) {
        // At the target this picks the non-capture channel, so the target's own capture listeners
        // do not hear the event.
        return candidate.capture == (phase == Event::kCapturing) && candidate.type == event.type();
    });
    if (channel == m_Channels.end()) return;
    event.m_Progress.currentTarget = this;
    event.m_Progress.phase = phase;
    // The iterator must not be used after this call: a listener may add a channel and so move the
    // vector's elements.
    channel->listeners.dispatch(&event, &event.m_Progress.stoppedImmediately);
}

}  // namespace driftkin
