#pragma once

#include <variant>

#include "platform/codec/Zip.h"
#include "tovin/executor/Future.h"
#include "tovin/mold/Archive.h"

namespace driftkin::tovin {

class CreatorFactory;
class Executor;
class LoadedImage;
struct AtlasMold;
struct LibraryMold;

/// Turns archives into libraries. A load starts on a later tick, and its future succeeds with the `Library`.
class LibraryLoader : public Object, public Archive {
public:
    /// Stands for the scene's own number of pixels per point.
    static constexpr double kSceneScaleFactor = -1;

    /// Each is one load by a new loader with these settings.
    static Ref<Future> loadBytes(Bytes bytes, const Ref<Executor>& executor, double scaleFactor = kSceneScaleFactor);
    static Ref<Future> loadURL(const std::string& url, const Ref<Executor>& executor,
                               double scaleFactor = kSceneScaleFactor);

    /// Without one, each load has an executor of its own.
    LibraryLoader& setExecutor(const Ref<Executor>& executor);
    /// Chooses the texture group.
    LibraryLoader& setScaleFactor(double factor);
    double scaleFactor() const { return m_ScaleFactor; }
    LibraryLoader& setGenerateMipMaps(bool generate);
    bool generateMipMaps() const { return m_GenerateMipMaps; }
    LibraryLoader& setCreatorFactory(const Ref<CreatorFactory>& factory);
    CreatorFactory& creatorFactory();

    Ref<Future> loadBytes(Bytes bytes);
    Ref<Future> loadURL(const std::string& url);

    /// Bytes loaded, and bytes in all.
    Signal<std::int64_t, std::int64_t> urlLoadProgressed;
    /// An entry that is no part of the format.
    Signal<const ZipEntry&> fileLoaded;
    Signal<const LibraryMold&> libraryMoldLoaded;
    /// Named without its extension.
    Signal<const ZipEntry&> atfAtlasLoaded;
    Signal<const AtlasMold&, LoadedImage&> pngAtlasLoaded;

private:
    Ref<Future> submit(std::variant<Bytes, std::string> source);

    Ref<Executor> m_Executor;
    double m_ScaleFactor = kSceneScaleFactor;
    bool m_GenerateMipMaps = false;
    Ref<CreatorFactory> m_CreatorFactory;
};

}  // namespace driftkin::tovin
