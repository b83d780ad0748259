#pragma once

#include "engine/models/ModelParams.h"
#include "managers/assets/AssetManager.h"
#include "managers/assets/TovinAssetManager.h"

namespace driftkin {

namespace display {
class MovieClip;
}
namespace scene {
class Texture;
}

struct ModelSourceVO;

/// A texture of still art, shared by the images that show the same frame at about the same scale.
struct ModelTextureVO : Object {
    Ref<scene::Texture> m_Texture;
    BakeInFilters m_Filters;
    /// Minus the place in the texture at which the art's origin was drawn.
    double xTrans = 0;
    double yTrans = 0;
    double scaleX = 1;
    double scaleY = 1;
    int frame = 0;
    /// How many images show it.
    int refCount = 0;
    std::string urlStr;
    /// Whose cache holds it, and under which key.
    Weak<ModelSourceVO> parent;
    std::string lookupStr;
    /// A picture, uploaded as it is.
    bool m_FromBitmapData = false;
    /// The part of the bitmap that holds rasterised art and its border.
    Rect m_DrawnRegion;
};

/// Which parts of one frame of still art can be hit.
struct ModelHitTestDataVO {
    static constexpr int kWordBits = 32;

    int maskWidth = 0;
    int maskHeight = 0;
    /// How many textures of the frame there are.
    int refCount = 0;
    /// Row by row, least significant bit first.
    std::vector<std::uint32_t> maskBits;
};

/// The loaded file of one URL, and what has been made from it, shared by every model of that URL.
struct ModelSourceVO : Object {
    std::string m_UrlStr;
    bool m_IsLoaded = false;
    /// The load has failed for good, or could not start.
    bool m_HasFailed = false;
    int m_RefCount = 0;

    int m_TovinAssetId = TovinAssetManager::kInvalidAssetId;
    /// Once loaded, its first child is the art.
    Ref<display::MovieClip> m_ClipSource;
    /// The cancel key, while a compressed texture is on its way.
    int m_AtfAssetId = AssetManager::kInvalidCancelKey;
    std::shared_ptr<const Bytes> m_AtfData;

    /// Rasterised art grows by this on each side, so that neighbours leave no seam.
    double m_AntiSeamingPixels = 0;
    /// Rasterised art shrinks by this on each side, leaving a transparent border.
    double m_BorderPixels = 0;
    bool m_IsOpaque = false;
    bool m_MipMapped = false;

    std::map<std::string, std::vector<Ref<ModelTextureVO>>> m_TextureArray;
    /// By frame.
    std::map<int, ModelHitTestDataVO> m_HitTestData;
};

}  // namespace driftkin
