/*
 * Walks the packed stash entry by entry, unpacks each asset and decodes the pictures and library
 * descriptions in it, with the memo turned on first because it keeps just what is decoded after
 * that.
 */
#include "support/game/ContentFolder.h"

#include <fstream>

#include "platform/codec/DecodedMemo.h"
#include "platform/codec/Image.h"
#include "platform/codec/Zip.h"
#include "tovin/mold/AMF.h"
#include "tovin/mold/Archive.h"
#include "wire/AssetStash.h"

namespace driftkin::test {
namespace {

constexpr std::array<std::uint8_t, 4> kZipSignature = {'P', 'K', 3, 4};

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::filesystem::path packedContentFolder() {
    return std::filesystem::path(DRIFTKIN_BINARY_DIR) / "app";
}

int decodeThePackedContentOnce() {
    DecodedMemo::keepDecoded();
    const std::filesystem::path folder = packedContentFolder();
    const Bytes stash = readFile(folder / AssetStash::kStashFile);
    int decoded = 0;
    for (const auto& [path, entry] : AssetStash::decodeContents(readFile(folder / AssetStash::kContentsFile))) {
        // An entry that reaches past the end is skipped, since subspan needs the range to lie
        // inside: with a stash of 100 bytes, offset 90 and length 20 make 110.
        if (entry.offset + static_cast<std::size_t>(entry.length) > stash.size()) continue;
        const auto stored = std::span(stash).subspan(entry.offset, entry.length);
        // An asset that does not decode is the game's to report when it loads it.
        try {
            const Bytes bytes = AssetStash::unpack(entry, Bytes(stored.begin(), stored.end()));
            if (looksLikeImage(bytes)) {
                decodeImage(bytes);
                ++decoded;
            } else if (std::ranges::equal(std::span(bytes).first(std::min(bytes.size(), kZipSignature.size())),
                                          kZipSignature)) {
                // The archive itself is not counted, just the files decoded from it. A file that
                // throws a DecodeError ends the work on this archive, while the count keeps what
                // came before it.
                for (const ZipEntry& file : readZip(bytes)) {
                    if (looksLikeImage(file.bytes)) {
                        decodeImage(file.bytes);
                        ++decoded;
                    } else if (file.name == tovin::Archive::LIBRARY_LOCATION_AMF) {
                        tovin::AMF::read(file.bytes);
                        ++decoded;
                    }
                }
            }
        } catch (const DecodeError&) {
        }
    }
    return decoded;
}

}  // namespace driftkin::test
