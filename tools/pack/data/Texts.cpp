#include "pack/data/Texts.h"

#include "game/ClientSettings.h"
#include "generated/localization.h"
#include "managers/data/LocalizationManager.h"

namespace driftkin::pack {
namespace {

constexpr int kEnglish = LocalizationManager::kLanguageEnglish;

/// The built-in text as the game shows it with the settings of a build: the support address may be set apart.
std::string withDefaultSettings(std::string text) {
    const std::string given = ClientSettings::fromEnvironment().supportEmail;
    const std::string fallback = ClientSettings{}.supportEmail;
    if (const auto at = text.find(given); !given.empty() && at != std::string::npos)
        text.replace(at, given.size(), fallback);
    return text;
}

}  // namespace

void Texts::load(const std::filesystem::path& folder, Problems& problems) {
    auto files = filesBelow(folder, ".yaml");
    std::ranges::stable_partition(files, [](const auto& file) { return file.stem() == "en"; });
    for (const auto& file : files) {
        problems.attempt([&] {
            const int language = LocalizationManager::languageForCode(file.stem());
            if (language == kEnglish && file.stem() != "en") throw SourceError({file}, "the game has no such language");
            const Node source = Node::load(file, {.allowRepeatedKeys = true});
            for (const Node& entry : source.entries()) problems.attempt([&] { add(entry, language); });
        });
    }
}

void Texts::add(const Node& entry, int language) {
    if (language != kEnglish && !has(entry.key)) entry.fail(fmt::format("'{}' has no English text", entry.key));
    auto& message = m_Messages[LocalizationManager::getCleanArrayKey(entry.key)];
    message.resize(LocalizationManager::kLanguageMax);
    if (!message[language].empty()) entry.fail(fmt::format("'{}' is given twice", entry.key));
    message[language] = entry.isNull() ? entry.key : entry.text();
}

void Texts::takeBuiltIn(const std::filesystem::path& folder, Problems& problems) {
    const Location english{(folder / "en.yaml").string()};
    for (const localization::Message& builtIn : localization::messages()) {
        const std::string text = withDefaultSettings(builtIn.texts[kEnglish]);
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
            if (message[language].empty()) message[language] = withDefaultSettings(builtIn.texts[language]);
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

std::size_t Texts::gaps() const {
    std::size_t count = 0;
    for (const auto& [key, message] : m_Messages) count += std::ranges::count(message, "");
    return count;
}

}  // namespace driftkin::pack
