#pragma once

#include "platform/codec/XmlNode.h"
#include "platform/core/Core.h"

// What the readers and writers of the molds share.

namespace driftkin::tovin {

/// The value under the key, which may be null. Throws `DecodeError` when the key is absent.
Value require(const Value& object, const std::string& key);
Value optional(const Value& object, const std::string& key, const Value& fallback);

/// A value that is not a list has no elements.
template <class Mold>
std::vector<Mold> readList(const Value& list, Mold (*read)(const Value&)) {
    std::vector<Mold> molds;
    molds.reserve(list.list().size());
    for (const Value& element : list.list()) molds.push_back(read(element));
    return molds;
}

template <class Mold>
ValueList listToJSON(const std::vector<Mold>& molds) {
    ValueList list;
    for (const Mold& mold : molds) list.push_back(mold.toJSON());
    return list;
}

/// Every field becomes an attribute; a list is joined by commas.
XmlNode xmlElement(const std::string& name, const ValueMap& fields);

template <class Mold>
XmlNode xmlElement(const std::string& name, const ValueMap& fields, const std::vector<Mold>& children) {
    XmlNode element = xmlElement(name, fields);
    for (const Mold& child : children) element.children.push_back(child.toXML());
    return element;
}

}  // namespace driftkin::tovin
