/*
 * Fills an event's named fields from a ready payload, a single number or a loose object. The field
 * defaults are set before any constructor body runs, so the helpers only overwrite what they are
 * given.
 */
#include "engine/events/CustomEvent.h"

#include "engine/objects/GameObj.h"
#include "engine/tags/GameObjTag.h"

namespace driftkin {

namespace {

template <class Field>
void takeMember(Field& field, const Value& source, std::string_view name) {
    // An absent member leaves the field's default in place.
    if (source.has(name)) field = source[name].as<Field>();
}

}  // namespace

CustomEvent::CustomEvent(const std::string& type, EventPayload payload, bool bubbles)
    : Event(type, bubbles), EventPayload(std::move(payload)) {}

CustomEvent::CustomEvent(const std::string& type, const Ref<Object>& data, bool bubbles)
    : Event(type, bubbles), m_Data(data) {
    if (data) {
        // Payload fields that `takeMembers` does not read, such as `pet` or `button`, keep their
        // defaults; a listener can still reach the object through `data`.
        takeMembers(data);
    } else {
        clearPayload();
    }
}

void CustomEvent::takeNumber(double number) {
    // A fraction or NaN fails this comparison and leaves all defaults. So 7 gives `id` 7, `id2` 0
    // and `val` NaN, but 2.5 gives `id` -1 and `val` 0.
    if (toInt(number) != number) return;
    clearPayload();
    id = toInt(number);
}

void CustomEvent::takeMembers(const Value& source) {
    takeMember(id, source, "id");
    takeMember(id2, source, "id2");
    takeMember(val, source, "val");
    takeMember(itemType, source, "itemType");
    takeMember(varName, source, "varName");
    takeMember(message, source, "message");
    takeMember(changeCount, source, "changeCount");
    takeMember(trigger, source, "trigger");
    takeMember(flag, source, "flag");
    takeMember(luid, source, "luid");
    takeMember(level, source, "level");
    takeMember(requestType, source, "requestType");
    gameTarget = source["gameTarget"].object<GameObj>();
    gameTag = source["gameTag"].object<GameObjTag>();
    for (const Value& member : source["battleEnemyParty"].list()) battleEnemyParty.push_back(member.object());
}

// An event without named fields reads differently from one whose payload merely leaves them out.
void CustomEvent::clearPayload() {
    id = id2 = luid = 0;
    val = kNaN;
}

}  // namespace driftkin
