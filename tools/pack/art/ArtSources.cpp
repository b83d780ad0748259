/*
 * Reads an art folder into pieces and icons, then offers them as jobs to build or as pictures to
 * preview. Loading has two phases: parts, palettes, templates and entries are first gathered from
 * the files, and only then are the entries written out into pieces, side by side, against tables
 * that no longer change. An entry may therefore use a template or palette from a file that is read
 * after its own. Both jobs() and preview() work from the pieces and icon paths that loading left
 * behind.
 */
#include "pack/art/ArtSources.h"

#include <fnmatch.h>

#include <future>

#include "pack/art/PartKit.h"
#include "pack/common/Templates.h"
#include "platform/io/Files.h"

namespace driftkin::pack {
namespace {

namespace fs = std::filesystem;

/// Raise it when the same sources would give other files.
constexpr char kRevision[] = "art 5\n";
constexpr int kIconSide = 128;

/// Writes out `each: {name: [values]}` at any depth: the item of a list that has it stands once for each value.
std::vector<Node> repeated(Node node) {
    std::vector<Node> copies;
    if (const Node* each = node.find("each")) {
        // A copy, because the loop below erases this entry from the node it comes from.
        const Node parameter = each->entries().empty() ? Node() : each->entries().front();
        for (Node& entry : node.children) {
            if (entry.key == "each" && parameter) entry.children.erase(entry.children.begin());
        }
        std::erase_if(node.children, [](const Node& entry) { return entry.key == "each" && entry.children.empty(); });
        for (Node value : parameter.oneOrMany()) {
            Node arguments{.kind = Node::kMap};
            value.key = parameter.key;
            // A map gives several parameters at once.
            value.isMap() ? void(arguments = value) : arguments.put(value);
            Node copy = node;
            Templates::fillIn(copy, arguments);
            // Each call settles one parameter and the recursion takes the next, so {a: [1, 2], b:
            // [3, 4]} gives (1, 3), (1, 4), (2, 3) and (2, 4), with the first parameter changing
            // slowest.
            std::ranges::move(repeated(std::move(copy)), std::back_inserter(copies));
        }
        return copies;
    }
    // A node without `each` stays single, but a child of it that stands for three values becomes
    // three neighbours in its place.
    std::vector<Node> children;
    for (Node& child : node.children) std::ranges::move(repeated(std::move(child)), std::back_inserter(children));
    node.children = std::move(children);
    copies.push_back(std::move(node));
    return copies;
}

void addPalettes(Node& palettes, const Node& source) {
    for (const Node& palette : source.entries()) {
        if (palettes.find(palette.key)) palette.fail(fmt::format("palette '{}' is defined twice", palette.key));
        palettes.put(palette);
    }
}

std::string iconPath(const fs::path& file) {
    return "icons/" + file.stem().string();
}

// Without flags, fnmatch lets `*` run across slashes, so "beasts*" fits "beasts/wolf/adult"; the
// second test lets "adult" alone find it.
bool fits(const std::string& pattern, const std::string& path) {
    return fnmatch(pattern.c_str(), path.c_str(), 0) == 0 ||
           fnmatch(pattern.c_str(), Files::nameOf(path).c_str(), 0) == 0;
}

}  // namespace

ArtSources::ArtSources(const fs::path& artFolder, Problems& problems)
    : m_Icons(filesBelow(artFolder / "icons", ".svg")) {
    PartKit kit;
    for (const fs::path& file : filesBelow(artFolder, ".svg")) {
        if (std::ranges::find(m_Icons, file) == m_Icons.end()) problems.attempt([&] { kit.load(file); });
    }
    Templates templates;
    Node palettes{.kind = Node::kMap};
    std::vector<Node> entries;
    for (const fs::path& file : filesBelow(artFolder, ".yaml")) {
        problems.attempt([&] {
            const Node source = Node::load(file);
            source.allowOnly({"palettes", "templates", "art"});
            addPalettes(palettes, source["palettes"]);
            templates.define(source["templates"]);
            std::ranges::copy(source["art"].items(), std::back_inserter(entries));
        });
    }

    // Writing out the templates takes most of a run in which nothing is redrawn.
    std::vector<std::future<std::vector<std::shared_ptr<const ArtPiece>>>> readers;
    for (const Node& entry : entries) {
        // The tasks refer to entries, kit, palettes and templates in this scope, so none of these
        // may change from here on. The futures are declared after them and wait in their
        // destructors, so an exception here does not leave a task running on dead data.
        readers.push_back(std::async(std::launch::async, [&, source = &entry] {
            std::vector<std::shared_ptr<const ArtPiece>> pieces;
            problems.attempt([&] {
                // Written out before the template is applied and again after it, since what the
                // template yields may hold an `each` of its own.
                for (const Node& use : repeated(*source)) {
                    for (const Node& piece : repeated(templates.expand(use)))
                        pieces.push_back(std::make_shared<ArtPiece>(piece, kit, palettes));
                }
            });
            return pieces;
        }));
    }
    // Collected in the order of the entries, whichever thread finishes first.
    for (auto& reader : readers) std::ranges::move(reader.get(), std::back_inserter(m_Pieces));
}

std::vector<AssetJob> ArtSources::jobs() const {
    std::vector<AssetJob> jobs;
    for (const auto& piece : m_Pieces)
        jobs.push_back({piece->where(), kRevision + piece->fingerprint(), [piece] { return piece->build(); }});
    for (const fs::path& file : m_Icons) {
        // Read now and captured by value, so the job paints the very text that its inputs
        // describe, even if the file changes in between.
        const std::string svg = Files::readText(file);
        const std::string path = "art/" + iconPath(file) + ".png";
        const Location where{file};
        jobs.push_back({where, kRevision + path + svg,
                        [=] { return std::vector{Asset{path, encodePng(paintDocument(svg, kIconSide, where))}}; }});
    }
    return jobs;
}

std::vector<CaptionedImage> ArtSources::preview(const std::string& request, double scale) const {
    const auto colon = request.find(':');
    const std::string pattern = request.substr(0, colon);
    const std::string view = colon == std::string::npos ? "" : request.substr(colon + 1);

    std::vector<std::pair<std::string, std::future<std::vector<Image>>>> painters;
    for (const auto& piece : m_Pieces) {
        if (fits(pattern, piece->path()))
            painters.emplace_back(Files::nameOf(piece->path()),
                                  std::async([=] { return piece->pictures(view, scale); }));
    }
    std::vector<CaptionedImage> pictures;
    for (auto& [caption, painter] : painters) {
        // The exchange empties the caption, so only the first picture of a piece carries its name.
        for (Image& image : painter.get()) pictures.push_back({std::exchange(caption, ""), std::move(image)});
    }
    for (const fs::path& file : m_Icons) {
        if (fits(pattern, iconPath(file)))
            pictures.push_back({file.stem(), paintDocument(Files::readText(file), toInt(kIconSide * scale), {file})});
    }
    return pictures;
}

}  // namespace driftkin::pack
