/*
 * Supplies the parts from which a scripted battle is built: a dim with spotlights, a text box, a
 * looping finger hint, and the choice of the beast to follow. updateBattle settles that beast and
 * its screen point once, and the dims and the finger start from them, so they make sense only
 * afterwards. Dims, finger and texts live in three layers made by start() and move by tweens on
 * the scene's juggler. The flags m_Dimmed and m_ShowingDrag tell a subclass that runs each frame
 * what is already on show.
 */
#include "game/battle/tutorial/BattleTutorial.h"

#include <algorithm>

#include "engine/display/DisposableImage.h"
#include "engine/display/GpuUtils.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/util/TextUtils.h"
#include "game/Globals.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/entities/BattleEntity.h"
#include "game/battle/simulation/BattleAttackInfo.h"
#include "game/battle/simulation/PlayerControlledSimulation.h"
#include "game/battle/view/BattleViewInput.h"
#include "managers/battle/ElementManager.h"
#include "managers/data/LocalizationManager.h"
#include "managers/data/UIManager.h"
#include "platform/display/MovieClip.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/display/TextField.h"
#include "platform/scene/Image.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Texture.h"

namespace driftkin {

namespace {

constexpr char kFingerImage[] = "finger pointer";
constexpr char kTextBoxSymbol[] = "TutorialBoxMC";
constexpr char kTextBoxBackground[] = "bg";
constexpr double kTextSize = 18;
constexpr std::uint32_t kTextColor = 0xFFFFFF;
constexpr double kTextX = 58;
constexpr double kTextWidth = 332;
constexpr double kTextLift = 5;
/// The slot whose beast the script does not follow while another is there.
constexpr int kSkippedSlot = 3;
constexpr double kEnemyDamageShare = 0.5;

// The drag hint, in seconds
constexpr double kFingerFadeTime = 0.3;
constexpr double kFingerMoveTime = 1.3;
constexpr double kFingerWaitTime = 2;

// The values must stay consecutive and in playing order, since dragStep finds the next step by
// adding one.
enum DragStep : int { kDragFadeIn, kDragMove, kDragFadeOut, kDragWait };

constexpr std::uint32_t kBlack = 0x000000;

double stageWidth() {
    return Globals::stage->stageWidth();
}

double stageHeight() {
    return Globals::stage->stageHeight();
}

}  // namespace

// ---- Building and ending ----

void BattleTutorial::start() {
    PlayerBattle::start();
    // The inner share is 200 / 255, about 0.78 of the half side; the constant is a double, so the
    // division keeps its fraction. At a global scale of 2 the texture is 440 pixels wide.
    m_SpotlightTexture = createSpotlight(std::round(kSpotlightSize * Globals::s_GlobalScale), kSpotlightInner / 255);
    m_Finger = ModelManager::getModel(UIManager::getImageFilename(kFingerImage));
    m_Finger->setTouchable(false);
    // The order is the stacking order: the finger moves above the dim, and the texts lie above
    // both. None of them takes touches, so the player's drag reaches the battle below.
    for (Ref<scene::Container>* layer : {&m_DimHolder, &m_DragHolder, &m_TextHolder}) {
        *layer = make<scene::Container>();
        (*layer)->setTouchable(false);
        addChild(*layer);
    }
    m_Simulation->addEventListener(BattleEvent::kStartAttack, this, &BattleTutorial::onStartAttack);
}

void BattleTutorial::destroy() {
    // A second call does nothing. The first needs start() to have run, as the layers and the
    // finger are used without a check.
    if (std::exchange(m_TutorialDestroyed, true)) return;
    for (const Ref<scene::Container>& layer : {m_DimHolder, m_DragHolder}) {
        // Tweens go before their targets are disposed of, so that none keeps moving a removed
        // object.
        for (int i = 0; i < layer->numChildren(); ++i) unplay(layer->getChildAt(i));
        layer->removeChildren(true);
        layer->removeFromParent(true);
    }
    if (m_SpotlightTexture) m_SpotlightTexture->dispose();
    m_Finger->cleanup();
    removeDragAction();
    PlayerBattle::destroy();
    m_Simulation->removeEventListener(BattleEvent::kStartAttack, this, &BattleTutorial::onStartAttack);
}

Ref<scene::Texture> BattleTutorial::createSpotlight(double size, double innerShare, double maxAlpha) {
    return scene::Texture::fromPixels(spotlightPixels(std::max(1, toInt(size)), innerShare, maxAlpha));
}

driftkin::Image BattleTutorial::spotlightPixels(int side, double innerShare, double maxAlpha) {
    driftkin::Image pixels = driftkin::Image::filled(side, side);
    const double half = side / 2.0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Measured from pixel centres in half sides, so 1 is the middle of an edge and the
            // corners lie beyond it, where the clamp holds them at full darkness.
            const double distance = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
            // innerShare must stay below 1, or this divides by zero. With a side of 220 and a
            // share of 200 / 255, a pixel 98 from the centre has distance 0.89 and share 0.49,
            // which gives an alpha of about 0.35 at a maxAlpha of 0.7.
            const double share = std::clamp((distance - innerShare) / (1 - innerShare), 0.0, 1.0);
            // Black, premultiplied: only the alpha byte is set.
            pixels.at(x, y) = static_cast<std::uint32_t>(std::lround(share * maxAlpha * 255)) << 24;
        }
    }
    return pixels;
}

