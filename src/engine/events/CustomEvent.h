#pragma once

#include "platform/core/Core.h"

namespace driftkin {

class GameObj;
struct GameObjTag;
class Pet;

/// The named fields of a `CustomEvent`. Name them in this order: `{.varName = "xp", .changeCount = -5}`.
struct EventPayload {
    /// An id, or the one value of the change.
    int id = -1;
    int id2 = -1;
    double val = 0;
    std::string itemType{};
    std::string varName{};
    std::string message{};
    double changeCount = 1;
    std::string trigger{};
    Ref<GameObj> gameTarget{};
    Ref<GameObjTag> gameTag{};
    std::vector<Ref<Object>> battleEnemyParty{};
    bool flag = false;
    int luid = -1;
    int level = -1;
    std::string requestType{};

    Ref<Pet> pet{};
    Ref<Object> button{};
    Ref<Object> talisman{};
    Ref<Object> crystal{};
    bool exit = false;
    Ref<Pet> parentOnePet{};
    Ref<Pet> parentTwoPet{};
};

/// The event with which the game's objects announce changes. A listener reads the fields that the dispatcher fills.
class CustomEvent : public Event, public EventPayload {
public:
    explicit CustomEvent(const std::string& type) : CustomEvent(type, -1) {}
    /// A whole number in the range of `int` becomes `id`; any other leaves it -1.
    template <class Number>
        requires std::is_arithmetic_v<Number> || std::is_enum_v<Number>
    CustomEvent(const std::string& type, Number number, bool bubbles = false) : Event(type, bubbles) {
        takeNumber(static_cast<double>(number));
    }
    CustomEvent(const std::string& type, EventPayload payload, bool bubbles = false);
    /// Keeps the object in `m_Data`; its listed members fill the fields of the same names. Null leaves `id` 0.
    CustomEvent(const std::string& type, const Ref<Object>& data, bool bubbles = false);

    /// The payload object, or null when there is none of that class.
    template <class T>
    Ref<T> data() const {
        return refCast<T>(m_Data);
    }

    Ref<Object> m_Data;

private:
    void takeNumber(double number);
    void takeMembers(const Value& source);
    void clearPayload();
};

}  // namespace driftkin
