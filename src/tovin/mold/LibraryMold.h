#pragma once

#include "tovin/mold/AtlasMold.h"
#include "tovin/mold/MovieMold.h"

namespace driftkin::tovin {

/// The description of an animation library. Its readers throw `DecodeError`.
struct LibraryMold {
    static constexpr char kFormatPng[] = "png";
    static constexpr char kFormatAtf[] = "atf";
    /// How deep movies may lie within one another.
    static constexpr int kMaxNesting = 64;

    double frameRate = 0;
    std::string md5 = {};
    std::string textureFormat = kFormatPng;
    std::vector<MovieMold> movies = {};
    std::vector<TextureGroupMold> textureGroups = {};

    /// The finest group that is not finer than asked, else the coarsest; null without groups. Sorts the groups.
    TextureGroupMold* bestTextureGroupForScaleFactor(int scaleFactor);
    /// Throws `DecodeError` for a movie that holds itself, which could never be made.
    void checkNesting() const;

    static LibraryMold fromJSON(const Value& object);
    Value toJSON() const;
};

}  // namespace driftkin::tovin
