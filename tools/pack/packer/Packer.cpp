#include "pack/packer/Packer.h"

#include <fcntl.h>

#include <cstdio>

#include "pack/art/ArtSources.h"
#include "pack/art/BitmapFonts.h"
#include "pack/data/GameData.h"
#include "pack/sound/SoundJobs.h"
#include "pack/ui/SymbolCompiler.h"
#include "platform/codec/Deflate.h"
#include "platform/codec/Json.h"
#include "platform/io/Files.h"
#include "wire/AssetStash.h"

namespace driftkin::pack {
namespace {

namespace fs = std::filesystem;

constexpr char kNewsPath[] = "fancyDailyNews/fancyDailyNews.json";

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
    m_FilledTexts = texts.gaps();
    m_Assets.build(assetJobs(m_Content, m_Problems), m_Cache, m_Problems);
    addJsonFiles();
    addUiSymbols(texts);
    addGameData(m_Content, texts, m_Assets, m_Problems);
    return m_Problems.messages();
}

void Packer::addUiSymbols(const Texts& texts) {
    const CompiledSymbols symbols = compileSymbols(m_Content, m_Problems);
    for (const auto& [key, where] : symbols.textKeys) {
        if (!texts.has(key)) m_Problems.add(where, fmt::format("there is no text '{}'", key));
    }
    m_UiSymbols = symbols.file.encode();
}

void Packer::addJsonFiles() {
    const auto toJson = [](const fs::path& file) { return json::stringify(Node::load(file).toValue()); };
    if (const fs::path news = m_Content / "news.yaml"; fs::exists(news)) {
        m_Problems.attempt([&] {
            const std::string text = toJson(news);
            m_Assets.add({kNewsPath, Bytes(text.begin(), text.end())}, {news});
        });
    }
    for (const fs::path& file : filesBelow(m_Content / "server", ".yaml")) {
        m_Problems.attempt([&] { m_ServerFiles["server/" + file.stem().string() + ".json"] = toJson(file); });
    }
}

void Packer::writeStash(const fs::path& folder) const {
    Bytes stash;
    AssetStash::Contents contents;
    for (const auto& [path, asset] : m_Assets.all()) {
        const bool deflated = !isCompressedAlready(path);
        const Bytes stored = deflated ? deflateRaw(asset.bytes) : asset.bytes;
        contents[path] = {static_cast<int>(stash.size()), static_cast<int>(stored.size()), deflated};
        stash.insert(stash.end(), stored.begin(), stored.end());
    }
    Files::write(folder / AssetStash::kStashFile, stash);
    Files::write(folder / AssetStash::kContentsFile, AssetStash::encodeContents(contents));
}

void Packer::write(const fs::path& output) const {
    const fs::path fresh = output.string() + ".new";
    fs::remove_all(fresh);
    writeStash(fresh);
    Files::write(fresh / AssetStash::kUiSymbolsFile, m_UiSymbols);
    for (const auto& [path, text] : m_ServerFiles) Files::writeText(fresh / path, text);

    // Not every file system can swap two folders, and the first time there is nothing to swap with.
    if (renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, output.c_str(), RENAME_EXCHANGE) != 0) {
        if (fs::exists(output / AssetStash::kContentsFile)) fs::remove_all(output);
        fs::rename(fresh, output);
    }
    fs::remove_all(fresh);
}

}  // namespace driftkin::pack
