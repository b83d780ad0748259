/*
 * Reads and writes a library's description, chooses its texture group for a scale factor, and
 * rejects movies nested too deeply. The nesting check is a separate call: `fromJSON` does not run
 * it.
 */
#include "tovin/mold/LibraryMold.h"

#include "platform/codec/DecodeError.h"
#include "tovin/mold/MoldFields.h"

namespace driftkin::tovin {
namespace {

/// Measures how many levels of movies each symbol has, visiting every movie once.
class NestingCheck {
public:
    // Keeps pointers into the list, which must outlive the check unchanged. Of movies with the
    // same id, the last counts.
    explicit NestingCheck(const std::vector<MovieMold>& movies) {
        for (const MovieMold& movie : movies) m_Movies[movie.id] = &movie;
    }

    int levelsOf(const std::string& symbol, int depth) {
        const auto movie = m_Movies.find(symbol);
        // Images, unknown symbols and empty keyframes add no level.
        if (symbol.empty() || movie == m_Movies.end()) return 0;
        int levels = m_Levels[symbol];
        // A movie still being measured has 0 levels stored, so one that holds itself recurses
        // until `depth` reaches 65 and throws. Adding known levels also catches a measured movie
        // met deeper down: 60 + 5 is too many.
        if (depth + levels > LibraryMold::kMaxNesting) {
            throw DecodeError("Movie '" + symbol + "' holds itself or is nested too deeply");
        }
        if (levels > 0) return levels;
        for (const LayerMold& layer : movie->second->layers) {
            for (const KeyframeMold& key : layer.keyframes) levels = std::max(levels, levelsOf(key.ref, depth + 1));
        }
        return m_Levels[symbol] = levels + 1;
    }

private:
    std::map<std::string, const MovieMold*> m_Movies;
    std::map<std::string, int> m_Levels;
};

}  // namespace

TextureGroupMold* LibraryMold::bestTextureGroupForScaleFactor(int scaleFactor) {
    if (textureGroups.empty()) return nullptr;
    // The loop below needs ascending order. With groups 1, 2 and 4, asking for 3 gives 2, and
    // asking for 0 gives 1. The returned pointer lasts only until the list changes.
    std::ranges::stable_sort(textureGroups, {}, &TextureGroupMold::scaleFactor);
    TextureGroupMold* best = &textureGroups.front();
    for (TextureGroupMold& group : textureGroups) {
        if (group.scaleFactor <= scaleFactor) best = &group;
    }
    return best;
}

void LibraryMold::checkNesting() const {
    NestingCheck check(movies);
    for (const MovieMold& movie : movies) check.levelsOf(movie.id, 0);
}

LibraryMold LibraryMold::fromJSON(const Value& object) {
    const Value format = object["textureFormat"];
    return {.frameRate = require(object, "frameRate").asNumber(),
            .md5 = require(object, "md5").asText(),
            .textureFormat = format.asBool() ? format.asText() : kFormatPng,
            .movies = readList(require(object, "movies"), &MovieMold::fromJSON),
            .textureGroups = readList(require(object, "textureGroups"), &TextureGroupMold::fromJSON)};
}

Value LibraryMold::toJSON() const {
    return ValueMap{{"frameRate", frameRate},
                    {"md5", md5},
                    {"movies", listToJSON(movies)},
                    {"textureGroups", listToJSON(textureGroups)}};
}

}  // namespace driftkin::tovin
