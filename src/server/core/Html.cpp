/*
 * Replaces the five characters that HTML gives a meaning with entities and copies every other byte
 * as it is, so UTF-8 text passes through whole. Escaping twice would show the entities themselves.
 */
#include "server/core/Html.h"

namespace driftkin::server {

std::string htmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace driftkin::server
