#include "platform/display/Loader.h"

#include "platform/core/RunLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/SymbolFile.h"
#include "platform/display/SymbolLibrary.h"

namespace driftkin::display {

Ref<DisplayObject> Loader::decode(Bytes bytes, LoaderOptions options) {
    if (looksLikeImage(bytes)) return make<Bitmap>(make<BitmapData>(decodeImage(bytes)));
    if (!SymbolFile::hasSignature(bytes)) throw DecodeError("The file is neither vector art nor a picture");

    const auto library = make<SymbolLibrary>(std::move(bytes));
    if (!options.decodeAtRender) library->decodeArtworks();
    return library->createRoot();
}

void Loader::loadBytes(Bytes bytes, LoaderOptions options) {
    unload();
    RunLoop::post([self = Ref<Loader>(this), number = m_LoadNumber, bytes = std::move(bytes), options]() mutable {
        if (number == self->m_LoadNumber) self->finish(std::move(bytes), options);
    });
}

void Loader::unload() {
    ++m_LoadNumber;
    m_Content = nullptr;
    m_Error.clear();
}

void Loader::finish(Bytes bytes, LoaderOptions options) {
    try {
        m_Content = decode(std::move(bytes), options);
    } catch (const DecodeError& error) {
        m_Error = error.what();
        dispatchEvent(Event(kEventError));
        return;
    }
    dispatchEvent(Event(kEventInit));
    if (m_Content) dispatchEvent(Event(kEventComplete));
}

}  // namespace driftkin::display
