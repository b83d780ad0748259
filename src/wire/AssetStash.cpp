/*
 * Converts the stash's table of contents to bytes and back, and restores single assets. The table
 * maps each path to a short list, written as AMF3 and then deflated; reading undoes this in
 * reverse. The caller cuts an asset's bytes out of the stash, since unpacking looks only at the
 * deflated flag.
 */
#include "wire/AssetStash.h"

#include "platform/codec/Amf3.h"
#include "platform/codec/DecodedMemo.h"
#include "platform/codec/Deflate.h"

namespace driftkin {

Bytes AssetStash::unpack(const Entry& entry, Bytes stored) {
    if (!entry.deflated) return stored;
    static DecodedFiles<Bytes> s_Inflated;
    return s_Inflated(stored, [&stored] { return inflateRaw(stored); });
}

Bytes AssetStash::encodeContents(const Contents& contents) {
    ValueMap table;
    // Decoding reads the row by position, so both sides must keep this order.
    for (const auto& [path, entry] : contents) table.set(path, listOf(entry.offset, entry.length, entry.deflated));
    return deflateRaw(amf3::encode(table));
}

AssetStash::Contents AssetStash::decodeContents(const Bytes& bytes) {
    const Value table = amf3::decode(inflateRaw(bytes), {.typedAsMaps = true});
    if (!table.isMap()) throw DecodeError("the stash's table of contents is not a table");
    Contents contents;
    for (const auto& [path, row] : table.map()) {
        const Entry entry{row[0].asInt(), row[1].asInt(), row[2].asBool()};
        if (!row.isList() || entry.offset < 0 || entry.length < 0)
            throw DecodeError("the stash has a bad entry for " + path);
        contents[path] = entry;
    }
    return contents;
}

}  // namespace driftkin