// ---- The frame ----

void BattleTutorial::updateBattle() {
    // The choice is made once: later frames return here, so m_PlayerPos stays where the beast
    // stood at that time. If no beast qualifies, the next frame tries again.
    if (!m_Simulation->isBattleStarted() || m_PlayerMonster) return;
    std::vector<IBattleAttacker*> attackers;
    for (IBattleAttacker* attacker : m_Simulation->getAttackers(kSidePlayer)) attackers.push_back(attacker);
    std::ranges::stable_sort(attackers, {}, &IBattleAttacker::getPosition);
    IBattleAttacker* chosen = nullptr;
    // A lone beast is taken even from kSkippedSlot. Otherwise the lowest other slot wins: beasts
    // in 3 and 5 give 5, beasts in 1 and 3 give 1.
    if (attackers.size() == 1) {
        chosen = attackers.front();
    } else {
        const auto found = std::ranges::find_if(attackers, [](auto* a) { return a->getPosition() != kSkippedSlot; });
        if (found != attackers.end()) chosen = *found;
    }
    if (!chosen) return;
    m_PlayerMonster = chosen->entity();
    m_PlayerPos = BattleView::getScreenPosition(kSidePlayer, chosen->getPosition()) + Point{0, kBeastOffsetY};
}

void BattleTutorial::stepSimulation(bool advance) {
    advance ? m_Simulation->update() : m_Simulation->updateHeld();
}

IBattleAttacker* BattleTutorial::playerAttacker() const {
    return m_PlayerMonster ? m_PlayerMonster->asAttacker() : nullptr;
}

IBattleTarget* BattleTutorial::getEnemy() const {
    IBattleAttacker* player = playerAttacker();
    if (!player) return nullptr;
    const BattleList<IBattleTarget> targets = m_Simulation->getTargets(kSideEnemy);
    // Runs backwards, so of several matches the last in the list wins. A treasure counts whatever
    // its element; other targets need a multiplier above 1. With neither, the answer is null,
    // which callers must handle.
    for (int i = targets.size() - 1; i >= 0; --i) {
        IBattleTarget& target = targets[i];
        if (target.entity().asTreasure()) return &target;
        if (ElementManager::getElementMultiplier(player->getElementId(), target.getElementId()) > 1) return &target;
    }
    return nullptr;
}

void BattleTutorial::onStartAttack(BattleEvent& event) {
    // Goes through the virtual method, so a subclass changes the rules by overriding it and needs
    // no listener of its own.
    if (event.m_AttackInfo) handleStartAttack(*event.m_AttackInfo);
}

void BattleTutorial::handleStartAttack(BattleAttackInfo& attack) {
    const IBattleAttacker* attacker = attack.getAttacker();
    // Multiplies, so the falloff already in the blow is kept: 0.5 becomes 0.25. The event comes
    // when the blow fires, before its damage is applied.
    if (attacker && attacker->getSide() == kSideEnemy) attack.m_DamageMod *= kEnemyDamageShare;
}

