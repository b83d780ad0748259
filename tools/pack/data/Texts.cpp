#include "pack/data/Texts.h"

#include <regex>
#include <set>

#include "generated/localization.h"
#include "managers/data/LocalizationManager.h"
#include "platform/core/Unicode.h"

namespace driftkin::pack {
namespace {

constexpr int kEnglish = LocalizationManager::kLanguageEnglish;

/// The parts of a text that the game fills in or decodes: "%1", "#name", "^key" and markup entities, found as the game
/// finds them (an entity before a name). A translation must hold the same ones, as many times each, in any order.
std::multiset<std::string> placeholdersOf(const std::string& text) {
    static const std::regex pattern(
        R"(%[0-9]+|&(amp|lt|gt|quot|br);|#(amp|lt|gt|quot|br)|#\([^)]*\)?|#[A-Za-z][^ .,!:;?'"\-)]*|\^\([^)]*\)?|\^[A-Za-z][^ .,!:;?'"\-)]*)",
        std::regex::icase);
    std::multiset<std::string> found;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), pattern); match != std::sregex_iterator(); ++match)
        found.insert(unicode::toLower(match->str()));
    return found;
}

std::string listed(const std::multiset<std::string>& items) {
    return items.empty() ? "nothing" : fmt::format("{}", fmt::join(items, " "));
}

/// A key whose text is the labels of a dialog's buttons, which the game splits at its commas.
bool isButtonList(const std::string& key) {
    return LocalizationManager::getCleanArrayKey(key).ends_with("buttons");
}

/// What a translation lacks or has besides the English text's placeholders; empty when they agree.
std::string placeholderDifference(const std::string& key, const std::string& english, const std::string& text) {
    const auto wanted = placeholdersOf(english), given = placeholdersOf(text);
    std::multiset<std::string> missing, extra;
    std::ranges::set_difference(wanted, given, std::inserter(missing, missing.end()));
    std::ranges::set_difference(given, wanted, std::inserter(extra, extra.end()));
    std::vector<std::string> parts;
    if (!missing.empty()) parts.push_back(fmt::format("it lacks {}", listed(missing)));
    if (!extra.empty()) parts.push_back(fmt::format("it has {} that English has not", listed(extra)));
    if (isButtonList(key)) {
        const auto count = [](const std::string& labels) { return std::ranges::count(labels, ',') + 1; };
        if (count(english) != count(text))
            parts.push_back(fmt::format("it names {} buttons where English names {}", count(text), count(english)));
    }
    return fmt::format("{}", fmt::join(parts, "; "));
}

/// The key without the ending that names one of the forms that a language gives a word for a count ("_one", "_few",
/// "_many"); empty when it has no such ending.
std::string countFormBase(const std::string& key) {
    for (int language = LocalizationManager::kLanguageFirst; language < LocalizationManager::kLanguageMax; ++language) {
        for (const std::string& suffix : LocalizationManager::countSuffixes(language)) {
            if (key.size() > suffix.size() && key.ends_with(suffix)) return key.substr(0, key.size() - suffix.size());
        }
    }
    return "";
}

/// The file that tells which texts the game joins to which nouns; it holds no texts of its own.
constexpr char kJoinedFile[] = "joined";

/// The gender that a language's text for a noun's gender names ("m" for "_m"); empty when the language has no such
/// gender.
bool isGenderOf(const std::string& text, int language) {
    return std::ranges::count(LocalizationManager::genderSuffixes(language), "_" + text) > 0;
}

/// The genders of a language's nouns as its texts write them: "m|f".
std::string gendersOf(int language) {
    std::vector<std::string> genders;
    for (const std::string& suffix : LocalizationManager::genderSuffixes(language)) genders.push_back(suffix.substr(1));
    return fmt::format("{}", fmt::join(genders, "|"));
}

/// The key without the ending of a form that agrees with a noun of a gender the language has ("_m", "_f", "_n").
std::string genderFormBase(const std::string& key, int language) {
    for (const std::string& suffix : LocalizationManager::genderSuffixes(language)) {
        if (key.size() > suffix.size() && key.ends_with(suffix)) return key.substr(0, key.size() - suffix.size());
    }
    return "";
}

bool usesCountForm(const std::string& key, int language) {
    return std::ranges::any_of(LocalizationManager::countSuffixes(language),
                               [&key](const std::string& suffix) { return key.ends_with(suffix); });
}

