#pragma once

#include "platform/display/detail/SymbolChecks.h"

namespace driftkin::display {

/// Where one symbol's record lies in its file, and what is known of it without decoding it again.
struct SymbolRecord {
    std::string linkageName;
    bool exported = false;
    std::size_t offset = 0;  ///< Of the record, in the file's bytes.
    std::size_t length = 0;
};

/// A symbol file read for where its symbols lie, so that each one can be decoded when it is wanted and the others
/// take no memory. Every symbol is decoded and checked on the way, so what `SymbolFile::decode` refuses is refused
/// here.
struct SymbolIndex {
    std::vector<ArtworkDefinition> artworks;
    std::vector<SymbolRecord> symbols;
    std::vector<SymbolExtent> extents;  ///< Of the symbols, by their order.
    int root = -1;
    std::size_t fileSize = 0;

    /// Throws `SymbolFileError`.
    static SymbolIndex read(const Bytes& bytes);
    /// Decodes symbol `symbol` from the bytes of its record, and throws `SymbolFileError` unless they are still what
    /// was indexed.
    SymbolDefinition decode(int symbol, std::span<const std::uint8_t> record) const;
};

}  // namespace driftkin::display
