/*
 * Reads texture groups, atlases and their images from JSON values, and writes them as JSON or XML.
 * Each level hands its children to the next through `readList`, `listToJSON` or `xmlElement`.
 * Rectangles and points are stored as bare lists of numbers, so their order is part of the format.
 * The scale factor of an atlas is not stored with it but read from the mark in its file name.
 */
#include "tovin/mold/AtlasMold.h"

#include "tovin/mold/Files.h"
#include "tovin/mold/MoldFields.h"

namespace driftkin::tovin {
namespace {

double numberAt(const Value& list, std::size_t index) {
    return list[index].asNumber();
}

// Shared by both written forms, which differ in the key of the symbol: "symbol" in JSON, "name" in
// XML.
ValueMap placementFields(const char* symbolKey, const AtlasTextureMold& mold) {
    return {{symbolKey, mold.symbol},
            {"rect", listOf(mold.bounds.x, mold.bounds.y, mold.bounds.width, mold.bounds.height)},
            {"origin", listOf(mold.origin.x, mold.origin.y)}};
}

}  // namespace

AtlasTextureMold AtlasTextureMold::fromJSON(const Value& object) {
    AtlasTextureMold mold{.symbol = require(object, "symbol").asText()};
    const Value rect = require(object, "rect");
    // The order x, y, width, height must match `placementFields`.
    mold.bounds = {numberAt(rect, 0), numberAt(rect, 1), numberAt(rect, 2), numberAt(rect, 3)};
    const Value origin = require(object, "origin");
    mold.origin = {numberAt(origin, 0), numberAt(origin, 1)};
    // An absent mask falls back to null and leaves `alphaMask` null.
    if (const Value mask = optional(object, "alphaMask", nullptr); mask.asBool()) {
        mold.alphaMask = std::make_shared<AtlasTextureAlphaMaskMold>(AtlasTextureAlphaMaskMold::fromJSON(mask));
    }
    return mold;
}

Value AtlasTextureMold::toJSON() const {
    ValueMap fields = placementFields("symbol", *this);
    if (alphaMask) fields.set("alphaMask", alphaMask->toJSON());
    return fields;
}

XmlNode AtlasTextureMold::toXML() const {
    return xmlElement("texture", placementFields("name", *this));
}

int AtlasMold::extractScaleFactor(const std::string& fileName) {
    const std::string name = Files::stripPathAndDotSuffix(fileName);
    const std::size_t mark = name.rfind('@');
    if (mark == std::string::npos || !name.ends_with('x')) return 1;
    const std::string digits = name.substr(mark + 1, name.size() - mark - 2);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return 1;
    return toInt(parseNumber(digits));
}

std::string AtlasMold::scaleFactorSuffix(int scaleFactor) {
    // The reverse of `extractScaleFactor`: 1 gets no mark, and a name without one reads back as 1.
    return scaleFactor == 1 ? "" : "@" + std::to_string(scaleFactor) + "x";
}

AtlasMold AtlasMold::fromJSON(const Value& object) {
    return {.file = require(object, "file").asText(),
            .textures = readList(require(object, "textures"), &AtlasTextureMold::fromJSON)};
}

Value AtlasMold::toJSON() const {
    return ValueMap{{"file", file}, {"textures", listToJSON(textures)}};
}

XmlNode AtlasMold::toXML() const {
    return xmlElement("atlas", {{"file", file}}, textures);
}

TextureGroupMold TextureGroupMold::fromJSON(const Value& object) {
    return {.scaleFactor = require(object, "scaleFactor").asInt(),
            .atlases = readList(require(object, "atlases"), &AtlasMold::fromJSON)};
}

Value TextureGroupMold::toJSON() const {
    return ValueMap{{"scaleFactor", scaleFactor}, {"atlases", listToJSON(atlases)}};
}

XmlNode TextureGroupMold::toXML() const {
    return xmlElement("textureGroup", {{"scaleFactor", scaleFactor}}, atlases);
}

}  // namespace driftkin::tovin
