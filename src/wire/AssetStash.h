#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// The file that holds every asset back to back, and the table of contents that says where each one lies.
struct AssetStash {
    static constexpr char kStashFile[] = "assetsStashAndroid.amf";
    static constexpr char kContentsFile[] = "assetsTocAndroid.amf";
    /// The UI symbol library lies beside the stash, since the first screen needs it before any asset can be loaded.
    static constexpr char kUiSymbolsFile[] = "ui.symbols";

    struct Entry {
        int offset = 0;
        int length = 0;
        /// The stored bytes are a raw DEFLATE stream.
        bool deflated = false;
    };
    /// By the exact path that callers ask for.
    using Contents = std::map<std::string, Entry>;

    /// The asset's bytes from what the stash stores of it. Throws `DecodeError`.
    static Bytes unpack(const Entry& entry, Bytes stored);

    static Bytes encodeContents(const Contents& contents);
    /// Throws `DecodeError`.
    static Contents decodeContents(const Bytes& bytes);
};

}  // namespace driftkin
