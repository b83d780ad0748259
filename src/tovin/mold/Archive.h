#pragma once

namespace driftkin::tovin {

/// The fixed entries of a library's zip archive. The others are its atlases.
struct Archive {
    static constexpr char LIBRARY_LOCATION[] = "library.json";
    static constexpr char LIBRARY_LOCATION_AMF[] = "library.amf";
    static constexpr char MD5_LOCATION[] = "md5";
    static constexpr char VERSION_LOCATION[] = "version";
    static constexpr char VERSION[] = "2";
};

}  // namespace driftkin::tovin
