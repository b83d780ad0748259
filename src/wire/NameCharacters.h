#pragma once

#include <string>

namespace driftkin {

/// The characters that the names players give (their own, their alliances', their beasts') may hold, written as text
/// inputs take a set of characters. The game's inputs and the server keep to the same sets.
struct NameCharacters {
    /// The letters of the game's seven languages, and those of a few neighbours.
    static inline const std::string kLetters =
        "A-Za-zÀ-ÄÆÇÈ-ËÌ-ÏÑÒ-ÖØÙ-Üßà-äæçè-ëì-ïñò-öøù-üÿ"
        "Ā-āĄ-ćČ-čĒ-ēĘ-ęĞ-ğĢ-ģĪ-īĮ-įİ-ıĶ-ķĻ-ļŁ-ņŌ-ōŒ-œŚ-śŞ-šŪ-ūŸŹ-žЁА-яё";
    static inline const std::string kDigits = "0-9";
    static inline const std::string kBlank = " ";
    static inline const std::string kBasicPunctuation = R"(,.?!\-¡¿)";
    static inline const std::string kExtendedPunctuation = R"(~@#$%\^&*()=+[]/\\:;'"<>£¥€)";
    /// Letters, digits, the blank and the basic punctuation.
    static inline const std::string kNames = kLetters + kDigits + kBlank + kBasicPunctuation;
    /// The names' set and the other punctuation: descriptions and messages.
    static inline const std::string kTexts = kNames + kExtendedPunctuation;

    /// Whether every character of the text is in the set; a text that is not valid UTF-8 is not.
    static bool holdsOnly(const std::string& text, const std::string& set);

    /// Whether the character steers how text is shown instead of being shown: a control character, or one that turns
    /// text around, joins, separates or hides it.
    static bool isControl(char32_t character);
    /// Valid UTF-8 without control characters: what every text that a player writes and others read must be. Names
    /// keep to `kNames` besides.
    static bool isPlainText(const std::string& text);
};

}  // namespace driftkin
