#include "platform/display/Loader.h"

#include "platform/core/RunLoop.h"
#include "platform/core/Workers.h"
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
    if (looksLikeImage(bytes)) {
        // A picture is decoded on a worker meanwhile, and it is still reported in the next turn, in the order of the
        // loads: that turn waits for it if need be.
        auto picture = std::make_shared<std::future<Image>>(
            Workers::run([bytes = std::move(bytes)] { return decodeImage(bytes); }));
        RunLoop::post([self = Ref<Loader>(this), number = m_LoadNumber, picture] {
            if (number != self->m_LoadNumber) return;
            self->finish([&] { return make<Bitmap>(make<BitmapData>(picture->get())); });
        });
        return;
    }
    RunLoop::post([self = Ref<Loader>(this), number = m_LoadNumber, bytes = std::move(bytes), options]() mutable {
        if (number == self->m_LoadNumber) self->finish([&] { return decode(std::move(bytes), options); });
    });
}

void Loader::unload() {
    ++m_LoadNumber;
    m_Content = nullptr;
    m_Error.clear();
}

void Loader::finish(const std::function<Ref<DisplayObject>()>& decoded) {
    try {
        m_Content = decoded();
    } catch (const DecodeError& error) {
        m_Error = error.what();
        dispatchEvent(Event(kEventError));
        return;
    }
    dispatchEvent(Event(kEventInit));
    if (m_Content) dispatchEvent(Event(kEventComplete));
}

}  // namespace driftkin::display