Point BattleTutorial::spotPoint(IBattleTarget& target) {
    return BattleView::getScreenPosition(target.getSide(), target.getPosition()) + Point{0, kBeastOffsetY};
}

// ---- Dims ----

void BattleTutorial::addCover(scene::Container& dim, double x0, double y0, double x1, double y1) {
    const double width = std::abs(x1 - x0);
    const double height = std::abs(y1 - y0);
    // Edges that meet leave nothing to cover. Edges in reverse order still make a quad: with a
    // spotlight that sticks out to x = -30, the span from 0 to -30 is a 30 wide cover beyond the
    // left edge of the stage.
    if (width <= 0 || height <= 0) return;
    const auto quad = make<scene::Quad>(width, height, kBlack);
    quad->setPosition(std::min(x0, x1), std::min(y0, y1));
    quad->setAlpha(kMaxAlpha);
    dim.addChild(quad);
}

Rect BattleTutorial::addSpotlight(scene::Container& dim, const Ref<scene::Texture>& texture, Point centre) const {
    const auto image = make<scene::Image>(texture);
    const double side = image->width();
    // Whole pixels, and the covers are laid against the bounds returned here, so that no seam
    // shows between the light and the dark around it.
    image->setPosition(std::round(centre.x - side / 2), std::round(centre.y - side / 2));
    dim.addChild(image);
    return {image->x(), image->y(), side, image->height()};
}

Ref<scene::Container> BattleTutorial::createEnemyDim() {
    const auto dim = make<scene::Container>();
    // The dim starts invisible, and dimTarget fades the container to 1. The darkness itself comes
    // from the children, so the container's alpha only blends them in.
    dim->setAlpha(0);
    IBattleTarget* enemy = getEnemy();
    if (!enemy) return dim;
    const Rect s = addSpotlight(*dim, m_SpotlightTexture, spotPoint(*enemy));
    const double w = stageWidth();
    const double h = stageHeight();
    // Two covers of full height stand left and right of the light, and two of its width fill the
    // gaps above and below. On an 800 by 600 stage with a 220 light centred at (500, 300), they
    // are 390 and 190 wide at the sides, and 190 high above and below. They don't overlap, as two
    // layers of black would be darker than one.
    addCover(*dim, 0, 0, s.left(), h);
    addCover(*dim, s.right(), 0, w, h);
    addCover(*dim, s.left(), 0, s.right(), s.top());
    addCover(*dim, s.left(), s.bottom(), s.right(), h);
    return dim;
}

Ref<scene::Container> BattleTutorial::createTwoBeastDim() {
    const auto dim = make<scene::Container>();
    dim->setAlpha(0);
    IBattleTarget* enemy = getEnemy();
    // Without an enemy that the beast beats, the light falls on the one that the finger shows: an empty dim would
    // leave the new player before a battle that stands still with nothing pointed out.
    const BattleList<IBattleTarget> targets = m_Simulation->getTargets(kSideEnemy);
    if (!enemy && !targets.empty()) enemy = &targets[0];
    if (!enemy) return dim;
    const Rect p = addSpotlight(*dim, m_SpotlightTexture, m_PlayerPos);
    const Rect q = addSpotlight(*dim, m_SpotlightTexture, spotPoint(*enemy));
    const double w = stageWidth();
    const double h = stageHeight();
    // The stage is split here so that each light gets four covers of its own: the player's in the
    // left half, the enemy's in the right. The layout relies on each light staying within its
    // half.
    const double middle = w / 2;
    addCover(*dim, 0, 0, p.left(), h);
    addCover(*dim, p.right(), 0, middle, h);
    addCover(*dim, p.left(), 0, p.right(), p.top());
    addCover(*dim, p.left(), p.bottom(), p.right(), h);
    addCover(*dim, middle, 0, q.left(), h);
    addCover(*dim, q.right(), 0, w, h);
    addCover(*dim, q.left(), 0, q.right(), q.top());
    addCover(*dim, q.left(), q.bottom(), q.right(), h);
    return dim;
}