/// The digits of a figure grouped by threes with commas, as the game writes every number it shows.
std::string withCommas(const std::string& digits) {
    std::string grouped;
    for (std::size_t index = 0; index < digits.size(); ++index) {
        if (index > 0 && (digits.size() - index) % 3 == 0) grouped += ',';
        grouped += digits[index];
    }
    return grouped;
}

/// The first figure of four or more digits that the text writes otherwise than the game writes its numbers ("8.000",
/// "8 000", "8000" for "8,000"), so that a screen never shows the same kind of number in two forms; empty when none.
/// A placeholder's number ("%10") is no figure.
std::string foreignFigure(const std::string& text) {
    static const std::regex figure(
        "(^|[^0-9%.,])([0-9]{1,3}(?:(?:[.' ]|\xC2\xA0|\xE2\x80\xAF|\xE2\x80\x89)[0-9]{3})+|[0-9]{4,})(?![0-9])");
    std::smatch match;
    return std::regex_search(text, match, figure) ? match[2].str() : "";
}

}  // namespace

void Texts::load(const std::filesystem::path& folder, Problems& problems) {
    auto files = filesBelow(folder, ".yaml");
    std::ranges::stable_partition(files, [](const auto& file) { return file.stem() == "en"; });
    for (const auto& file : files) {
        if (file.stem() == kJoinedFile) continue;
        problems.attempt([&] {
            const int language = LocalizationManager::languageForCode(file.stem());
            if (language == kEnglish && file.stem() != "en") throw SourceError({file}, "the game has no such language");
            const Node source = Node::load(file, {.allowRepeatedKeys = true});
            for (const Node& entry : source.entries()) problems.attempt([&] { add(entry, language); });
        });
    }
}

void Texts::add(const Node& entry, int language) {
    const std::string cleanKey = LocalizationManager::getCleanArrayKey(entry.key);
    // A language may give a word forms that English does without: for counts, or to agree with a noun's gender; each
    // is held to the English text of the word itself. A noun's gender has no English text to be held to.
    std::string englishKey = cleanKey;
    if (language != kEnglish && (!has(cleanKey) || m_OwnForms.contains(cleanKey))) {
        englishKey = ownFormBase(entry, cleanKey, language);
        m_OwnForms.insert(cleanKey);
    }
    auto& message = m_Messages[cleanKey];
    message.resize(LocalizationManager::kLanguageMax);
    if (!message[language].empty()) entry.fail(fmt::format("'{}' is given twice", entry.key));
    const std::string text = entry.isNull() ? entry.key : entry.text();
    if (const std::string figure = foreignFigure(text); !figure.empty()) {
        std::string digits = figure;
        std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
        entry.fail(fmt::format("'{}' writes the figure \"{}\", which the game writes as \"{}\" in every language",
                               entry.key, figure, withCommas(digits)));
    }
    if (language != kEnglish && englishKey.empty() && !isGenderOf(text, language)) {
        entry.fail(fmt::format("'{}' is a gender, {}, not \"{}\"", entry.key, gendersOf(language), text));
    }
    if (language != kEnglish && !englishKey.empty()) {
        const std::string& english = m_Messages.at(englishKey)[kEnglish];
        if (const std::string difference = placeholderDifference(entry.key, english, text); !difference.empty())
            entry.fail(fmt::format("'{}' does not match its English text \"{}\": {}", entry.key, english, difference));
    }
    message[language] = text;
    auto& where = m_Where[cleanKey];
    where.resize(LocalizationManager::kLanguageMax);
    where[language] = entry.where;
}

std::string Texts::ownFormBase(const Node& entry, const std::string& cleanKey, int language) const {
    const auto hasEnglish = [this](const std::string& key) {
        return !key.empty() && has(key) && !m_OwnForms.contains(key);
    };
    const std::string genderSuffix = LocalizationManager::genderKey("");
    if (cleanKey.ends_with(genderSuffix)) {
        const std::string noun = cleanKey.substr(0, cleanKey.size() - genderSuffix.size());
        if (!hasEnglish(noun))
            entry.fail(fmt::format("'{}' is the gender of a noun that has no English text", entry.key));
        if (LocalizationManager::genderSuffixes(language).empty())
            entry.fail(fmt::format("'{}' is a gender, which this language does not give its nouns", entry.key));
        return "";
    }
    if (const std::string word = genderFormBase(cleanKey, language); hasEnglish(word)) return word;
    const std::string word = countFormBase(cleanKey);
    if (!hasEnglish(word)) entry.fail(fmt::format("'{}' has no English text", entry.key));
    if (!usesCountForm(cleanKey, language))
        entry.fail(fmt::format("'{}' is a form for counts that this language does not use", entry.key));
    return word;
}

