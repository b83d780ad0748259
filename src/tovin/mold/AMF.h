#pragma once

#include "tovin/mold/LibraryMold.h"

namespace driftkin::tovin {

/// The binary form of a library's description: AMF3 records under the aliases "tovin.mold.<class>". Any thread may use
/// it.
class AMF {
public:
    AMF() = delete;

    /// A missing field keeps its default. Throws `DecodeError` for anything but a library.
    static LibraryMold read(const Bytes& bytes);
    static Bytes write(const LibraryMold& library);
};

}  // namespace driftkin::tovin