Ref<scene::Tween> BattleTutorial::dimTarget(const Ref<scene::DisplayObject>& dim, scene::Transition transition) {
    m_DimHolder->addChild(dim);
    // Ends any fade still running on this dim, which would otherwise pull its alpha the other way.
    unplay(dim);
    const auto tween = make<scene::Tween>(dim, kFadeTime, transition);
    tween->fadeTo(1);
    play(tween);
    m_Dimmed = true;
    return tween;
}

Ref<scene::Tween> BattleTutorial::removeDimTarget(const Ref<scene::DisplayObject>& dim, scene::Transition transition) {
    // Null means that no fade was started, and m_Dimmed then keeps its value. Without an argument
    // the oldest child of the holder is meant.
    if (m_DimHolder->numChildren() == 0) return nullptr;
    const Ref<scene::DisplayObject> target = dim ? dim : m_DimHolder->getChildAt(0);
    if (!m_DimHolder->contains(target) || target->parent() != m_DimHolder) return nullptr;
    unplay(target);
    const auto tween = make<scene::Tween>(target, kFadeTime, transition);
    tween->fadeTo(0);
    play(tween);
    // Cleared as the fade begins, not when it ends. The dim also stays in the holder at alpha 0
    // until the caller removes it, for which the returned tween can take an onComplete.
    m_Dimmed = false;
    return tween;
}

void BattleTutorial::clearDim() {
    // Stopping the tweens first also drops their onComplete callbacks, so none runs for a dim that
    // is already gone. m_Dimmed is left to the caller.
    for (int i = 0; i < m_DimHolder->numChildren(); ++i) unplay(m_DimHolder->getChildAt(i));
    m_DimHolder->removeChildren(true);
}

// ---- Texts ----

Ref<display::TextField> BattleTutorial::createTextField(const std::string& text,
                                                        const display::DisplayObject* background) {
    const auto field = make<display::TextField>();
    field->setMultiline(true);
    field->setWordWrap(true);
    // The default format, which the text takes as it is set: set on an empty field, a format would reach no text.
    field->setDefaultTextFormat({.font = TextUtils::fontNameForString(text),
                                 .size = kTextSize,
                                 .color = kTextColor,
                                 .align = display::kAlignCenter});
    field->setX(kTextX);
    field->setWidth(kTextWidth);
    if (background) {
        field->setY(background->y());
        field->setHeight(background->height());
    }
    field->setText(text);
    TextUtils::selectWhichTextFormatForTextField(text, *field);
    TextUtils::resizeTextToTextfield(*field);
    // Uses the text height after the resize, since shrinking the font changes it. With a field
    // still at y 10, a background 100 high and text 40 high, the field moves to 10 + 50 - 20 - 5 =
    // 35.
    if (background) field->setY(field->y() + background->height() / 2 - field->textHeight() / 2 - kTextLift);
    return field;
}

Ref<scene::Image> BattleTutorial::createTextBox(const std::string& key, int frame) {
    const Ref<display::MovieClip> box = display::createSymbol(kTextBoxSymbol);
    // The frame is set before the background is looked up, so that the text is fitted to the
    // background of that frame.
    box->gotoAndStop(frame);
    const Ref<display::DisplayObject> background = box->getChildByName(kTextBoxBackground);
    const Ref<display::TextField> field = createTextField(LocalizationManager::msg(key), background.get());
    box->addChild(field);
    // The picture starts at the top left of the box's bounds.
    const Ref<scene::Image> image = GpuUtils::fromClassicDisplayObject(*box);
    image->setScaleX(Globals::s_GlobalScale);
    image->setScaleY(Globals::s_GlobalScale);
    image->setTouchable(false);
    return image;
}

void BattleTutorial::showText(const Ref<scene::Image>& box) {
    // The old text must start to leave before the loop below, which reads its remaining time from
    // m_TextFades.
    if (m_TutorialText && m_TutorialText != box) hideText(m_TutorialText);
    // Set even when the box is null, so that showText(nullptr) hides the current text and forgets
    // it.
    m_TutorialText = box;
    if (!box) return;
    box->setAlpha(0);
    m_TextHolder->addChild(box);
    const auto tween = make<scene::Tween>(box, kFadeTime);
    tween->fadeTo(1);
    // Boxes stand where their lesson points, so two of them would cross over one another: the new one comes in only
    // once every text still on its way out has gone.
    double leaving = 0;
    for (const auto& [text, fade] : m_TextFades) {
        if (fade && text != box.get()) leaving = std::max(leaving, fade->totalTime() - fade->currentTime());
    }
    // If the old text has just begun its 0.5 second fade, the new one waits 0.5 seconds; with 0.2
    // seconds already gone it waits 0.3.
    if (leaving > 0) tween->setDelay(leaving);
    play(tween);
}

