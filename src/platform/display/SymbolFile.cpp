/*
 * Turns symbol files into records and back. Each record has one field list, called with either a
 * writer or a reader, so both directions walk the same fields in the same order, and nested
 * records recurse through further lists. A file can be decoded whole, or walked once to check its
 * symbols and note where each one lies, so that single symbols can be decoded later from their own
 * bytes.
 */
#include "platform/display/SymbolFile.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/display/detail/SymbolIndex.h"

namespace driftkin::display {
namespace {

constexpr std::array<std::uint8_t, 4> kSignature = {'D', 'K', 'S', 'Y'};
constexpr std::uint32_t kVersion = 1;
constexpr double kLargestReal = 1e6;

// Each record lists its fields once, for both reading and writing.

void fields(auto& io, Point& v) {
    // The order in a field list is the order on disk, so moving, adding or dropping a field
    // changes the format for files already written.
    io(v.x, v.y);
}
void fields(auto& io, Matrix& v) {
    io(v.a, v.b, v.c, v.d, v.tx, v.ty);
}
void fields(auto& io, GradientStop& v) {
    io(v.offset, v.color, v.alpha);
}
void fields(auto& io, Paint& v) {
    io(v.kind, v.stops, v.from, v.to);
}
void fields(auto& io, Path& v) {
    io(v.verbs, v.points);
}
void fields(auto& io, Figure& v) {
    io(v.path, v.fill, v.line, v.lineWidth);
}
void fields(auto& io, Drawing& v) {
    io(v.figures, v.fixedBorder);
}
void fields(auto& io, ColorTransform& v) {
    io(v.redMultiplier, v.greenMultiplier, v.blueMultiplier, v.alphaMultiplier);
    io(v.redOffset, v.greenOffset, v.blueOffset, v.alphaOffset);
}
void fields(auto& io, ColorMatrixFilter& v) {
    for (double& factor : v.matrix) io(factor);
}
void fields(auto& io, GlowFilter& v) {
    io(v.color, v.alpha, v.blurX, v.blurY, v.strength);
}
void fields(auto& io, DropShadowFilter& v) {
    io(v.distance, v.angle, v.color, v.alpha, v.blurX, v.blurY, v.strength);
}
void fields(auto& io, TextFormat& v) {
    io(v.font, v.size, v.color, v.bold, v.italic, v.underline, v.url, v.align, v.leading);
}
void fields(auto& io, TextOutline& v) {
    io(v.color, v.thickness);
}
void fields(auto& io, TextContent& v) {
    io(v.kind, v.text, v.width, v.height, v.format, v.outline, v.wordWrap, v.centersVertically, v.maxChars);
}
void fields(auto& io, ClipContent& v) {
    io(v.symbol, v.stopFrame);
}
void fields(auto& io, ArtContent& v) {
    io(v.artwork);
}
void fields(auto& io, Pose& v) {
    io(v.matrix, v.color);
}
void fields(auto& io, Placement& v) {
    io(v.content, v.name, v.frames, v.poses, v.filters, v.mask, v.visible);
}
void fields(auto& io, FrameLabel& v) {
    io(v.name, v.frame);
}
void fields(auto& io, SymbolDefinition& v) {
    io(v.linkageName, v.exported, v.frameCount, v.labels, v.stopFrames, v.children);
}
void fields(auto& io, ArtworkDefinition& v) {
    io(v.svg, v.width, v.height);
}
void fields(auto& io, SymbolFile& v) {
    io(v.artworks, v.symbols, v.root);
}

template <class T>
concept Whole = std::is_integral_v<T> || std::is_enum_v<T>;

void checkReal(double value) {
    // Written as a negated comparison so that NaN fails too: every such comparison with NaN is
    // false, and a plain "greater than" test would let it through.
    if (!(std::abs(value) <= kLargestReal))
        throw SymbolFileError("The symbol file holds a number that is out of range");
}

class Writer {
public:
    void operator()(auto&... values) { (write(values), ...); }

