/*
 * Draws an aim line from five pieces whose textures are built once and shared by all lines. The
 * constructor makes sure the textures exist, stacks the pieces and fixes the ball, after which
 * setWidth stretches the shaft and moves the tip along behind it. destroy() releases the shared
 * textures, and the next init() builds them again.
 */
#include "game/battle/view/BattleAttackLine.h"

#include "engine/display/GpuUtils.h"
#include "game/Debug.h"
#include "game/Globals.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Image.h"
#include "platform/scene/Texture.h"

namespace driftkin {

namespace {

constexpr char kPointerSymbol[] = "BattlePointerMC";

Ref<scene::Texture> drawPiece(display::MovieClip& pointer, const char* name) {
    const Ref<display::DisplayObject> piece = pointer.getChildByName(name);
    if (!piece) {
        // A missing piece is reported and replaced by an empty texture of 1 by 1, so the line can
        // still be built.
        Debug::error(fmt::format("{} has no piece {}", kPointerSymbol, name));
        return scene::Texture::empty(1, 1);
    }
    return GpuUtils::textureFromClassicDisplayObject(*piece);
}

/// A piece centred vertically on the line's axis.
Ref<scene::Image> makePiece(const Ref<scene::Texture>& texture) {
    const Ref<scene::Image> image = make<scene::Image>(texture);
    image->setPivotY(image->height() / 2);
    return image;
}

}  // namespace

void BattleAttackLine::init() {
    // The ball's texture stands for the whole set, which is built and released together.
    if (s_BallTexture) return;
    const bool known = display::hasSymbol(kPointerSymbol);
    if (!known) Debug::error(fmt::format("The symbol {} is missing", kPointerSymbol));
    const Ref<display::MovieClip> pointer = known ? display::createSymbol(kPointerSymbol) : make<display::MovieClip>();
    s_BallTexture = drawPiece(*pointer, "ball");
    s_ShaftTopTexture = drawPiece(*pointer, "shaftTop");
    s_ShaftBackTexture = drawPiece(*pointer, "shaftBack");
    s_TipTopTexture = drawPiece(*pointer, "tipTop");
    s_TipBackTexture = drawPiece(*pointer, "tipBack");
}

void BattleAttackLine::destroy() {
    // Lines that still exist draw with these textures, so release them after the last line is
    // gone.
    if (!s_BallTexture) return;
    for (Ref<scene::Texture>* texture :
         {&s_BallTexture, &s_ShaftTopTexture, &s_ShaftBackTexture, &s_TipTopTexture, &s_TipBackTexture}) {
        (*texture)->dispose();
        texture->reset();
    }
}

BattleAttackLine::BattleAttackLine() {
    init();
    m_ShaftBack = makePiece(s_ShaftBackTexture);
    m_TipBack = makePiece(s_TipBackTexture);
    m_Ball = makePiece(s_BallTexture);
    m_ShaftTop = makePiece(s_ShaftTopTexture);
    m_TipTop = makePiece(s_TipTopTexture);
    // The order of adding is the order of drawing, so the back pieces lie under the ball and the
    // top pieces.
    for (const Ref<scene::Image>& piece : {m_ShaftBack, m_TipBack, m_Ball, m_ShaftTop, m_TipTop}) addChild(piece);

    // The ball turns on its centre, which puts that centre at s_BallOffsetX. The shaft and tip
    // keep their pivot at the left edge, and setWidth relies on that.
    m_Ball->setPivotX(m_Ball->width() / 2);
    m_Ball->setX(s_BallOffsetX);
    m_ShaftBack->setX(shaftStart());
    m_ShaftTop->setX(shaftStart());
    setWidth(0);
    setScaleX(Globals::s_GlobalScale);
    setScaleY(Globals::s_GlobalScale);
}

double BattleAttackLine::shaftStart() const {
    // A ball 60 wide and a shaft texture 40 wide give 60 + 100 - 20 - 20 = 120.
    return m_Ball->width() + s_BallOffsetX + s_ShaftPaddingX - s_ShaftBackTexture->width() / 2;
}

void BattleAttackLine::setWidth(double width) {
    // The line itself is scaled by the global scale, so screen pixels are divided by it first. At
    // a scale of 2, a width of 840 gives 420 - 100 - 100 = 220; a width of 0 would give -200 and
    // falls back to 20.
    const double length = std::max(width / Globals::s_GlobalScale - s_BallOffsetX - 100, s_MinLineLength);
    m_ShaftBack->setWidth(length);
    m_ShaftTop->setWidth(length);
    // The negative padding pulls the tip 20 back over the shaft's end, which hides the seam.
    m_TipBack->setX(shaftStart() + length + s_TipPaddingX);
    m_TipTop->setX(m_TipBack->x() + s_TopTipOffsetX);
}

}  // namespace driftkin
