#pragma once

#include <future>

#include "platform/io/ZipLoader.h"
#include "platform/scene/Texture.h"
#include "tovin/display/LibraryImpl.h"
#include "tovin/executor/Executor.h"
#include "tovin/mold/LibraryMold.h"

namespace driftkin::tovin {

class ImageLoader;
class LibraryLoader;
class TextureGenerator;

/// Carries out one load of a `LibraryLoader`, and keeps itself alive until that has ended.
class Loader : public Object {
public:
    /// The archive, or its address.
    using Source = std::variant<Bytes, std::string>;

    Loader(Source source, LibraryLoader& settings);

    void load(FutureTask& task);

private:
    struct AtlasFile {
        std::string format;
        Bytes bytes;
    };

    /// Runs a step of the load unless that has ended. What the step throws fails the load.
    template <class Step, class... Bound>
    auto monitored(Step step, Bound... bound);

    void onFileLoaded();
    void onZipRead();
    void onZipLoadingComplete();
    void readDescription();
    void loadAtlas(const Ref<ImageLoader>& decoder, AtlasMold& atlas);
    void onPngDecoded(const Ref<Object>& result, const AtlasMold* atlas, const std::shared_ptr<const Bytes>& file);
    TextureGenerator& addGenerator();
    scene::TextureOptions textureOptions(const AtlasMold& atlas) const;
    void baseTextureLoaded(scene::Texture& texture, const AtlasMold* atlas);
    void onPngLoadingComplete();
    void fail(const std::string& error);
    void onEnded();

    Source m_Source;
    Ref<LibraryLoader> m_Settings;
    double m_ScaleFactor;
    Ref<FutureTask> m_Task;
    Ref<Loader> m_Self;

    Ref<ZipLoader> m_Zip;
    bool m_VersionChecked = false;
    /// The binary description, decoded on a worker.
    std::shared_ptr<std::future<LibraryMold>> m_Decoding;
    std::optional<Bytes> m_JsonBytes;
    /// By name without the extension.
    std::map<std::string, AtlasFile> m_AtlasFiles;
    std::optional<LibraryMold> m_Mold;

    Ref<Executor> m_PngExecutor;
    std::vector<Ref<TextureGenerator>> m_Generators;
    std::size_t m_AtlasesToUpload = 0;
    std::vector<Ref<scene::Texture>> m_BaseTextures;
    LibraryImpl::Creators m_Creators;
};

}  // namespace driftkin::tovin
