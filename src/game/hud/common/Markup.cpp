/*
 * Makes plain text show literally inside markup by replacing characters that have a meaning there
 * with entities.
 */
#include "game/hud/common/Markup.h"

namespace driftkin {

std::string Markup::escape(const std::string& plain) {
    std::string escaped;
    // One pass over the input, so the "&" of an added entity is not escaped again.
    for (const char character : plain) {
        switch (character) {
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '&': escaped += "&amp;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += character;
        }
    }
    return escaped;
}

}  // namespace driftkin
