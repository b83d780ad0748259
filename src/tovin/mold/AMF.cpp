/*
 * Converts a library to AMF3 bytes and back. A single list of names per record, the `fields`
 * overloads, drives both directions: `Reader` looks each name up in a decoded map, and `Writer`
 * puts each into a new one. Both call `fields` again for nested records, so one call on the
 * library walks down to every keyframe and mask. Values are checked after that walk, not during
 * it.
 */
#include "tovin/mold/AMF.h"

#include "platform/codec/Amf3.h"
#include "platform/codec/DecodedMemo.h"

namespace driftkin::tovin {
namespace {

using Mask = AtlasTextureAlphaMaskMold;

// A record type needs its own specialisation: `Writer` puts this name on the record's map and on
// lists of such records, and `AMF::read` compares the library's name with it.
template <class Record>
constexpr const char* kAlias = nullptr;
template <>
constexpr const char* kAlias<Point> = "driftkin.geom.Point";
template <>
constexpr const char* kAlias<Rect> = "driftkin.geom.Rectangle";
template <>
constexpr const char* kAlias<AtlasMold> = "tovin.mold.AtlasMold";
template <>
constexpr const char* kAlias<Mask> = "tovin.mold.AtlasTextureAlphaMaskMold";
template <>
constexpr const char* kAlias<AtlasTextureMold> = "tovin.mold.AtlasTextureMold";
template <>
constexpr const char* kAlias<KeyframeMold> = "tovin.mold.KeyframeMold";
template <>
constexpr const char* kAlias<LayerMold> = "tovin.mold.LayerMold";
template <>
constexpr const char* kAlias<LibraryMold> = "tovin.mold.LibraryMold";
template <>
constexpr const char* kAlias<MovieMold> = "tovin.mold.MovieMold";
template <>
constexpr const char* kAlias<TextureGroupMold> = "tovin.mold.TextureGroupMold";

// Accepts the record both const and mutable, because `Writer` passes a const one and `Reader` one
// to fill. A single `fields` overload can then serve both.
template <class T, class Record>
concept Is = std::is_same_v<std::remove_const_t<T>, Record>;

// The stored fields of each record, for both the reader and the writer.

void fields(Is<Point> auto& m, auto& field) {
    // `field` returns itself, which lets the calls chain. The names are the stored format: after
    // renaming one, data written earlier would leave that field at its default.
    field("x", m.x)("y", m.y);
}
void fields(Is<Rect> auto& m, auto& field) {
    field("x", m.x)("y", m.y)("width", m.width)("height", m.height);
}
void fields(Is<Mask> auto& m, auto& field) {
    field("width", m.width)("height", m.height)("bits", m.bits);
}
void fields(Is<AtlasTextureMold> auto& m, auto& field) {
    field("symbol", m.symbol)("bounds", m.bounds)("origin", m.origin)("alphaMask", m.alphaMask);
}
void fields(Is<AtlasMold> auto& m, auto& field) {
    field("file", m.file)("textures", m.textures);
}
void fields(Is<TextureGroupMold> auto& m, auto& field) {
    field("scaleFactor", m.scaleFactor)("atlases", m.atlases);
}
void fields(Is<KeyframeMold> auto& m, auto& field) {
    field("index", m.index)("duration", m.duration)("ref", m.ref)("label", m.label)("x", m.x)("y", m.y);
    field("scaleX", m.scaleX)("scaleY", m.scaleY)("skewX", m.skewX)("skewY", m.skewY);
    field("pivotX", m.pivotX)("pivotY", m.pivotY)("alpha", m.alpha)("visible", m.visible);
    field("tweened", m.tweened)("ease", m.ease);
}
void fields(Is<LayerMold> auto& m, auto& field) {
    field("name", m.name)("flipbook", m.flipbook)("keyframes", m.keyframes);
}
// `labels` is not stored, since `fillLabels` derives it from the keyframes.
void fields(Is<MovieMold> auto& m, auto& field) {
    field("id", m.id)("layers", m.layers);
}
void fields(Is<LibraryMold> auto& m, auto& field) {
    field("frameRate", m.frameRate)("md5", m.md5)("textureFormat", m.textureFormat);
    field("movies", m.movies)("textureGroups", m.textureGroups);
}

// Holds a reference to the decoded map, so the `Value` that owns the map must outlive the reader.
struct Reader {
    const ValueMap& stored;

