#pragma once

#include "platform/display/SymbolFile.h"

namespace driftkin::display {

/// Throws `SymbolFileError` unless every symbol of the file can be made, stepped and drawn safely.
void checkSymbolFile(const SymbolFile& file);

}  // namespace driftkin::display
