#pragma once

#include <set>

#include "pack/common/Node.h"

namespace driftkin::pack {

/// The game's texts in all its languages.
class Texts {
public:
    /// Reads en.yaml, fr.yaml and so on.
    void load(const std::filesystem::path& folder, Problems& problems);
    /// Requires the texts that the game carries for the time before its data arrives, in English as it carries them,
    /// and takes its translations of them where a language has none.
    void takeBuiltIn(const std::filesystem::path& folder, Problems& problems);

    bool has(const std::string& key) const;
    /// The key itself when there is no such text.
    std::string english(const std::string& key) const;
    /// The client's message table, with English wherever a language has no text.
    ValueMap messages() const;
    /// How many texts `messages` takes from English.
    std::size_t gaps() const;

    /// The clean keys, each with a text for each language; an empty text is filled from English.
    const std::map<std::string, std::vector<std::string>>& all() const { return m_Messages; }
    /// Whether the clean key names a form for counts that only other languages than English give.
    bool isCountFormOnly(const std::string& cleanKey) const { return m_CountFormsOnly.contains(cleanKey); }
    /// Where a language gives the text of a clean key; nowhere for the game's own translations.
    Location where(const std::string& cleanKey, int language) const;

private:
    void add(const Node& entry, int language);

    /// By clean key; a text for each language.
    std::map<std::string, std::vector<std::string>> m_Messages;
    /// The clean keys of forms for counts that English has no text for, only some other languages.
    std::set<std::string> m_CountFormsOnly;
    /// By clean key; where each language gives its text.
    std::map<std::string, std::vector<Location>> m_Where;
};

}  // namespace driftkin::pack
