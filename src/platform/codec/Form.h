#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace driftkin {

/// The variables of a query or of a posted form, in order.
using FormFields = std::vector<std::pair<std::string, std::string>>;

/// Escapes every byte but letters, digits and "-._~".
std::string percentEncode(std::string_view text);

std::string encodeForm(const FormFields& fields);

/// Reads "+" as a blank, and leaves a malformed escape as it stands.
FormFields decodeForm(std::string_view text);

}  // namespace driftkin
