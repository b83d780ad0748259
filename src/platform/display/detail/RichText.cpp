/*
 * Turns markup into runs of characters that share a format, and edits those runs by character
 * range. `fromMarkup` cuts its input at '<' and hands the pieces to `MarkupReader`, which keeps a
 * stack of the formats in force and appends to a `RichText`. The editing methods copy out the
 * parts to keep with `slice` and put the text together again with `append`. Between them these two
 * keep the rule that no span is empty and no two neighbours have equal formats.
 */
#include "platform/display/detail/RichText.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/core/Numbers.h"
#include "platform/core/Unicode.h"

namespace driftkin::display {
namespace {

constexpr char kBlanks[] = " \t\r\n";

// The digits must fill the whole view: "12x", an empty view, a sign or a value beyond 32 bits all
// give nothing.
std::optional<std::uint32_t> parseWhole(std::string_view digits, int base) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    return error == std::errc() && end == digits.data() + digits.size() ? std::optional(value) : std::nullopt;
}

// Takes what stands between '&' and ';', in exact case for the named ones. "#65" and "#x41" both
// give 'A'.
std::optional<char32_t> entityNamed(std::string_view name) {
    static const std::map<std::string_view, char32_t> kNamed = {{"lt", U'<'},   {"gt", U'>'},    {"amp", U'&'},
                                                                {"quot", U'"'}, {"apos", U'\''}, {"nbsp", U'\u00A0'}};
    if (const auto found = kNamed.find(name); found != kNamed.end()) return found->second;
    if (!name.starts_with('#')) return std::nullopt;
    const auto code = name.starts_with("#x") ? parseWhole(name.substr(2), 16) : parseWhole(name.substr(1), 10);
    // Zero, surrogates and values past the end of Unicode are refused, so `unicode::encode` gets
    // only real characters from here.
    const bool isCharacter = code && *code > 0 && *code <= 0x10FFFF && (*code < 0xD800 || *code > 0xDFFF);
    return isCharacter ? std::optional<char32_t>(*code) : std::nullopt;
}

std::string withoutEntities(std::string_view text) {
    // Counts the '&' and the ';' too: "&#x10FFFF;" has exactly 10 characters. The limit also keeps
    // a lone '&' from searching all the text after it.
    constexpr std::size_t kLongestEntity = 10;
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // `length` is the distance from '&' to ';'. For "&lt;" it is 3, the name is the 2
        // characters between, and `i += length` stops on the ';', which the loop then steps over.
        // An unknown entity stays as written, and decoded characters are not read again, so
        // "&amp;lt;" becomes "&lt;".
        const std::size_t length = text[i] == '&' ? text.substr(i, kLongestEntity).find(';') : std::string::npos;
        const auto character = length != std::string::npos ? entityNamed(text.substr(i + 1, length - 1)) : std::nullopt;
        if (character) {
            result += unicode::encode(*character);
            i += length;
        } else {
            result += text[i];
        }
    }
    return result;
}

struct Tag {
    std::string name;
    bool closing = false;
    std::map<std::string, std::string> attributes;
};

/// Takes from the front of `rest` up to the first of the `stops`.
std::string_view takeUntil(std::string_view& rest, const char* stops) {
    const std::string_view taken = rest.substr(0, rest.find_first_of(stops));
    rest.remove_prefix(taken.size());
    return taken;
}

// Blanks are dropped even when `wanted` does not follow, and `parseTag` relies on that to get past
// the blanks between its parts. For a view of blanks alone the search gives `npos`, which `min`
// turns into the full size.
bool skipOne(std::string_view& rest, char wanted) {
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(kBlanks)));
    if (!rest.starts_with(wanted)) return false;
    rest.remove_prefix(1);
    return true;
}

// Takes the tag without its angle brackets. A '/' in front marks a closing tag, and one where an
// attribute could begin ends the list.
Tag parseTag(std::string_view rest) {
    Tag tag;
    tag.closing = skipOne(rest, '/');
    tag.name = unicode::toLower(takeUntil(rest, " \t\r\n/"));
    while (!skipOne(rest, '/') && !rest.empty()) {
        const std::string name = unicode::toLower(takeUntil(rest, " \t\r\n="));
        // An attribute without a value is dropped. Each pass takes at least one character, a name
        // or the '=', so the loop ends.
        if (!skipOne(rest, '=')) continue;
        const char* stops = skipOne(rest, '"') ? "\"" : skipOne(rest, '\'') ? "'" : kBlanks;
        tag.attributes[name] = withoutEntities(takeUntil(rest, stops));
        // Drops the closing quote or the blank that ended the value; nothing is left to drop when
        // the value ran to the end.
        if (!rest.empty()) rest.remove_prefix(1);
    }
    return tag;
}

// Needs a format with its color and size set, since both serve as fallbacks. A color that does not
// parse leaves the old one, and a signed size counts from the enclosing size: "-2" within 12 gives
// 10. Results that are not above zero are ignored.
void applyFontAttribute(TextFormat& format, const std::string& name, const std::string& value) {
    if (name == "face") format.font = value;
    if (name == "color" && value.starts_with('#'))
        format.color = parseWhole(value.substr(1), 16).value_or(*format.color);
    if (name == "size" && !value.empty()) {
        const double size = parseNumber(value) + (value[0] == '+' || value[0] == '-' ? *format.size : 0);
        if (size > 0) format.size = size;
    }
}

