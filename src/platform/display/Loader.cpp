#include "platform/display/Loader.h"

#include "platform/core/RunLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/SymbolFile.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin::display {

Ref<DisplayObject> Loader::decode(std::shared_ptr<const Bytes> bytes, const LoaderOptions& options) {
    if (looksLikeImage(*bytes)) {
        const auto pixels = make<BitmapData>(options.share ? options.share->pixels.lock() : nullptr, std::move(bytes));
        if (options.share) options.share->pixels = pixels->sharedImage();
        return make<Bitmap>(pixels);
    }
    if (!SymbolFile::hasSignature(*bytes)) throw DecodeError("The file is neither vector art nor a picture");

    const auto library = make<SymbolLibrary>(Bytes(*bytes));
    if (!options.decodeAtRender) library->decodeArtworks();
    return library->createRoot();
}

void Loader::loadBytes(Bytes bytes, LoaderOptions options) {
    loadBytes(std::make_shared<const Bytes>(std::move(bytes)), std::move(options));
}

void Loader::loadBytes(std::shared_ptr<const Bytes> bytes, LoaderOptions options) {
    unload();
    RunLoop::post(
        [self = Ref<Loader>(this), number = m_LoadNumber, bytes = std::move(bytes), options = std::move(options)] {
            if (number == self->m_LoadNumber) self->finish(bytes, options);
        });
}

void Loader::unload() {
    ++m_LoadNumber;
    m_Content = nullptr;
    m_Error.clear();
}

void Loader::finish(const std::shared_ptr<const Bytes>& bytes, const LoaderOptions& options) {
    try {
        m_Content = decode(bytes, options);
    } catch (const DecodeError& error) {
        m_Error = error.what();
        dispatchEvent(Event(kEventError));
        return;
    }
    dispatchEvent(Event(kEventInit));
    if (m_Content) dispatchEvent(Event(kEventComplete));
}

}  // namespace driftkin::display
