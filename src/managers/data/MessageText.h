#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// A message while it is being filled in. What has been put into it is literal: no search finds a marker there.
class MessageText {
public:
    /// A name after a prefix. It occupies the characters from `start`, the prefix, up to `end`.
    struct Token {
        std::string name;
        std::size_t start = 0;
        std::size_t end = 0;
    };

    explicit MessageText(const std::string& text);

    std::string text() const;

    /// Turns "&amp;", "#br" and their like into the characters they stand for.
    void decodeMarkup();
    /// Replaces the first occurrence; false when there is none.
    bool replaceFirst(const std::string& placeholder, const std::string& value);
    /// Replaces each token for which `valueOf` has a text.
    void replaceTokens(char prefix, const Callback<std::optional<std::string>(const std::string&)>& valueOf);
    std::optional<Token> findToken(char prefix, std::size_t from) const;

private:
    std::size_t find(std::u32string_view marker, std::size_t from) const;
    void replace(std::size_t start, std::size_t end, std::u32string_view characters, bool literal);
    bool holdsIgnoringCase(std::size_t position, std::u32string_view lowerCase) const;

    std::u32string m_Characters;
    std::vector<bool> m_Literal;
};

}  // namespace driftkin
