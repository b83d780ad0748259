// The help pages that the game's Help button opens in the player's browser: one for each language of the game, from
// content/server/help.yaml, at "help/" followed by the language's code.

#include "server/Features.h"
#include "server/core/Html.h"

namespace driftkin::server {
namespace {

constexpr char kFolder[] = "help/";
constexpr char kFallbackLanguage[] = "en";

/// The texts of a section, with the operator's contact in place of "%1" in the text that names it.
std::string sectionText(const Value& section, const std::string& contact) {
    std::string text = htmlEscaped(section["text"].asText());
    if (contact.empty()) return text;
    std::string named = htmlEscaped(section["contact"].asText());
    if (const auto at = named.find("%1"); at != std::string::npos) named.replace(at, 2, htmlEscaped(contact));
    return named.empty() ? text : text + " " + named;
}

std::string document(const std::string& language, const Value& page, const std::string& contact) {
    std::string body;
    for (const Value& section : page["sections"].list()) {
        body += fmt::format("<h2>{}</h2><p>{}</p>", htmlEscaped(section["heading"].asText()),
                            sectionText(section, contact));
    }
    const std::string title = htmlEscaped(page["title"].asText());
    return fmt::format(
        "<!doctype html><html lang=\"{}\"><head><meta charset=\"utf-8\">"
        "<meta name=\"viewport\" content=\"width=device-width\"><title>{}</title></head><body><h1>{}</h1>{}</body>"
        "</html>",
        htmlEscaped(language), title, title, body);
}

/// The page of the language that the address names; a language that the game does not speak gets the English one.
std::optional<std::string> helpPage(Context& context, const std::string& path) {
    if (!path.starts_with(kFolder)) return std::nullopt;
    const Value pages = context.data.file("help");
    if (!pages.isMap()) return std::nullopt;
    const std::string language = path.substr(std::string_view(kFolder).size());
    const bool known = !language.empty() && pages.map().contains(language);
    const std::string shown = known ? language : kFallbackLanguage;
    const Value page = pages[shown];
    if (!page.isMap()) return std::nullopt;
    return document(shown, page, context.options.supportContact);
}

}  // namespace

void registerHelpPages(Registry& registry) {
    registry.onPage(kFolder, &helpPage);
}

}  // namespace driftkin::server
