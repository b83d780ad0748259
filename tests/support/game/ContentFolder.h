#pragma once

#include <filesystem>

namespace driftkin::test {

/// Where the build puts the packed content.
std::filesystem::path packedContentFolder();

/// Has the decoders keep what they decode from now on (see `DecodedMemo`), and decodes every asset of the packed
/// content now: its pictures, and each library's pictures and description. A test that starts the game many times in
/// copies of its process calls it before the first copy, so that no start decodes the content again. Gives how many
/// files were decoded.
int decodeThePackedContentOnce();

}  // namespace driftkin::test
