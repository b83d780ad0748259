/*
 * Carries one archive through to a finished library, as a chain of callbacks. Entries are sorted
 * as the archive is read; once it is complete, the description is decoded, the best texture group
 * is chosen and its atlases become textures. The last texture shuts down the PNG executor, whose
 * termination triggers the making of movie creators and the success of the task. Errors end the
 * task through fail or the monitored steps, and onEnded cleans up after either outcome.
 */
#include "tovin/display/Loader.h"

#include "platform/codec/Json.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Workers.h"
#include "tovin/display/CreatorFactory.h"
#include "tovin/display/LibraryLoader.h"
#include "tovin/display/TextureGenerator.h"
#include "tovin/executor/load/ImageLoader.h"
#include "tovin/mold/AMF.h"
#include "tovin/mold/Files.h"

namespace driftkin::tovin {
namespace {

constexpr double kScenePixelsPerPoint = 1;

std::string textOf(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

}  // namespace

// A factor that is not above zero, such as kSceneScaleFactor, is replaced by the scene's own: -1
// becomes 1, while 2 stays 2.
Loader::Loader(Source source, LibraryLoader& settings)
    : m_Source(std::move(source)),
      m_Settings(settings),
      m_ScaleFactor(settings.scaleFactor() > 0 ? settings.scaleFactor() : kScenePixelsPerPoint) {}

// Needs m_Task, so load sets that first. Bound arguments come after those of the callback, as in
// onPngDecoded, where the result precedes the atlas and the file.
template <class Step, class... Bound>
auto Loader::monitored(Step step, Bound... bound) {
    return m_Task->monitoredCallback(weakly(this, step, bound...));
}

void Loader::load(FutureTask& task) {
    m_Task = task;
    // A reference to itself keeps the loader alive between callbacks; onEnded drops it.
    m_Self = this;
    task.completed.add(this, &Loader::onEnded);
    // Made before reading starts, because onEnded uses it however early the load ends.
    m_PngExecutor = make<Executor>(1);

    m_Zip = make<ZipLoader>();
    m_Zip->addEventListener(ZipLoader::kEventEntry, monitored(&Loader::onFileLoaded));
    m_Zip->addEventListener(ZipLoader::kEventComplete, monitored(&Loader::onZipRead));
    m_Zip->addEventListener(ProgressEvent::kProgress, this, [this](ProgressEvent& event) {
        m_Task->monitor([&] { m_Settings->urlLoadProgressed.dispatch(event.bytesLoaded, event.bytesTotal); });
    });
    m_Zip->addEventListener(IoErrorEvent::kIoError, this, [this](IoErrorEvent& event) { fail(event.text); });
    if (const auto* url = std::get_if<std::string>(&m_Source)) {
        m_Zip->load(*url);
    } else {
        m_Zip->loadBytes(std::move(std::get<Bytes>(m_Source)));
    }
}

void Loader::onFileLoaded() {
    ZipEntry entry = m_Zip->takeEntry();
    if (entry.name == Archive::LIBRARY_LOCATION) {
        // Only stored here, since a binary description may still follow; readDescription decides
        // between them.
        m_JsonBytes = std::move(entry.bytes);
    } else if (entry.name == Archive::LIBRARY_LOCATION_AMF) {
        m_Decoding = std::make_shared<std::future<LibraryMold>>(
            Workers::run([bytes = std::move(entry.bytes)] { return AMF::read(bytes); }));
    } else if (entry.name.ends_with(".png")) {
        // Keyed without the extension, the way loadAtlas looks it up. A later file with the same
        // stem replaces an earlier one, whatever its format.
        m_AtlasFiles[Files::stripDotSuffix(entry.name)] = {LibraryMold::kFormatPng, std::move(entry.bytes)};
    } else if (entry.name.ends_with(".atf")) {
        entry.name = Files::stripDotSuffix(entry.name);
        // Listeners are told before the bytes are moved into the map, so they still find them in
        // the entry.
        m_Settings->atfAtlasLoaded.dispatch(entry);
        m_AtlasFiles[entry.name] = {LibraryMold::kFormatAtf, std::move(entry.bytes)};
    } else if (entry.name == Archive::VERSION_LOCATION) {
        const std::string version = textOf(entry.bytes);
        if (version != Archive::VERSION) {
            throw DecodeError("Zip is version " + version + " but the code needs " + Archive::VERSION);
        }
        m_VersionChecked = true;
    } else if (entry.name != Archive::MD5_LOCATION) {
        m_Settings->fileLoaded.dispatch(entry);
    }
}

/// While a description is decoded, the rest waits for a turn, so that the libraries whose archives were read in this
/// one have their descriptions decoded side by side.
void Loader::onZipRead() {
    if (!m_Decoding) return onZipLoadingComplete();
    RunLoop::post(monitored(&Loader::onZipLoadingComplete));
}

void Loader::readDescription() {
    if (m_Decoding) {
        try {
            // Waits here if the worker has not finished. The member is cleared first, and an
            // exception from the worker is rethrown by get.
            m_Mold = std::exchange(m_Decoding, nullptr)->get();
        } catch (const DecodeError& error) {
            Log::line(error.what());
        }
    } else if (m_JsonBytes) {
        m_Mold = LibraryMold::fromJSON(json::parse(textOf(*m_JsonBytes)));
    }
    m_JsonBytes.reset();
    if (!m_Mold) throw DecodeError("library.json and library.amf absent from zip");
    m_Mold->checkNesting();
    m_Settings->libraryMoldLoaded.dispatch(*m_Mold);
}

void Loader::onZipLoadingComplete() {
    m_Zip = nullptr;
    readDescription();
    // Entries may come in any order, so a missing version can be noticed only after the whole
    // archive has been read.
    if (!m_VersionChecked) throw DecodeError("version missing from zip");

    const auto decoder = m_Mold->textureFormat == LibraryMold::kFormatAtf ? nullptr : make<ImageLoader>();
    // Added before any shutdown, because termination is what leads to onPngLoadingComplete. A
    // library without atlases takes the same way through the shutdown below.
    m_PngExecutor->terminated.add(monitored(&Loader::onPngLoadingComplete));
    TextureGroupMold* group = m_Mold->bestTextureGroupForScaleFactor(toInt(m_ScaleFactor));
    if (!group || group->atlases.empty()) return m_PngExecutor->shutdown();

    // The full count is set before the first atlas starts, so an early upload cannot bring it to
    // zero while others are waiting. Two atlases count 2, 1, 0.
    m_AtlasesToUpload = group->atlases.size();
    for (AtlasMold& atlas : group->atlases) {
        // An atlas may fail the load while this loop runs, and the rest are then skipped.
        if (!m_Task->isComplete()) loadAtlas(decoder, atlas);
    }
    // Drops files that the chosen group did not ask for, such as atlases for another scale.
    m_AtlasFiles.clear();
}

void Loader::loadAtlas(const Ref<ImageLoader>& decoder, AtlasMold& atlas) {
    atlas.file = Files::stripDotSuffix(atlas.file);
    // Takes the file out of the map, so its bytes can be moved on; a second atlas naming the same
    // file would not find it. The node lives until the end of this method and keeps the references
    // below valid.
    auto entry = m_AtlasFiles.extract(atlas.file);
    if (!entry) throw DecodeError("Expected an atlas '" + atlas.file + "', but it wasn't in the zip");
    auto& [format, bytes] = entry.mapped();
    // The format of the file itself replaces the one that the description gave.
    m_Mold->textureFormat = format;

    if (format == LibraryMold::kFormatAtf) {
        addGenerator().fromAtfData(monitored(&Loader::baseTextureLoaded, &atlas), std::move(bytes),
                                   textureOptions(atlas));
        return;
    }
    if (!decoder) throw DecodeError("Atlas '" + atlas.file + "' is a PNG, but the library says \"atf\"");
    // The file stays, far smaller than its pixels, so that the texture can let those go once they are uploaded.
    auto file = std::make_shared<const Bytes>(bytes);
    const auto decoding = decoder->loadFromBytes(std::move(bytes), m_PngExecutor);
    // The callback holds a pointer to the atlas in its group, so the group must stay in place
    // until the texture is made.
    decoding->succeeded.add(Executor::OnSuccess(monitored(&Loader::onPngDecoded, &atlas, std::move(file))));
    decoding->failed.add(this, &Loader::fail);
}

void Loader::onPngDecoded(const Ref<Object>& result, const AtlasMold* atlas, const std::shared_ptr<const Bytes>& file) {
    const auto image = refCast<LoadedImage>(result);
    m_Settings->pngAtlasLoaded.dispatch(*atlas, *image);
    addGenerator().fromBitmapData(monitored(&Loader::baseTextureLoaded, atlas), *image->bitmapData(),
                                  textureOptions(*atlas), file);
}

// Generators are collected so that onEnded can dispose of them, and they report errors to fail.
TextureGenerator& Loader::addGenerator() {
    return *m_Generators.emplace_back(make<TextureGenerator>(weakly(this, &Loader::fail)));
}

scene::TextureOptions Loader::textureOptions(const AtlasMold& atlas) const {
    return {.mipMaps = m_Settings->generateMipMaps(), .scale = static_cast<double>(atlas.scaleFactor())};
}

void Loader::baseTextureLoaded(scene::Texture& texture, const AtlasMold* atlas) {
    m_BaseTextures.emplace_back(texture);
    CreatorFactory& factory = m_Settings->creatorFactory();
    factory.consumingAtlasMold(*atlas);

    const double scale = texture.scale();
    for (const AtlasTextureMold& placement : atlas->textures) {
        const Rect& pixels = placement.bounds;
        // Placements are in pixels and regions in points. At scale 2, a placement at x 100 that is
        // 64 pixels wide becomes a region at 50 with width 32.
        const Rect region{pixels.x / scale, pixels.y / scale, pixels.width / scale, pixels.height / scale};
        const Point origin{placement.origin.x / scale, placement.origin.y / scale};
        m_Creators[placement.symbol] = factory.createImageCreator(
            placement, *scene::Texture::fromTexture(texture, region), origin, placement.symbol);
    }
    // Counts finished textures rather than decoded images. An earlier shutdown could end the load
    // before all image creators exist. ATF atlases use the same executor as a signal, though they
    // give it no work.
    if (--m_AtlasesToUpload == 0) m_PngExecutor->shutdown();
}

void Loader::onPngLoadingComplete() {
    for (MovieMold& stored : m_Mold->movies) {
        // Labels are filled in while the mold can still be changed; from the next line on it is
        // const and shared.
        stored.fillLabels();
        const auto movie = std::make_shared<const MovieMold>(std::move(stored));
        m_Creators[movie->id] = m_Settings->creatorFactory().createMovieCreator(movie, m_Mold->frameRate);
    }
    m_Task->succeed(make<LibraryImpl>(std::move(m_BaseTextures), std::move(m_Creators)));
}

void Loader::fail(const std::string& error) {
    // Several atlases can fail one after another, and only the first error reaches the task.
    if (!m_Task->isComplete()) m_Task->fail(error);
}

void Loader::onEnded() {
    // Still set only if the load ended before the archive was fully read.
    if (m_Zip) m_Zip->close();
    m_PngExecutor->shutdownNow();
    for (const auto& generator : m_Generators) generator->dispose();
    // Has to stay last, because this may release the final reference and destroy the loader.
    m_Self = nullptr;
}

}  // namespace driftkin::tovin
