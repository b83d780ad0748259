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

    /// Requires, in each language whose words agree with a noun's gender and that translates a word which the game
    /// joins to nouns, a gender for each of those nouns and the word's form for it. `joined.yaml` names them: for each
    /// kind of joined text, its `labels` and the `nouns` it is put beside.
    void checkAgreement(const std::filesystem::path& folder, Problems& problems) const;

    bool has(const std::string& key) const;
    /// The key itself when there is no such text.
    std::string english(const std::string& key) const;
    /// The client's message table, with English wherever a language has no text.
    ValueMap messages() const;
    /// How many texts `messages` takes from English.
    std::size_t gaps() const;

    /// The clean keys, each with a text for each language; an empty text is filled from English.
    const std::map<std::string, std::vector<std::string>>& all() const { return m_Messages; }
    /// Whether the clean key names a form that only other languages than English give: for counts, to agree with a
    /// noun's gender, or a noun's gender.
    bool isOwnForm(const std::string& cleanKey) const { return m_OwnForms.contains(cleanKey); }
    /// Where a language gives the text of a clean key; nowhere for the game's own translations.
    Location where(const std::string& cleanKey, int language) const;

private:
    void add(const Node& entry, int language);
    /// The key of the English text that a form of a language's own is held to; empty for a noun's gender.
    std::string ownFormBase(const Node& entry, const std::string& cleanKey, int language) const;
    void checkAgreement(const std::string& group, const std::string& label, const std::string& noun,
                        Problems& problems) const;
    /// The language's own text of the key; empty when it gives none.
    std::string textOf(const std::string& cleanKey, int language) const;

    /// By clean key; a text for each language.
    std::map<std::string, std::vector<std::string>> m_Messages;
    /// The clean keys of forms that English has no text for, only some other languages.
    std::set<std::string> m_OwnForms;
    /// By clean key; where each language gives its text.
    std::map<std::string, std::vector<Location>> m_Where;
};

}  // namespace driftkin::pack
