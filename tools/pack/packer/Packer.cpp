/*
 * Turns a content folder into the files the game loads, in two stages: build() makes everything in
 * memory, and write() lays the result out on disk. The texts are read first, because later steps
 * are handed them. Problems found on the way collect in m_Problems, and build() returns their
 * messages. write() does not consult that list, so a caller has to look at what build() returned
 * before writing.
 */
#include "pack/packer/Packer.h"

#include <fcntl.h>

#include <cstdio>
#include <regex>

#include "managers/data/LocalizationManager.h"
#include "pack/art/ArtSources.h"
#include "pack/art/BitmapFonts.h"
#include "pack/data/GameData.h"
#include "pack/data/Texts.h"
#include "pack/sound/SoundJobs.h"
#include "pack/ui/SymbolCompiler.h"
#include "platform/codec/Deflate.h"
#include "platform/codec/Json.h"
#include "platform/core/Unicode.h"
#include "platform/io/Files.h"
#include "wire/AssetStash.h"

namespace driftkin::pack {
namespace {

namespace fs = std::filesystem;

constexpr char kNewsPath[] = "fancyDailyNews/fancyDailyNews.json";

// Goes by the ending alone and minds upper and lower case. "sound/hit.ogg" is stored as it is,
// while the news JSON is deflated.
bool isCompressedAlready(const std::string& path) {
    return std::ranges::any_of(std::array{".png", ".jpg", ".zip", ".ogg", ".sno"},
                               [&](const char* ending) { return path.ends_with(ending); });
}

/// Each kind of source adds its jobs here.
std::vector<AssetJob> assetJobs(const fs::path& content, Problems& problems) {
    std::vector<AssetJob> jobs = ArtSources(content / "art", problems).jobs();
    addSoundJobs(content / "sound", jobs, problems);
    addBitmapFontJobs(content / "fonts", jobs, problems);
    return jobs;
}

}  // namespace

std::vector<std::string> Packer::build() {
    Texts texts;
    texts.load(m_Content / "text", m_Problems);
    texts.takeBuiltIn(m_Content / "text", m_Problems);
    texts.checkAgreement(m_Content / "text", m_Problems);
    m_FilledTexts = texts.gaps();
    checkLetters(texts);
    // The assets come before addGameData(), which is handed m_Assets as well as the texts.
    m_Assets.build(assetJobs(m_Content, m_Problems), m_Cache, m_Problems);
    addJsonFiles();
    addUiSymbols(texts);
    addGameData(m_Content, texts, m_Assets, m_Problems);
    return m_Problems.messages();
}

void Packer::checkLetters(const Texts& texts) {
    constexpr int kEnglish = LocalizationManager::kLanguageEnglish;
    const auto letterName = [](char32_t letter) {
        return fmt::format("'{}' (U+{:04X})", unicode::encode(std::u32string(1, letter)),
                           static_cast<std::uint32_t>(letter));
    };
    // Every text is drawn in the game's typeface somewhere.
    std::map<char32_t, std::pair<std::string, int>> firstUse;
    // The index of a message within its entry is the language number. try_emplace keeps the first
    // use of a letter, so a letter that a hundred texts share is reported once, at the first of
    // them.
    for (const auto& [key, message] : texts.all()) {
        for (int language = 0; language < std::ssize(message); ++language) {
            for (const char32_t letter : unicode::decode(message[language]))
                firstUse.try_emplace(letter, key, language);
        }
    }
    std::set<char32_t> letters;
    for (const auto& [letter, use] : firstUse) letters.insert(letter);
    for (const char32_t letter : lettersMissingFromTypeface(letters)) {
        const auto& [key, language] = firstUse.at(letter);
        m_Problems.add(
            texts.where(key, language),
            fmt::format("'{}' holds {}, which the game's typeface has no letter for", key, letterName(letter)));
    }

    // The bitmap fonts draw only their own letters, in the languages for which the game picks them.
    for (const BitmapFontUse& font : bitmapFontUses(m_Content / "fonts", m_Problems)) {
        std::vector<std::regex> patterns;
        for (const std::string& text : font.texts) {
            // A '*' stands for one or more characters other than '_', and other punctuation is
            // escaped to match itself. A cleaned key "shop_*_title" thus matches "shop_hat_title"
            // but not "shop_red_hat_title", since regex_match needs the whole key.
            std::string pattern;
            for (const char c : LocalizationManager::getCleanArrayKey(text))
                pattern += c == '*'                                      ? std::string("[^_]+")
                           : std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c)
                                                                         : fmt::format("\\{}", c);
            patterns.emplace_back(pattern);
        }
        for (const auto& [code, codeWhere] : font.languages) {
            const int language = LocalizationManager::languageForCode(code);
            // English as the answer for any code but "en" is taken to mean that the code is
            // unknown.
            if (language == kEnglish && code != "en") {
                m_Problems.add(codeWhere, fmt::format("the game has no language '{}'", code));
                continue;
            }
            for (const auto& [key, message] : texts.all()) {
                if (std::ranges::none_of(patterns, [&](const std::regex& each) { return std::regex_match(key, each); }))
                    continue;
                // An empty message is checked as its English one, and the problem then points at
                // the English text.
                const int shown = message[language].empty() ? kEnglish : language;
                for (const char32_t letter : unicode::decode(message[shown])) {
                    if (letter == U'\n' || font.characters.contains(letter)) continue;
                    m_Problems.add(texts.where(key, shown),
                                   fmt::format("'{}' holds {}, which the font {} that draws it has not", key,
                                               letterName(letter), font.name));
                    // One report for each text, language and font is enough, so further letters
                    // that the font lacks show up once the first is dealt with.
                    break;
                }
            }
        }
    }
}

