#pragma once

#include <functional>

#include "platform/codec/Image.h"
#include "platform/display/DisplayObject.h"

namespace driftkin::display {

/// Where the loads of one picture file meet, so that the pictures share one copy of its pixels while any of them lives.
struct PictureShare {
    std::weak_ptr<const Image> pixels;
};

struct LoaderOptions {
    /// Leaves the pictures inside a vector-art file undecoded until they are first drawn.
    bool decodeAtRender = false;
    /// A picture takes the pixels that another load of the file decoded, and decodes them only without one.
    std::shared_ptr<PictureShare> share;
};

/// Turns the bytes of a vector-art file into a `MovieClip`, and those of a PNG or JPEG file into a `Bitmap`.
///
/// It reports between frames, with `kEventInit` and then `kEventComplete`, or with `kEventError`, and keeps itself
/// alive until then.
class Loader : public EventDispatcher {
public:
    static constexpr char kEventInit[] = "init";
    static constexpr char kEventComplete[] = "complete";
    static constexpr char kEventError[] = "ioError";

    /// Replaces a load that has not been reported yet.
    void loadBytes(Bytes bytes, LoaderOptions options = {});
    /// The same; a picture keeps the file, to decode its pixels again after they were let go.
    void loadBytes(std::shared_ptr<const Bytes> bytes, LoaderOptions options = {});
    /// Drops the content, and a load that has not been reported yet.
    void unload();

    /// Null until the load has succeeded.
    Ref<DisplayObject> content() const { return m_Content; }
    /// Why the load failed.
    const std::string& errorText() const { return m_Error; }

    /// Decodes at once, and throws what is wrong with the bytes.
    static Ref<DisplayObject> decode(std::shared_ptr<const Bytes> bytes, const LoaderOptions& options = {});

private:
    void finish(const std::function<Ref<DisplayObject>()>& decoded);

    Ref<DisplayObject> m_Content;
    std::string m_Error;
    int m_LoadNumber = 0;
};

}  // namespace driftkin::display
