#pragma once

#include <variant>

#include "platform/codec/DecodeError.h"
#include "platform/display/Drawing.h"
#include "platform/display/Effects.h"
#include "platform/display/MovieClip.h"
#include "platform/display/TextFormat.h"

namespace driftkin::display {

/// An instance of another symbol of the same file.
struct ClipContent {
    int symbol = 0;     ///< Comes before the symbol that places it, so no symbol can contain itself.
    int stopFrame = 0;  ///< When above 0, the instance starts stopped at this frame.

    bool operator==(const ClipContent&) const = default;
};

/// One of the file's SVG documents, at its own size.
struct ArtContent {
    int artwork = 0;

    bool operator==(const ArtContent&) const = default;
};

struct TextContent {
    enum Kind : int { kStatic, kDynamic, kInput };

    Kind kind = kDynamic;
    std::string text;
    double width = 100;
    double height = 100;
    TextFormat format;
    TextOutline outline;
    bool wordWrap = false;
    bool centersVertically = false;
    int maxChars = 0;

    bool operator==(const TextContent&) const = default;
};

/// Where a child lies and how it is tinted.
struct Pose {
    Matrix matrix;
    ColorTransform color;

    bool operator==(const Pose&) const = default;
};

/// One authored child of a symbol.
struct Placement {
    std::variant<Drawing, ClipContent, ArtContent, TextContent> content;
    std::string name;
    std::vector<int> frames;          ///< The frames that have the child, rising; empty for all.
    std::vector<Pose> poses{Pose{}};  ///< One for all frames, or one for each frame of the symbol.
    FilterList filters;
    int mask = -1;  ///< The placement of the same symbol that masks this one.
    bool visible = true;

    bool operator==(const Placement&) const = default;
};

struct SymbolDefinition {
    std::string linkageName;  ///< Empty for a plain group. Variants of one symbol share it.
    bool exported = false;    ///< This is the one that `createSymbol` makes for the name.
    int frameCount = 1;
    std::vector<FrameLabel> labels;   ///< By rising frame.
    std::vector<int> stopFrames;      ///< A playing clip stops itself on reaching one.
    std::vector<Placement> children;  ///< From back to front.

    bool operator==(const SymbolDefinition&) const = default;
};

struct ArtworkDefinition {
    std::string svg;
    double width = 0;
    double height = 0;
};

/// Says what is wrong with a symbol file or an SVG document.
struct SymbolFileError : DecodeError {
    using DecodeError::DecodeError;
};

/// The content of a symbol library or of a single vector-art clip, which is a library with a root symbol.
///
/// On disk: the bytes "DKSY", a version, and then the fields of these records in order. Whole numbers and reals take
/// four bytes, least significant first; texts and lists begin with their length.
struct SymbolFile {
    std::vector<ArtworkDefinition> artworks;
    std::vector<SymbolDefinition> symbols;
    int root = -1;  ///< The symbol that loading the file as a clip shows.

    /// A clip with one frame for each document, and its origin at `origin` of each. It plays if it has several.
    static SymbolFile fromSvg(const std::vector<std::string>& frames, Point origin = {});

    static bool hasSignature(const Bytes& bytes);
    /// Both check the content first, and throw `SymbolFileError`.
    static SymbolFile decode(const Bytes& bytes);
    Bytes encode() const;
};

/// Parses an SVG document to learn its size. Throws `SymbolFileError`.
ArtworkDefinition measureSvg(std::string svg);

}  // namespace driftkin::display
