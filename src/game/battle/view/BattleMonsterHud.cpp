/*
 * Draws the bar of one monster from textures that all bars share. init rasterises the pieces of
 * the bar symbol once, one background, fill and icon per element name, and the constructor picks
 * the set whose index elementIndex returns. updateBar then compares the monster with what is
 * shown: it scales the health quad, crops the element fill to the progress of the attack, and
 * swaps the status icon when its name changes. The static destroy releases the shared textures,
 * whereas dispose cleans up the icon that belongs to one bar.
 */
#include "game/battle/view/BattleMonsterHud.h"

#include "engine/display/GpuUtils.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "game/Debug.h"
#include "game/battle/entities/BattleMonster.h"
#include "managers/battle/ElementManager.h"
#include "managers/battle/ElementVO.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/scene/Filter.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Texture.h"

namespace driftkin {

namespace {

constexpr char kBarSymbol[] = "BattleBarMC";

/// Rasterises a piece as it stands inside its symbol, then puts it back.
Ref<scene::Texture> drawPiece(const Ref<display::DisplayObject>& piece) {
    // A piece that is absent gives an empty texture, so the callers can pass on the result of a
    // failed lookup.
    if (!piece) return scene::Texture::empty(1, 1);
    const Ref<display::DisplayObjectContainer> parent = piece->parent();
    if (!parent) return GpuUtils::textureFromClassicDisplayObject(*piece);
    const Matrix former = piece->matrix();
    const int index = parent->getChildIndex(*piece);
    // The combined matrix includes the transforms of the parents, so it has to be read before the
    // piece leaves them. A piece at scale 1 inside a parent at scale 2 is thus drawn at scale 2.
    const Matrix placed = piece->concatenatedMatrix();
    const Ref<display::MovieClip> scratch = make<display::MovieClip>();
    parent->removeChild(piece);
    piece->setMatrix(placed);
    scratch->addChild(piece);
    const Ref<scene::Texture> texture = GpuUtils::textureFromClassicDisplayObject(*scratch);
    scratch->removeChild(piece);
    piece->setMatrix(former);
    // The old matrix and child index restore the piece exactly, so the symbol is unchanged for
    // whatever is drawn from it next.
    parent->addChildAt(piece, index);
    return texture;
}

Ref<display::DisplayObjectContainer> childContainer(const display::DisplayObjectContainer& parent,
                                                    const std::string& name) {
    return parent.getChildByName<display::DisplayObjectContainer>(name);
}

Ref<scene::Image> placed(const Ref<scene::Texture>& texture, double x, double y) {
    const Ref<scene::Image> image = make<scene::Image>(texture);
    image->setPosition(x, y);
    return image;
}

}  // namespace

ModelParams BattleMonsterHud::statusImageOptions() {
    return {.targetWidth = 32.4, .targetHeight = 32.4, .targetScaleMode = kTargetSizeScaleAspectFit};
}

void BattleMonsterHud::init() {
    // s_BgTexture marks the whole set as built. Later bars return here, and destroy clears it so
    // that the set can be built again.
    if (s_BgTexture) return;
    if (!display::hasSymbol(kBarSymbol)) {
        Debug::error(fmt::format("The symbol {} is missing", kBarSymbol));
        s_BgTexture = scene::Texture::empty(1, 1);
        s_ElementGlossTexture = scene::Texture::empty(1, 1);
        // The lists are filled to their full length even without the symbol, because the
        // constructor indexes them with any value that elementIndex can return.
        for (int index = 0; index < kElementCount; ++index) {
            s_ElementBgTextures.push_back(scene::Texture::empty(1, 1));
            s_ElementFillTextures.push_back(scene::Texture::empty(1, 1));
            s_ElementIconTextures.push_back(scene::Texture::empty(1, 1));
        }
        return;
    }
    const Ref<display::MovieClip> symbol = display::createSymbol(kBarSymbol);
    const Ref<display::MovieClip> element = symbol->getChildByName<display::MovieClip>("element");
    const Ref<display::DisplayObjectContainer> bar = childContainer(*symbol, "bar");

    Ref<display::DisplayObject> gloss;
    if (element && element->numChildren() > 0) {
        if (const auto first = refCast<display::DisplayObjectContainer>(element->getChildAt(0)))
            gloss = first->getChildByName("gloss");
    }
    s_ElementGlossTexture = drawPiece(gloss);

    // Each name adds exactly one entry to each of the three lists, an empty one if its label or
    // badge is missing. That keeps a position in the lists equal to the index in kElementIndexes.
    for (const char* name : kElementIndexes) {
        Ref<display::DisplayObjectContainer> badge;
        if (element && element->hasLabel(name)) {
            element->gotoAndStop(name);
            badge = childContainer(*element, name);
        }
        s_ElementBgTextures.push_back(drawPiece(badge ? badge->getChildByName("bg") : nullptr));
        s_ElementFillTextures.push_back(drawPiece(badge ? badge->getChildByName("fill") : nullptr));
        s_ElementIconTextures.push_back(drawPiece(badge ? badge->getChildByName("icon") : nullptr));
    }

    // The badge and the health fill are taken out before the background is drawn, since each bar
    // adds its own movable versions on top. The badge must stay until here, because the pieces
    // above were drawn in their place inside the symbol.
    if (element) symbol->removeChild(element);
    if (bar) {
        if (const Ref<display::DisplayObject> fill = bar->getChildByName("fill")) bar->removeChild(fill);
    }
    s_BgTexture = GpuUtils::textureFromClassicDisplayObject(*symbol);
}

void BattleMonsterHud::destroy() {
    if (!s_BgTexture) return;
    s_BgTexture->dispose();
    s_BgTexture.reset();
    s_ElementGlossTexture->dispose();
    s_ElementGlossTexture.reset();
    // The lists have to be emptied as well as disposed: init appends, so old entries would shift
    // the indexes of a new set.
    for (auto* list : {&s_ElementBgTextures, &s_ElementFillTextures, &s_ElementIconTextures}) {
        for (const Ref<scene::Texture>& texture : *list) texture->dispose();
        list->clear();
    }
}

// The loop leaves out the last name, "mystery", which serves as the fallback. An unknown id or an
// unlisted name therefore gives 6.
int BattleMonsterHud::elementIndex(int elementId) {
    const Ref<ElementVO> element = ElementManager::getElement(elementId);
    if (element) {
        for (int index = 0; index < kElementCount - 1; ++index) {
            if (element->m_Name == kElementIndexes[index]) return index;
        }
    }
    return kElementCount - 1;
}

BattleMonsterHud::BattleMonsterHud(BattleMonster& monster) : m_Monster(monster) {
    init();
    const int element = elementIndex(monster.getElementId());

    m_Bg = placed(s_BgTexture, 0, 0);
    addChild(m_Bg);

    m_HealthBar = make<scene::Quad>(kHealthBarWidth, kHealthBarHeight, kHealthBarColor);
    m_HealthBar->setSkewX(kHealthBarSkewX);
    m_HealthBar->setPosition(kHealthBarX, kHealthBarY);
    addChild(m_HealthBar);

    m_ElementBg = placed(s_ElementBgTextures[element], kElementBgX, kElementBgY);
    m_ElementFill = placed(s_ElementFillTextures[element], kElementFillX, kElementFillY);
    // The full height is kept now, while the fill is unscaled; updateBar needs it after it has
    // changed the scale.
    m_FillHeight = m_ElementFill->height();
    m_ElementGloss = placed(s_ElementGlossTexture, kElementGlossX, kElementGlossY);
    m_ElementIcon = make<scene::Image>(s_ElementIconTextures[element]);
    // With the pivot in the middle, icons of different sizes are all centred on the same point of
    // the badge.
    m_ElementIcon->setPivotX(m_ElementIcon->width() / 2);
    m_ElementIcon->setPivotY(m_ElementIcon->height() / 2);
    m_ElementIcon->setPosition(kElementIconX, kElementIconY);
    for (const Ref<scene::Image>& piece : {m_ElementBg, m_ElementFill, m_ElementGloss, m_ElementIcon}) addChild(piece);
}

void BattleMonsterHud::dispose() {
    if (m_StatusIcon) {
        // The icon comes from ModelManager and gets its own cleanup, before the base class
        // disposes of the remaining children.
        m_StatusIcon->removeFromParent();
        m_StatusIcon->cleanup();
        m_StatusIcon.reset();
    }
    scene::Container::dispose();
}

void BattleMonsterHud::updateBar(int time) {
    const BattleMonster& monster = *m_Monster;
    if (monster.getHealth() != m_OldHealth) {
        const int maximum = monster.getMaxHealth();
        // The scale is the share of health left: 30 of 120 gives 0.25. Health below zero counts as
        // zero, and a maximum of zero shows an empty bar instead of dividing by it.
        m_HealthBar->setScaleX(maximum > 0 ? std::max(monster.getHealth(), 0.0) / maximum : 0);
        m_OldHealth = monster.getHealth();
    }

    const int speed = monster.getSpeed();
    // The wait is held between 0 and the speed, so the share below stays within 0 and 1. With
    // speed 40, attack time 130 and time 100, 30 ticks remain and ready is 0.25. A speed of zero
    // or less shows a full badge.
    const double remaining = std::min(std::max(monster.getAttackTime() - time, 0), std::max(speed, 0));
    const double ready = speed > 0 ? 1 - remaining / speed : 1;
    // The fill grows from the bottom. At ready 0.25 the two upper corners sample the texture at
    // 0.75, the height shrinks to a quarter, and the image moves down by three quarters of its
    // full height. The three changes belong together: without the crop the art would be squashed,
    // and without the shift it would hang from the top.
    m_ElementFill->setTexCoords(0, {0, 1 - ready});
    m_ElementFill->setTexCoords(1, {1, 1 - ready});
    m_ElementFill->setScaleY(ready);
    m_ElementFill->setY(kElementFillY + m_FillHeight * (1 - ready));

    const std::string icon = monster.getNegativeEffectIcon(1);
    // No icon is stored as nullopt, the same as the initial state, so a monster without a status
    // causes no work.
    const std::optional<std::string> name = icon.empty() ? std::nullopt : std::optional(icon);
    // The model is requested only when the name changes, not on each frame.
    if (name != m_StatusName) {
        if (m_StatusIcon) {
            m_StatusIcon->removeFromParent();
            m_StatusIcon->cleanup();
            m_StatusIcon.reset();
        }
        m_StatusName = name;
        if (name) {
            m_StatusIcon = ModelManager::getModel(*name, "", statusImageOptions());
            m_StatusIcon->setFilter(make<scene::DropShadowFilter>(3, 0.785, scene::Halo{.alpha = 0.6}));
            m_StatusIcon->setPosition(kStatusIconX, kStatusIconY);
            addChild(m_StatusIcon);
        }
    }
}

}  // namespace driftkin
