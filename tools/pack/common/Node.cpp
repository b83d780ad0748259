/*
 * Reads YAML into a tree of nodes that remember their file and line, and offers checked access to
 * it. convert copies the whole parsed document once, so the rest of the code works without the
 * YAML library. Readers that find the wrong kind of node call fail, while null mostly passes for
 * an empty list or map.
 */
#include "pack/common/Node.h"

#include <yaml-cpp/yaml.h>

#include "platform/io/Files.h"

namespace driftkin::pack {
namespace {

// Bounds the recursion of convert.
constexpr int kDeepestNesting = 64;

Node convert(const YAML::Node& source, const std::string& file, ParseOptions options, int depth) {
    // The library counts lines from 0, and messages count from 1. A YAML null matches none of the
    // branches below, so the node keeps its default kind.
    Node node{.where = {file, source.Mark().line + 1}};
    if (depth > kDeepestNesting) node.fail("nested too deeply");
    if (source.IsScalar()) {
        node.kind = Node::kScalar;
        node.scalar = source.Scalar();
        // The library tags quoted scalars with "!". This is how "12" in quotes stays a text while
        // a plain 12 is a number.
        node.quoted = source.Tag() == "!";
    } else if (source.IsSequence()) {
        node.kind = Node::kList;
        for (const auto& item : source) node.children.push_back(convert(item, file, options, depth + 1));
    } else if (source.IsMap()) {
        node.kind = Node::kMap;
        for (const auto& pair : source) {
            Node entry = convert(pair.second, file, options, depth + 1);
            entry.key = pair.first.Scalar();
            entry.where.line = pair.first.Mark().line + 1;
            // Checked before the entry is added, so it cannot match itself. Where repeats are
            // allowed, all are kept and find returns the first.
            if (!options.allowRepeatedKeys && node.find(entry.key))
                entry.fail(fmt::format("'{}' is given twice", entry.key));
            node.children.push_back(std::move(entry));
        }
    }
    return node;
}

}  // namespace

Node Node::load(const std::filesystem::path& file, ParseOptions options) {
    try {
        return parse(Files::readText(file), file, options);
    } catch (const IoError& error) {
        // Turns a failed read into the error type that callers of the pack tools expect, with the
        // file as its place.
        throw SourceError({file}, error.what());
    }
}

Node Node::parse(const std::string& yaml, const std::string& fileName, ParseOptions options) {
    try {
        return convert(YAML::Load(yaml), fileName, options, 0);
    } catch (const YAML::Exception& error) {
        throw SourceError({fileName, error.mark.line + 1}, error.msg);
    }
}

bool Node::isNumber() const {
    // A scalar for which parseNumber gives infinity or NaN is not a number either.
    return isScalar() && !quoted && !scalar.empty() && std::isfinite(parseNumber(scalar));
}

const std::string& Node::text() const {
    if (!isScalar()) fail("expected a text");
    return scalar;
}

double Node::number() const {
    if (!isNumber()) fail(isScalar() ? fmt::format("expected a number, found '{}'", scalar) : "expected a number");
    return parseNumber(scalar);
}

int Node::integer() const {
    // The value must come through toInt unchanged, so 2.5 fails, and so does a number too large
    // for an int.
    if (toInt(number()) != number()) fail(fmt::format("expected a whole number, found '{}'", scalar));
    return toInt(number());
}

bool Node::flag() const {
    // Quotes make no difference here, unlike in toValue, where a quoted "true" stays a text.
    if (scalar != "true" && scalar != "false") fail("expected true or false");
    return scalar == "true";
}

const std::vector<Node>& Node::items() const {
    // A key with nothing after it is null and reads as an empty list; entries does the same for
    // maps.
    if (!isList() && !isNull()) fail("expected a list");
    return children;
}

const std::vector<Node>& Node::entries() const {
    if (!isMap() && !isNull()) fail("expected a map");
    return children;
}

const Node* Node::find(std::string_view name) const {
    const auto found = std::ranges::find(children, name, &Node::key);
    // The pointer leads into `children`, so a later put may leave it dangling.
    return isMap() && found != children.end() ? &*found : nullptr;
}

const Node& Node::operator[](std::string_view name) const {
    // One shared null node stands for all absent keys, so lookups can be chained without checks.
    // It has no place in a file; for a required key, `at` fails on the node that lacks it.
    static const Node kAbsent;
    const Node* entry = find(name);
    return entry ? *entry : kAbsent;
}

const Node& Node::at(std::string_view name) const {
    const Node* entry = find(name);
    if (!entry) fail(fmt::format("'{}' is missing", name));
    return *entry;
}

std::string Node::text(std::string_view name, const std::string& fallback) const {
    // The fallback is for a missing key only. A key that is there but null, or of another kind,
    // still fails.
    return find(name) ? at(name).text() : fallback;
}

double Node::number(std::string_view name, double fallback) const {
    return find(name) ? at(name).number() : fallback;
}

bool Node::flag(std::string_view name, bool fallback) const {
    return find(name) ? at(name).flag() : fallback;
}

// Stops at the first unknown key. A null node passes, and a list or scalar fails in entries.
void Node::allowOnly(std::initializer_list<std::string_view> names) const {
    for (const Node& entry : entries()) {
        if (std::ranges::find(names, entry.key) == names.end()) {
            entry.fail(fmt::format("unknown key '{}'; expected one of {}", entry.key, fmt::join(names, ", ")));
        }
    }
}

// Makes any node a map. An entry with the same key is replaced where it stands, so the order of
// the others is kept.
void Node::put(Node entry) {
    kind = kMap;
    const auto found = std::ranges::find(children, entry.key, &Node::key);
    (found == children.end() ? children.emplace_back() : *found) = std::move(entry);
}

Value Node::toValue() const {
    // Numbers come first, as they are scalars too. Plain true and false become flags, other
    // scalars become texts, and null becomes an empty Value.
    if (isNumber()) return number();
    if (isScalar()) return !quoted && (scalar == "true" || scalar == "false") ? Value(flag()) : Value(scalar);
    Value value = isList() ? Value(ValueList()) : isMap() ? Value(ValueMap()) : Value();
    for (const Node& child : children) {
        if (isList()) value.editList().push_back(child.toValue());
        if (isMap()) value.editMap().set(child.key, child.toValue());
    }
    return value;
}

std::vector<std::filesystem::path> filesBelow(const std::filesystem::path& folder, const std::string& extension) {
    std::vector<std::filesystem::path> files;
    // A missing folder gives an empty list, not an error.
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    // Directories are listed in no particular order, so sorting keeps the result the same from run
    // to run.
    std::ranges::sort(files);
    return files;
}

}  // namespace driftkin::pack
