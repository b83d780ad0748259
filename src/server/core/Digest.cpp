/*
 * Both forms end in one SHA-256 call over the raw bytes, so equal text and bytes give equal
 * digests.
 */
#include "server/core/Digest.h"

#include <openssl/sha.h>

namespace driftkin::server {

Bytes digestOf(std::string_view text) {
    return digestOf(Bytes(text.begin(), text.end()));
}

Bytes digestOf(const Bytes& bytes) {
    Bytes digest(SHA256_DIGEST_LENGTH);
    SHA256(bytes.data(), bytes.size(), digest.data());
    return digest;
}

}  // namespace driftkin::server
