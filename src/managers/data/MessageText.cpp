/*
 * Fills in a message as decoded characters, with a parallel list of flags marking those inserted
 * as literal values. Searches go through `find`, which passes over a match that begins on a
 * flagged character, and edits go through `replace`, which keeps text and flags in step. A prefix
 * inside an inserted value is therefore not taken for a token, while characters decoded from
 * markup stay open to later searches.
 */
#include "managers/data/MessageText.h"

#include "platform/core/Unicode.h"

namespace driftkin {

namespace {

constexpr std::size_t kNotFound = std::u32string::npos;
constexpr char32_t kTokenEnds[] = U" .,!:;?'\"-)";

struct Entity {
    std::u32string_view written;
    std::u32string_view meaning;
    bool takesFollowingSpace = false;
};

// The order counts: "&amp;lt;" ends as "<".
constexpr std::array<Entity, 10> kEntities{{
    {U"&amp;", U"&"},
    {U"&lt;", U"<"},
    {U"&gt;", U">"},
    {U"&quot;", U"\""},
    {U"&br;", U"\n"},
    {U"#amp", U"&"},
    {U"#lt", U"<"},
    {U"#gt", U">"},
    {U"#quot", U"\""},
    {U"#br", U"\n", true},
}};

}  // namespace

// All flags start false, so the whole original text can be searched. They are sized from
// `m_Characters`, which must stay declared before `m_Literal`.
MessageText::MessageText(const std::string& text)
    : m_Characters(unicode::decode(text)), m_Literal(m_Characters.size()) {}

std::string MessageText::text() const {
    return unicode::encode(m_Characters);
}

void MessageText::decodeMarkup() {
    for (const Entity& entity : kEntities) {
        const std::u32string_view lead = entity.written.substr(0, 1);
        for (std::size_t start = find(lead, 0); start != kNotFound; start = find(lead, start + 1)) {
            if (!holdsIgnoringCase(start, entity.written)) continue;
            std::size_t end = start + entity.written.size();
            // In "one#br  two" the entity starts at 3 and `end` moves from 6 to 8, so both spaces
            // go with it.
            while (entity.takesFollowingSpace && end < m_Characters.size() && unicode::isSpace(m_Characters[end]))
                ++end;
            replace(start, end, entity.meaning, false);
        }
    }
}

bool MessageText::replaceFirst(const std::string& placeholder, const std::string& value) {
    const std::u32string marker = unicode::decode(placeholder);
    const std::size_t start = find(marker, 0);
    if (start == kNotFound) return false;
    replace(start, start + marker.size(), unicode::decode(value), true);
    return true;
}

void MessageText::replaceTokens(char prefix, const Callback<std::optional<std::string>(const std::string&)>& valueOf) {
    std::size_t from = 0;
    while (const std::optional<Token> token = findToken(prefix, from)) {
        const std::optional<std::string> value = valueOf(token->name);
        if (value) replace(token->start, token->end, unicode::decode(*value), true);
        // A token without a value stays in the text, and the search resumes just behind its
        // prefix. With prefix '$', "$$a" is first tried as "$a", then as "a".
        from = value ? token->start : token->start + 1;
    }
}

std::optional<MessageText::Token> MessageText::findToken(char prefix, std::size_t from) const {
    const std::size_t start = find(std::u32string(1, prefix), from);
    if (start == kNotFound) return std::nullopt;

    const std::size_t size = m_Characters.size();
    const bool bracketed = start + 1 < size && m_Characters[start + 1] == U'(';
    const std::size_t nameStart = start + (bracketed ? 2 : 1);
    // With prefix '$', "$(pet) wins" gives the name "pet" and end 6, behind the bracket; "$pet,
    // hi" gives end 4 and keeps the comma. Without a closing character the name runs to the end of
    // the text.
    const std::size_t nameEnd = std::min(m_Characters.find_first_of(bracketed ? U")" : kTokenEnds, nameStart), size);
    return Token{.name = unicode::encode(m_Characters.substr(nameStart, nameEnd - nameStart)),
                 .start = start,
                 .end = bracketed ? std::min(nameEnd + 1, size) : nameEnd};
}

std::size_t MessageText::find(std::u32string_view marker, std::size_t from) const {
    std::size_t position = m_Characters.find(marker, from);
    while (position != kNotFound && m_Literal[position]) position = m_Characters.find(marker, position + 1);
    return position;
}

void MessageText::replace(std::size_t start, std::size_t end, std::u32string_view characters, bool literal) {
    m_Characters.replace(start, end - start, characters);
    // `erase` returns the place where the removed flags stood, so the new ones line up with the
    // new characters.
    const auto gap = m_Literal.erase(m_Literal.begin() + start, m_Literal.begin() + end);
    m_Literal.insert(gap, characters.size(), literal);
}

bool MessageText::holdsIgnoringCase(std::size_t position, std::u32string_view lowerCase) const {
    const auto lower = [](char32_t c) -> char32_t { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; };
    // Only the message side is lowered, and only A to Z, so the argument must already be lower
    // case. Near the end of the text `substr` comes out shorter, and unequal lengths do not match.
    return std::ranges::equal(std::u32string_view(m_Characters).substr(position, lowerCase.size()), lowerCase, {},
                              lower);
}

}  // namespace driftkin