void BattleTutorial::hideText(const Ref<scene::Image>& box) {
    // m_TutorialText still points to the box after it is hidden, so callers may ask again on every
    // frame. While it fades the map stops them, and afterwards the missing parent does.
    if (!box || !box->parent() || m_TextFades.contains(box.get())) return;
    unplay(box);
    const auto tween = make<scene::Tween>(box, kFadeTime);
    tween->fadeTo(0);
    tween->setOnComplete(weakly(this, &BattleTutorial::onTextHidden, box));
    m_TextFades[box.get()] = tween;
    play(tween);
}

// Taken by value, so the box stays alive here even if the erase frees the tween that held it.
void BattleTutorial::onTextHidden(Ref<scene::Image> box) {
    m_TextFades.erase(box.get());
    box->removeFromParent(true);
}

// ---- The drag hint ----

void BattleTutorial::showDragAction() {
    m_DragHolder->addChild(m_Finger);
    // Must be set before the first step, because dragStep returns at once while it is false.
    m_ShowingDrag = true;
    dragStep(kDragFadeIn);
}

void BattleTutorial::removeDragAction() {
    if (m_Finger) m_Finger->removeFromParent();
    stop(m_FingerTween);
    m_FingerTween = nullptr;
    // Ends the loop: a step that still arrives after this does nothing.
    m_ShowingDrag = false;
}

// Plays one step and hands the next to the tween's onComplete, so the hint repeats until
// removeDragAction. A full round takes 0.3 + 1.3 + 0.3 + 2 = 3.9 seconds.
void BattleTutorial::dragStep(int step) {
    if (!m_ShowingDrag) return;
    stop(m_FingerTween);
    m_FingerTween = make<scene::Tween>(m_Finger, kFingerFadeTime);
    switch (step) {
        case kDragFadeIn:
            m_Finger->setPosition(m_PlayerPos.x, m_PlayerPos.y);
            m_Finger->setAlpha(0);
            m_FingerTween->fadeTo(1);
            break;
        case kDragMove: {
            // The enemies are read again in each round, so the finger follows a change of the
            // first target. With none left, the hint removes itself and queues no further step.
            const BattleList<IBattleTarget> targets = m_Simulation->getTargets(kSideEnemy);
            if (targets.empty()) {
                removeDragAction();
                return;
            }
            const Point to = BattleView::getScreenPosition(kSideEnemy, targets[0].getPosition());
            m_FingerTween->reset(m_Finger, kFingerMoveTime);
            m_FingerTween->moveTo(to.x, to.y);
            break;
        }
        case kDragFadeOut: m_FingerTween->fadeTo(0); break;
        // This tween changes no property; it serves only as a timer for the pause.
        default: m_FingerTween->reset(m_Finger, kFingerWaitTime); break;
    }
    const int next = step == kDragWait ? kDragFadeIn : step + 1;
    m_FingerTween->setOnComplete(weakly(this, &BattleTutorial::dragStep, next));
    play(m_FingerTween);
}

// ---- Clock ----

void BattleTutorial::play(const Ref<scene::Tween>& tween) {
    // Without a scene the tween is not added, so it neither moves its target nor calls its
    // onComplete.
    if (GpuUtils::scene) GpuUtils::scene->juggler().add(tween);
}

void BattleTutorial::unplay(const Ref<scene::DisplayObject>& target) {
    if (target && GpuUtils::scene) GpuUtils::scene->juggler().removeTweens(target);
}

void BattleTutorial::stop(const Ref<scene::Tween>& tween) {
    if (tween && GpuUtils::scene) GpuUtils::scene->juggler().remove(tween);
}

}  // namespace driftkin
