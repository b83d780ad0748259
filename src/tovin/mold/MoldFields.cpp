/*
 * Looks up fields for the JSON readers and turns field maps into XML elements. Presence is decided
 * by the key, so `optional` uses its fallback for an absent key, not for a null value.
 */
#include "tovin/mold/MoldFields.h"

#include "platform/codec/Json.h"

namespace driftkin::tovin {

Value require(const Value& object, const std::string& key) {
    if (!object.has(key)) throw DecodeError("Required field '" + key + "' not present in " + json::stringify(object));
    return object[key];
}

Value optional(const Value& object, const std::string& key, const Value& fallback) {
    return object.has(key) ? object[key] : fallback;
}

XmlNode xmlElement(const std::string& name, const ValueMap& fields) {
    XmlNode element{.name = name};
    for (const auto& [key, value] : fields) element.attributes.emplace_back(key, value.asText());
    return element;
}

}  // namespace driftkin::tovin