    Bytes bytes{kSignature.begin(), kSignature.end()};

private:
    void word(std::size_t value) {
        for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    void write(double& value) {
        checkReal(value);
        // Reals are narrowed to float, so a value such as 0.1 comes back slightly different. The
        // range check runs first, on the full double.
        word(std::bit_cast<std::uint32_t>(static_cast<float>(value)));
    }
    void write(std::string& text) {
        word(text.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
    }
    template <class T>
    void write(std::vector<T>& list) {
        word(list.size());
        for (T& item : list) write(item);
    }
    template <class T>
    void write(std::optional<T>& value) {
        word(value.has_value());
        if (value) write(*value);
    }
    template <class... Ts>
    void write(std::variant<Ts...>& value) {
        // The position of the type in the variant is its tag, so the order of the alternatives
        // belongs to the format: in a placement's content a Drawing is 0 and a TextContent is 3.
        word(value.index());
        std::visit(*this, value);
    }
    template <class T>
    void write(T& value) {
        if constexpr (Whole<T>) {
            // A negative number keeps its bits: a mask of -1 is written as FF FF FF FF, and the
            // reader's cast makes it -1 again.
            word(static_cast<std::uint32_t>(value));
        } else {
            fields(*this, value);
        }
    }
};

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : m_Rest(bytes) {}

    void operator()(auto&... values) { (read(values), ...); }
    bool atEnd() const { return m_Rest.empty(); }
    /// How many bytes are left.
    std::size_t left() const { return m_Rest.size(); }
    /// The length at the head of a list.
    std::uint32_t count() { return word(); }

private:
    std::span<const std::uint8_t> take(std::size_t count) {
        if (count > m_Rest.size()) throw SymbolFileError("The symbol file is cut short");
        return std::exchange(m_Rest, m_Rest.subspan(count)).first(count);
    }
    std::uint32_t word() {
        const std::uint8_t* b = take(4).data();
        // The top byte is widened before its shift, because as a plain int a byte of 128 or more
        // would run into the sign bit.
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    void read(double& value) {
        value = std::bit_cast<float>(word());
        checkReal(value);
    }
    void read(std::string& text) {
        const auto characters = take(word());
        text.assign(characters.begin(), characters.end());
    }
    template <class T>
    void read(std::vector<T>& list) {
        // The list grows as its items are read, so a false length cannot make it larger than the file warrants.
        list.clear();
        // The list was emptied first because some start with content: a new Placement already has
        // one pose, which would otherwise stay ahead of those read.
        for (std::uint32_t left = word(); left > 0; --left) read(list.emplace_back());
    }
    template <class T>
    void read(std::optional<T>& value) {
        if (word() != 0) read(value.emplace());
    }
    template <class... Ts>
    void read(std::variant<Ts...>& value) {
        const std::uint32_t kind = word();
        // Tested before the expansion below, which for an unknown tag would match no type and
        // leave the old value in place unnoticed.
        if (kind >= sizeof...(Ts))
            throw SymbolFileError("The symbol file holds a child or a filter of an unknown kind");
        std::uint32_t index = 0;
        ((index++ == kind ? read(value.template emplace<Ts>()) : void()), ...);
    }
    template <class T>
    void read(T& value) {
        if constexpr (Whole<T>) {
            value = static_cast<T>(word());
        } else {
            fields(*this, value);
        }
    }

    std::span<const std::uint8_t> m_Rest;
};

}  // namespace

// Builds a single symbol with one child for each document, present on one frame only. Three
// documents give three artworks and children on frames 1, 2 and 3. The symbol has no linkage name
// and is not exported, so it is reached through the root.
SymbolFile SymbolFile::fromSvg(const std::vector<std::string>& frames, Point origin) {
    SymbolFile file;
    SymbolDefinition clip;
    clip.frameCount = static_cast<int>(frames.size());
    for (const std::string& svg : frames) {
        const int index = static_cast<int>(file.artworks.size());
        file.artworks.push_back(measureSvg(svg));
        Placement& child = clip.children.emplace_back();
        child.content = ArtContent{index};
        child.frames = {index + 1};
        // A new placement already holds one pose, which serves all frames. The negated origin
        // brings that point of the document to the clip's own zero.
        child.poses[0].matrix = {1, 0, 0, 1, -origin.x, -origin.y};
    }
    file.symbols.push_back(std::move(clip));
    file.root = 0;
    return file;
}

bool SymbolFile::hasSignature(const Bytes& bytes) {
    return bytes.size() >= kSignature.size() && std::equal(kSignature.begin(), kSignature.end(), bytes.begin());
}

namespace {

/// A reader past the file's signature and version.
Reader readerOf(const Bytes& bytes) {
    // The reader that comes back only views the bytes, so they must outlive it.
    if (!SymbolFile::hasSignature(bytes)) throw SymbolFileError("This is not a symbol file");
    Reader reader{std::span(bytes).subspan(kSignature.size())};
    std::uint32_t version = 0;
    reader(version);
    if (version != kVersion)
        throw SymbolFileError("The symbol file has the unknown version " + std::to_string(version));
    return reader;
}

}  // namespace

SymbolIndex SymbolIndex::read(const Bytes& bytes) {
    Reader reader = readerOf(bytes);
    SymbolIndex index{.fileSize = bytes.size()};
    // This repeats by hand the order in the field list of SymbolFile (artworks, symbols, root) so
    // that positions can be noted between symbols; the two must change together.
    reader(index.artworks);
    SymbolChecker checker(index.artworks);
    for (std::uint32_t left = reader.count(); left > 0; --left) {
        SymbolRecord& record = index.symbols.emplace_back();
        // Offsets count from the start of the file, signature included. In a file of 1000 bytes
        // with 900 left, the symbol starts at 100; if 860 are left after it, its length is 40.
        record.offset = bytes.size() - reader.left();
        SymbolDefinition symbol;
        reader(symbol);
        record.length = bytes.size() - reader.left() - record.offset;
        // Checked before the name is moved out below, while the definition is still whole.
        checker.checkNext(symbol);
        record.exported = symbol.exported;
        record.linkageName = std::move(symbol.linkageName);
    }
    reader(index.root);
    if (!reader.atEnd()) throw SymbolFileError("The symbol file goes on after its end");
    checker.checkRoot(index.root);
    index.symbols.shrink_to_fit();
    index.extents = std::move(checker.extents());
    return index;
}

// The index keeps no definition to compare with, so the symbol is matched by what was kept: its
// length, name, export flag and extent, the last worked out anew from the extents of the symbols
// before it. The bytes passed in must be exactly the symbol's own range.
SymbolDefinition SymbolIndex::decode(int symbol, std::span<const std::uint8_t> bytes) const {
    const SymbolRecord& record = symbols.at(static_cast<std::size_t>(symbol));
    Reader reader{bytes};
    SymbolDefinition definition;
    reader(definition);
    const auto before = std::span(extents).first(static_cast<std::size_t>(symbol));
    if (!reader.atEnd() || definition.linkageName != record.linkageName || definition.exported != record.exported ||
        checkSymbol(definition, before, artworks.size()) != extents[static_cast<std::size_t>(symbol)])
        throw SymbolFileError("The symbol file has changed since it was read");
    return definition;
}

SymbolFile SymbolFile::decode(const Bytes& bytes) {
    Reader reader = readerOf(bytes);
    SymbolFile file;
    reader(file);
    if (!reader.atEnd()) throw SymbolFileError("The symbol file goes on after its end");
    checkSymbolFile(file);
    return file;
}

Bytes SymbolFile::encode() const {
    checkSymbolFile(*this);
    Writer writer;
    std::uint32_t version = kVersion;
    // The field lists are shared with the reader; the writer changes nothing.
    writer(version, const_cast<SymbolFile&>(*this));
    // A plain return does not move a member out, so without the move the whole buffer would be
    // copied.
    return std::move(writer.bytes);
}

}  // namespace driftkin::display
