/*
 * Cuts names at their last dot or last separator; a name without one comes back whole, except from
 * `getDotSuffix`.
 */
#include "tovin/mold/Files.h"

#include "platform/core/Unicode.h"

namespace driftkin::tovin {

std::string Files::getDotSuffix(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    if (dot == std::string::npos) return {};
    const std::string suffix = fileName.substr(dot + 1);
    const std::size_t query = suffix.find('?');
    // "Atlas.PNG?v=2" gives "png". A question mark right after the dot does not start a query.
    return unicode::toLower(query == 0 ? suffix : suffix.substr(0, query));
}

std::string Files::stripDotSuffix(const std::string& fileName) {
    return fileName.substr(0, fileName.rfind('.'));
}

std::string Files::stripPath(const std::string& fileName, const std::string& separator) {
    const std::size_t last = fileName.rfind(separator);
    return last == std::string::npos ? fileName : fileName.substr(last + separator.size());
}

std::string Files::stripPathAndDotSuffix(const std::string& fileName, const std::string& separator) {
    // The path goes first; otherwise "v1.2/atlas" would be cut to "v1".
    return stripDotSuffix(stripPath(fileName, separator));
}

}  // namespace driftkin::tovin