void Packer::addUiSymbols(const Texts& texts) {
    const CompiledSymbols symbols = compileSymbols(m_Content, m_Problems);
    for (const auto& [key, where] : symbols.textKeys) {
        if (!texts.has(key)) m_Problems.add(where, fmt::format("there is no text '{}'", key));
    }
    // The symbols are encoded even when a text key is unknown; the problem list is what tells the
    // caller.
    m_UiSymbols = symbols.file.encode();
}

// The news becomes an asset in the stash, while the server files go to m_ServerFiles and are
// written beside it. Each file has its own attempt.
void Packer::addJsonFiles() {
    const auto toJson = [](const fs::path& file) { return json::stringify(Node::load(file).toValue()); };
    if (const fs::path news = m_Content / "news.yaml"; fs::exists(news)) {
        m_Problems.attempt([&] {
            const std::string text = toJson(news);
            m_Assets.add({kNewsPath, Bytes(text.begin(), text.end())}, {news});
        });
    }
    for (const fs::path& file : filesBelow(m_Content / "server", ".yaml")) {
        // The name is built from the stem alone: "shop.yaml" becomes "server/shop.json". The right
        // side of an assignment is evaluated first, so a file that throws leaves no empty entry in
        // the map.
        m_Problems.attempt([&] { m_ServerFiles["server/" + file.stem().string() + ".json"] = toJson(file); });
    }
}

void Packer::writeStash(const fs::path& folder) const {
    Bytes stash;
    AssetStash::Contents contents;
    for (const auto& [path, asset] : m_Assets.all()) {
        const bool deflated = !isCompressedAlready(path);
        const Bytes stored = deflated ? deflateRaw(asset.bytes) : asset.bytes;
        // Must come before the insert, because the size of the stash so far is the offset of this
        // asset. If the first asset takes 100 bytes as stored, the second one starts at 100.
        contents[path] = {static_cast<int>(stash.size()), static_cast<int>(stored.size()), deflated};
        stash.insert(stash.end(), stored.begin(), stored.end());
    }
    Files::write(folder / AssetStash::kStashFile, stash);
    Files::write(folder / AssetStash::kContentsFile, AssetStash::encodeContents(contents));
}

void Packer::write(const fs::path& output) const {
    // Lies next to the output folder, so that the swap or rename normally stays within one file
    // system.
    const fs::path fresh = output.string() + ".new";
    // Clears what an interrupted run may have left, which would otherwise end up in the new
    // output.
    fs::remove_all(fresh);
    writeStash(fresh);
    Files::write(fresh / AssetStash::kUiSymbolsFile, m_UiSymbols);
    for (const auto& [path, text] : m_ServerFiles) Files::writeText(fresh / path, text);

    // Not every file system can swap two folders, and the first time there is nothing to swap with.
    if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, output.c_str(), RENAME_EXCHANGE) != 0) {
        // The old folder is deleted only if it holds a contents file, the sign of an earlier pack.
        // Any other folder with files in it is left alone, and the rename below throws instead.
        if (fs::exists(output / AssetStash::kContentsFile)) fs::remove_all(output);
        fs::rename(fresh, output);
    }
    // After a swap this name holds the old output. After a plain rename nothing is there, and the
    // call does nothing.
    fs::remove_all(fresh);
}

}  // namespace driftkin::pack