    Reader& operator()(const char* name, auto& field) {
        // An absent name leaves the field untouched, so the struct's own default stays: a keyframe
        // stored without "scaleX" keeps 1.
        if (const Value* value = stored.find(name)) read(*value, field);
        return *this;
    }

    static void read(const Value& value, bool& field) { field = value.asBool(); }
    static void read(const Value& value, int& field) { field = value.asInt(); }
    static void read(const Value& value, std::uint32_t& field) { field = value.asUint(); }
    static void read(const Value& value, double& field) { field = value.asNumber(); }
    static void read(const Value& value, std::string& field) { field = value.asText(); }
    static void read(const Value& value, std::shared_ptr<const Mask>& field) {
        // Null leaves the pointer empty. Otherwise the mask is filled as a local first, because
        // the field points to a const mask that could not be filled in place.
        if (value.isNull()) return;
        Mask mask;
        read(value, mask);
        field = std::make_shared<Mask>(std::move(mask));
    }
    template <class Element>
    static void read(const Value& value, std::vector<Element>& field) {
        // Libraries stay loaded for long, and growing by doubling would leave up to half of each list unused.
        field.reserve(field.size() + value.list().size());
        // Each element starts with its defaults and is then filled in place, by the overload for
        // its type: numbers for a mask's `bits`, the record template for the rest.
        for (const Value& element : value.list()) read(element, field.emplace_back());
    }
    // Takes whatever the overloads above do not match, which leaves the records with a `fields`
    // overload.
    template <class Record>
    static void read(const Value& value, Record& record) {
        Reader reader{value.map()};
        fields(record, reader);
    }
};

struct Writer {
    ValueMap stored;

    Writer& operator()(const char* name, const auto& field) {
        stored.set(name, write(field));
        return *this;
    }

    // Empty text is stored as null, as is a missing mask.
    static Value write(const std::string& text) { return text.empty() ? Value() : Value(text); }
    static Value write(const std::shared_ptr<const Mask>& mask) { return mask ? write(*mask) : Value(); }
    template <class Element>
    static Value write(const std::vector<Element>& elements) {
        ValueList list;
        // The mask's `bits` are the one list of numbers among the records. Lists of records also
        // carry the alias of their element type.
        if constexpr (std::is_arithmetic_v<Element>) {
            list.form = ValueList::kUintVector;
        } else {
            list.form = ValueList::kObjectVector;
            list.elementAlias = kAlias<Element>;
        }
        for (const Element& element : elements) list.push_back(write(element));
        return list;
    }
    template <class Field>
    static Value write(const Field& field) {
        // Numbers and bools become values directly; anything else that gets here must be a record
        // with a `fields` overload.
        if constexpr (std::is_arithmetic_v<Field>) {
            return field;
        } else {
            Writer writer;
            writer.stored.alias = kAlias<Field>;
            fields(field, writer);
            // `stored` is a member and not a local variable, so without the explicit move the
            // whole map would be copied.
            return std::move(writer.stored);
        }
    }
};

}  // namespace

LibraryMold AMF::read(const Bytes& bytes) {
    // One instance serves all calls, and the language makes its first initialisation thread-safe.
    static DecodedFiles<LibraryMold> s_Decoded;
    return s_Decoded(bytes, [&bytes] {
        // Typed objects have to arrive as maps, because `Reader` finds fields by name and the next
        // check needs the alias.
        const Value stored = amf3::decode(bytes, {.typedAsMaps = true});
        if (stored.map().alias != kAlias<LibraryMold>) throw DecodeError("The AMF value is not a library");
        LibraryMold library;
        Reader::read(stored, library);
        // `Reader` accepts numbers in whatever order and range they come, so the keyframes are
        // checked here, as `LayerMold::fromJSON` does for JSON.
        for (const MovieMold& movie : library.movies) {
            for (const LayerMold& layer : movie.layers) layer.checkKeyframes();
        }
        return library;
    });
}

Bytes AMF::write(const LibraryMold& library) {
    return amf3::encode(Writer::write(library));
}

}  // namespace driftkin::tovin
