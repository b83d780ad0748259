/*
 * Makes display objects from symbol files. A library indexes its file when constructed, decodes a
 * symbol's definition on first use and keeps it, and builds clips from those definitions, a
 * placement becoming a nested clip, an artwork view, a text or a shape. Installed libraries form
 * one shared list that is searched by linkage name. The bytes of a symbol come from the kept copy
 * or from the callback that reads the file again, depending on the constructor used.
 */
#include "platform/display/SymbolLibrary.h"

#include "platform/display/Shape.h"
#include "platform/display/SymbolFile.h"
#include "platform/display/TextField.h"
#include "platform/display/detail/Artwork.h"
#include "platform/display/detail/SymbolIndex.h"

namespace driftkin::display {
namespace {

// Newest last, and only ever appended to, so an installed library stays alive until the program
// ends.
std::vector<Ref<SymbolLibrary>> s_Installed;

Ref<SymbolLibrary> libraryWith(const std::string& linkageName) {
    for (auto library = s_Installed.rbegin(); library != s_Installed.rend(); ++library) {
        if ((*library)->has(linkageName)) return *library;
    }
    return nullptr;
}

std::invalid_argument unknownSymbol(const std::string& linkageName) {
    return std::invalid_argument("No symbol has the linkage name \"" + linkageName + "\"");
}

Ref<DisplayObject> createText(const TextContent& content) {
    const auto field = make<TextField>();
    field->setWidth(content.width);
    field->setHeight(content.height);
    // Set before the text, because `setText` gives its characters the default format in force at
    // that moment. Static text goes through the same steps before it is converted.
    field->setDefaultTextFormat(content.format);
    field->setOutline(content.outline);
    field->setWordWrap(content.wordWrap);
    field->setCentersVertically(content.centersVertically);
    field->setMaxChars(content.maxChars);
    field->setText(content.text);
    if (content.kind == TextContent::kStatic) return make<StaticText>(*field);
    if (content.kind == TextContent::kInput) field->setType(TextField::kInput);
    return field;
}

}  // namespace

SymbolLibrary::SymbolLibrary(Bytes bytes)
    : m_Bytes(std::move(bytes)), m_Index(std::make_unique<SymbolIndex>(SymbolIndex::read(m_Bytes))) {
    index();
}

// `m_Bytes` stays empty here; whether `m_Reread` is set is what later tells the two kinds of
// library apart.
SymbolLibrary::SymbolLibrary(const Bytes& bytes, Reread reread)
    : m_Reread(std::move(reread)), m_Index(std::make_unique<SymbolIndex>(SymbolIndex::read(bytes))) {
    index();
}

void SymbolLibrary::index() {
    // The artworks are handed over but their list keeps its length, which `SymbolIndex::decode`
    // still passes on to the symbol check.
    for (ArtworkDefinition& artwork : m_Index->artworks) m_Artworks.push_back(Artwork::shared(std::move(artwork)));
    for (std::size_t i = 0; i < m_Index->symbols.size(); ++i) {
        // Symbols that are not exported get no entry here and are reached by number, through a
        // placement or the root.
        if (m_Index->symbols[i].exported) m_Exported[m_Index->symbols[i].linkageName] = static_cast<int>(i);
    }
    m_Decoded.resize(m_Index->symbols.size());
}

SymbolLibrary::~SymbolLibrary() = default;

std::optional<Bytes> SymbolLibrary::bytes() const {
    if (m_Reread) return m_Reread(0, m_Index->fileSize);
    return m_Bytes;
}

const SymbolDefinition& SymbolLibrary::definition(int symbol) {
    // This reference stays valid through the recursion below, since the list gets its full size in
    // `index()` and is not resized afterwards.
    std::unique_ptr<SymbolDefinition>& decoded = m_Decoded[static_cast<std::size_t>(symbol)];
    if (decoded) return *decoded;
    const SymbolRecord& record = m_Index->symbols[static_cast<std::size_t>(symbol)];
    std::optional<Bytes> reread;
    if (m_Reread) {
        reread = m_Reread(record.offset, record.length);
        if (!reread || reread->size() != record.length) throw SymbolFileError("The symbol file can no longer be read");
    }
    // Only a view, so `reread` is declared outside the branch above to live until decoding is
    // done.
    const auto bytes = reread ? std::span<const std::uint8_t>(*reread)
                              : std::span<const std::uint8_t>(m_Bytes).subspan(record.offset, record.length);
    auto made = std::make_unique<SymbolDefinition>(m_Index->decode(symbol, bytes));
    // Placed symbols come before the symbol that places them, so this ends; an instance then never reads the file.
    for (const Placement& child : made->children) {
        if (const auto* clip = std::get_if<ClipContent>(&child.content)) definition(clip->symbol);
    }
    // Stored only once the placed symbols are decoded too: if one of them throws, this one stays
    // null and the next request starts again.
    decoded = std::move(made);
    return *decoded;
}

void SymbolLibrary::install() {
    s_Installed.push_back(this);
}

std::vector<std::string> SymbolLibrary::linkageNames() const {
    std::vector<std::string> names;
    for (const auto& [name, symbol] : m_Exported) names.push_back(name);
    return names;
}

Ref<MovieClip> SymbolLibrary::create(const std::string& linkageName) {
    const auto found = m_Exported.find(linkageName);
    if (found == m_Exported.end()) throw unknownSymbol(linkageName);
    return instantiate(found->second);
}

Ref<MovieClip> SymbolLibrary::createRoot() {
    return m_Index->root < 0 ? make<MovieClip>() : instantiate(m_Index->root);
}

void SymbolLibrary::decodeArtworks() {
    for (const auto& artwork : m_Artworks) artwork->parse();
}

Ref<MovieClip> SymbolLibrary::instantiate(int symbol) {
    return make<MovieClip>(*this, definition(symbol));
}

// Makes just the content; the placement's name, frames, poses, filters and mask are not applied
// here.
Ref<DisplayObject> SymbolLibrary::instantiate(const Placement& placement) {
    if (const auto* content = std::get_if<ClipContent>(&placement.content)) {
        const Ref<MovieClip> clip = instantiate(content->symbol);
        if (content->stopFrame > 0) clip->gotoAndStop(content->stopFrame);
        return clip;
    }
    if (const auto* art = std::get_if<ArtContent>(&placement.content))
        return make<ArtworkView>(m_Artworks[art->artwork]);
    if (const auto* text = std::get_if<TextContent>(&placement.content)) return createText(*text);

    const auto shape = make<Shape>();
    // Drawing is the one alternative left at this point, so `std::get` finds it.
    shape->graphics().setDrawing(std::get<Drawing>(placement.content));
    return shape;
}

Ref<MovieClip> createSymbol(const std::string& linkageName) {
    const Ref<SymbolLibrary> library = libraryWith(linkageName);
    if (!library) throw unknownSymbol(linkageName);
    return library->create(linkageName);
}

bool hasSymbol(const std::string& linkageName) {
    return static_cast<bool>(libraryWith(linkageName));
}

}  // namespace driftkin::display
