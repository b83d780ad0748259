#pragma once

#include <map>

#include "pack/common/Node.h"

namespace driftkin::pack {

using SettingMap = std::map<std::string, Node, std::less<>>;

/// One part of a symbol after its templates have been filled in.
struct Element {
    enum Kind { kGroup, kRow, kColumn, kGrid, kFrames, kRect, kEllipse, kIcon, kText, kInput, kSpace };

    Kind kind = kGroup;
    Location where;
    std::string linkageName;  ///< Set for an instance of a symbol.
    SettingMap settings;      ///< None of them is absent.
    std::vector<Element> background;
    std::vector<Element> children;
    std::vector<std::string> labels;  ///< For a child of `kFrames`: the frames that it is in.

    bool isContainer() const { return kind <= kFrames; }
    bool isText() const { return kind == kText || kind == kInput; }

    const Node& operator[](std::string_view name) const {
        static const Node kAbsent;
        const auto found = settings.find(name);
        return found == settings.end() ? kAbsent : found->second;
    }
    bool flag(std::string_view name) const { return (*this)[name] && (*this)[name].flag(); }
    std::string text(std::string_view name) const { return (*this)[name] ? (*this)[name].text() : ""; }
};

/// Settings that change how an element looks as a whole, which takes a display object of its own.
inline const std::vector<std::string_view> kEffectSettings = {"alpha", "hidden", "scale", "rotate",
                                                              "tint",  "grey",   "glow",  "shadow"};

}  // namespace driftkin::pack