// Works on its own copy of the enclosing format, so closing the tag only has to drop that copy.
// Unknown tags change nothing but are still tracked by the reader.
TextFormat formatInside(const Tag& tag, TextFormat format) {
    if (tag.name == "b") format.bold = true;
    if (tag.name == "i") format.italic = true;
    if (tag.name == "u") format.underline = true;
    for (const auto& [name, value] : tag.attributes) {
        if (tag.name == "font") applyFontAttribute(format, name, value);
        if (tag.name == "a" && name == "href") format.url = value;
    }
    return format;
}

/// Builds a text from tags and the characters between them.
class MarkupReader {
public:
    // The bottom entry holds the base format and is never removed, so `format()` has an entry to
    // return however many closing tags come.
    explicit MarkupReader(const TextFormat& base) : m_Open{{"", base}} {}

    void characters(std::string_view markup) {
        if (markup.empty()) return;
        // The line break of a paragraph waits for the next characters, so "<p>a</p><p>b</p>" gives
        // "a\nb" with no break at the end. Empty pieces between tags return earlier and leave the
        // flag set.
        if (std::exchange(m_ParagraphEnded, false)) text.append(U"\n", format());
        text.append(unicode::decode(withoutEntities(markup)), format());
    }

    void tag(const Tag& tag) {
        if (tag.name == "br") return characters("\n");
        // Opening and closing tags both ask for a break, but not before the first characters of
        // the text.
        if (tag.name == "p") m_ParagraphEnded = !text.spans().empty();
        if (!tag.closing) return m_Open.push_back({tag.name, formatInside(tag, format())});
        // Finds the innermost open tag of that name and closes it with everything opened inside
        // it: in "<b><i>x</b>y" the y is plain. A closing tag that matches nothing is ignored.
        for (std::size_t i = m_Open.size() - 1; i > 0; --i) {
            if (m_Open[i].first == tag.name) return m_Open.resize(i);
        }
    }

    RichText text;

private:
    const TextFormat& format() const { return m_Open.back().second; }

    // From the outermost tag to the innermost, each with the complete format that holds inside it.
    std::vector<std::pair<std::string, TextFormat>> m_Open;
    bool m_ParagraphEnded = false;
};

}  // namespace

RichText RichText::fromMarkup(const std::string& markup, const TextFormat& base) {
    MarkupReader reader(base);
    std::string_view rest = markup;
    while (!rest.empty()) {
        reader.characters(takeUntil(rest, "<"));
        if (rest.empty()) break;

        // When another '<' comes before any '>', the first one is plain text, as in "1 < 2 <b>". A
        // found `end` also proves that `rest[1]` exists.
        const std::size_t end = rest.find_first_of("<>", 1);
        const bool isTag = end != std::string::npos && rest[end] == '>' &&
                           (rest[1] == '/' || std::isalpha(static_cast<unsigned char>(rest[1])));
        if (isTag) {
            reader.tag(parseTag(rest.substr(1, end - 1)));
        } else {
            reader.characters("<");
        }
        rest.remove_prefix(isTag ? end + 1 : 1);
    }
    return std::move(reader.text);
}

// Counts code points, the unit of every range in this class.
int RichText::length() const {
    std::size_t total = 0;
    for (const Span& span : m_Spans) total += span.characters.size();
    return static_cast<int>(total);
}

std::u32string RichText::characters() const {
    std::u32string all;
    for (const Span& span : m_Spans) all += span.characters;
    return all;
}

// `start` is the index of the span's first character, so the range is shifted into the span and
// cut to its size. With spans "abc" and "de", the range 2 to 4 gives "c" and "d". An empty range
// gives no spans.
std::vector<RichText::Span> RichText::slice(int begin, int end) const {
    std::vector<Span> part;
    int start = 0;
    for (const Span& span : m_Spans) {
        const int size = static_cast<int>(span.characters.size());
        const int from = std::max(begin - start, 0);
        const int to = std::min(end - start, size);
        if (from < to) part.push_back({span.characters.substr(from, to - from), span.format});
        start += size;
    }
    return part;
}

TextFormat RichText::commonFormat(int begin, int end) const {
    const std::vector<Span> part = slice(begin, end);
    TextFormat common = part.front().format;
    for (const Span& span : part) common.keepCommon(span.format);
    return common;
}

// Skipping empty text here is what lets an empty span list stand for an empty text.
void RichText::append(const std::u32string& characters, const TextFormat& format) {
    if (characters.empty()) return;
    if (!m_Spans.empty() && m_Spans.back().format == format) {
        m_Spans.back().characters += characters;
    } else {
        m_Spans.push_back({characters, format});
    }
}

void RichText::appendAll(const std::vector<Span>& spans) {
    for (const Span& span : spans) append(span.characters, span.format);
}

// The tail must be copied before `m_Spans` is overwritten. Equal `begin` and `end` insert, and
// empty `characters` delete, after which the two sides merge if their formats match.
void RichText::replace(int begin, int end, const std::u32string& characters, const TextFormat& format) {
    const std::vector<Span> after = slice(end, length());
    m_Spans = slice(0, begin);
    append(characters, format);
    appendAll(after);
}

// Spans that become alike are merged again on the way back in. An empty range changes nothing and
// gives false.
bool RichText::applyFormat(const TextFormat& format, int begin, int end) {
    std::vector<Span> inside = slice(begin, end);
    bool changed = false;
    for (Span& span : inside) {
        const TextFormat before = span.format;
        span.format.apply(format);
        changed = changed || span.format != before;
    }
    const std::vector<Span> after = slice(end, length());
    m_Spans = slice(0, begin);
    appendAll(inside);
    appendAll(after);
    return changed;
}

}  // namespace driftkin::display
