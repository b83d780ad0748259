#pragma once

#include <string>
#include <vector>

#include "platform/display/TextFormat.h"

namespace driftkin::display {

/// Characters, each with a format in which every setting is present. Ranges must lie inside the text.
class RichText {
public:
    struct Span {
        std::u32string characters;
        TextFormat format;
    };

    /// Anything that is not well-formed markup is taken as plain text.
    static RichText fromMarkup(const std::string& markup, const TextFormat& base);

    const std::vector<Span>& spans() const { return m_Spans; }
    int length() const;
    std::u32string characters() const;
    /// The range must not be empty.
    TextFormat commonFormat(int begin, int end) const;

    void append(const std::u32string& characters, const TextFormat& format);
    void replace(int begin, int end, const std::u32string& characters, const TextFormat& format);
    /// False when the text had that format already.
    bool applyFormat(const TextFormat& format, int begin, int end);

private:
    std::vector<Span> slice(int begin, int end) const;
    void appendAll(const std::vector<Span>& spans);

    std::vector<Span> m_Spans;
};

}  // namespace driftkin::display
