#include "wire/NameCharacters.h"

#include <algorithm>

#include "platform/core/Unicode.h"

namespace driftkin {

bool NameCharacters::holdsOnly(const std::string& text, const std::string& set) {
    if (!unicode::isValid(text)) return false;
    return std::ranges::all_of(unicode::decode(text), [&](char32_t each) { return unicode::allowedBy(set, each); });
}

}  // namespace driftkin
