#pragma once

#include <filesystem>

#include "pack/common/Problems.h"

namespace driftkin::pack {

struct ParseOptions {
    /// For a reader that reports them itself.
    bool allowRepeatedKeys = false;
};

/// A piece of a YAML source that knows where it was written. Asking it for the wrong thing throws `SourceError`.
struct Node {
    enum Kind { kNull, kScalar, kList, kMap };

    Kind kind = kNull;
    Location where;
    /// Its key in the map that holds it.
    std::string key;
    std::string scalar;
    /// A quoted scalar is always text.
    bool quoted = false;
    /// The items of a list or the entries of a map, in the order written.
    std::vector<Node> children;

    static Node load(const std::filesystem::path& file, ParseOptions options = {});
    static Node parse(const std::string& yaml, const std::string& fileName, ParseOptions options = {});

    static Node ofText(std::string text, Location where) {
        return {.kind = kScalar, .where = std::move(where), .scalar = std::move(text)};
    }

    explicit operator bool() const { return !isNull(); }
    bool isNull() const { return kind == kNull; }
    bool isScalar() const { return kind == kScalar; }
    bool isList() const { return kind == kList; }
    bool isMap() const { return kind == kMap; }
    bool isNumber() const;

    const std::string& text() const;
    double number() const;
    int integer() const;
    bool flag() const;
    /// Null has no items and no entries.
    const std::vector<Node>& items() const;
    const std::vector<Node>& entries() const;
    /// The items of a list, or any other node as a list of one.
    std::vector<Node> oneOrMany() const { return isNull() || isList() ? children : std::vector{*this}; }

    /// Null when this is no map, or has no such key.
    const Node* find(std::string_view name) const;
    const Node& at(std::string_view name) const;
    /// A null node where `find` gives null.
    const Node& operator[](std::string_view name) const;
    std::string text(std::string_view name, const std::string& fallback) const;
    double number(std::string_view name, double fallback) const;
    bool flag(std::string_view name, bool fallback) const;
    /// Refuses a key that is not among these, which is usually a misspelling.
    void allowOnly(std::initializer_list<std::string_view> names) const;
    /// Adds the entry to a map, or replaces the one with its key.
    void put(Node entry);

    /// Plain data, with numbers and truth values recognised.
    Value toValue() const;

    [[noreturn]] void fail(const std::string& reason) const { throw SourceError(where, reason); }
};

/// The files with that extension (".yaml") anywhere below a folder, sorted; none when the folder is missing.
std::vector<std::filesystem::path> filesBelow(const std::filesystem::path& folder, const std::string& extension);

}  // namespace driftkin::pack
