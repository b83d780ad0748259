#pragma once

#include <cstddef>
#include <string>
#include <string_view>

/// UTF-8 text by characters. A byte that is not valid UTF-8 counts as one replacement character.
namespace driftkin::unicode {

std::u32string decode(std::string_view text);
std::string encode(std::u32string_view characters);
std::string encode(char32_t character);
std::u16string toUtf16(std::string_view text);
bool isValid(std::string_view text);
/// The text with every invalid byte replaced.
std::string sanitized(std::string_view text);

std::size_t length(std::string_view text);
/// A range that passes the end is cut short.
std::string substr(std::string_view text, std::size_t first, std::size_t count = std::string::npos);
std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);
bool isSpace(char32_t character);
/// Without white space at either end.
std::string trim(std::string_view text);
/// Whether a set written as text inputs take it allows the character: characters and ranges ("a-z"), a backslash
/// before a character that stands for itself (a hyphen, say), and "^" to turn what follows into what is not allowed.
/// An empty set allows everything.
bool allowedBy(std::string_view set, char32_t character);

}  // namespace driftkin::unicode