void Texts::checkAgreement(const std::filesystem::path& folder, Problems& problems) const {
    const std::filesystem::path file = folder / (std::string(kJoinedFile) + ".yaml");
    if (!std::filesystem::exists(file)) return;
    problems.attempt([&] {
        const Node joined = Node::load(file);
        for (const Node& group : joined.entries()) {
            group.allowOnly({"labels", "nouns"});
            for (const Node& noun : group.at("nouns").items()) {
                if (!has(noun.text())) noun.fail(fmt::format("'{}' has no English text", noun.text()));
                for (const Node& label : group.at("labels").items()) {
                    if (!has(label.text())) label.fail(fmt::format("'{}' has no English text", label.text()));
                    checkAgreement(group.key, label.text(), noun.text(), problems);
                }
            }
        }
    });
}

void Texts::checkAgreement(const std::string& group, const std::string& label, const std::string& noun,
                           Problems& problems) const {
    for (int language = kEnglish + 1; language < LocalizationManager::kLanguageMax; ++language) {
        // A word that the language leaves to English needs no forms of its own.
        const std::string cleanLabel = LocalizationManager::getCleanArrayKey(label);
        if (LocalizationManager::genderSuffixes(language).empty() || textOf(cleanLabel, language).empty()) continue;
        const std::string genderKey = LocalizationManager::getCleanArrayKey(LocalizationManager::genderKey(noun));
        const std::string gender = textOf(genderKey, language);
        const Location file = where(cleanLabel, language);
        if (gender.empty()) {
            problems.add(file, fmt::format("'{}' needs its gender ({}: {}), for the game puts the {} '{}' beside it",
                                           noun, genderKey, gendersOf(language), group, label));
        } else if (const std::string form = cleanLabel + "_" + gender; textOf(form, language).empty()) {
            problems.add(file, fmt::format("'{}' needs its form '{}', for the game puts it beside '{}', which is {}",
                                           label, form, noun, gender));
        }
    }
}

std::string Texts::textOf(const std::string& cleanKey, int language) const {
    const auto found = m_Messages.find(cleanKey);
    return found == m_Messages.end() ? "" : found->second.at(language);
}

void Texts::takeBuiltIn(const std::filesystem::path& folder, Problems& problems) {
    const Location english{(folder / "en.yaml").string()};
    for (const localization::Message& builtIn : localization::messages()) {
        const std::string text = builtIn.texts[kEnglish];
        if (!has(builtIn.name)) {
            problems.add(english, fmt::format("the game shows '{}' before its data arrives; it needs the text \"{}\"",
                                              builtIn.name, text));
            continue;
        }
        auto& message = m_Messages.at(LocalizationManager::getCleanArrayKey(builtIn.name));
        if (message[kEnglish] != text) {
            problems.add(english, fmt::format("'{}' must read \"{}\", as the game shows it before its data arrives",
                                              builtIn.name, text));
        }
        for (int language = kEnglish + 1; language < LocalizationManager::kLanguageMax; ++language) {
            const std::string carried = builtIn.texts[language];
            if (message[language].empty()) {
                message[language] = carried;
            } else if (!carried.empty() && message[language] != carried) {
                problems.add(m_Where.at(LocalizationManager::getCleanArrayKey(builtIn.name))[language],
                             fmt::format("'{}' must read \"{}\", as the game shows it before its data arrives",
                                         builtIn.name, carried));
            }
        }
    }
}

bool Texts::has(const std::string& key) const {
    return m_Messages.contains(LocalizationManager::getCleanArrayKey(key));
}

std::string Texts::english(const std::string& key) const {
    return has(key) ? m_Messages.at(LocalizationManager::getCleanArrayKey(key))[kEnglish] : key;
}

ValueMap Texts::messages() const {
    ValueMap table;
    for (const auto& [key, message] : m_Messages) {
        ValueList texts;
        for (const std::string& text : message) texts.emplace_back(text.empty() ? message[kEnglish] : text);
        table.set(key, std::move(texts));
    }
    return table;
}

Location Texts::where(const std::string& cleanKey, int language) const {
    const auto found = m_Where.find(cleanKey);
    if (found == m_Where.end() || language >= std::ssize(found->second)) return {};
    return found->second[language];
}

std::size_t Texts::gaps() const {
    std::size_t count = 0;
    for (const auto& [key, message] : m_Messages) {
        if (!m_OwnForms.contains(key)) count += std::ranges::count(message, "");
    }
    return count;
}

}  // namespace driftkin::pack
