/*
 * Keeps one figure per entity, and a bar per monster, in step with the simulation. The constructor
 * computes the geometry, stacks the layers under a black overlay and subscribes to the
 * simulation's events, whose handlers add, hide, revive and remove drawings through maps keyed by
 * entity address. startBattle fades the overlay out, then the countdown plays, and its end starts
 * the simulation. update advances the movies at battle speed and places the figures once a frame.
 * restart rebuilds the drawings for another run, while destroy unsubscribes first and then takes
 * the parts down.
 */
#include "game/battle/view/BattleView.h"

#include "engine/display/GpuUtils.h"
#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Globals.h"
#include "game/battle/BattleEvent.h"
#include "game/battle/StartBattleOptionsVO.h"
#include "game/battle/entities/BattleMonster.h"
#include "game/battle/entities/BattleTreasure.h"
#include "game/battle/simulation/TimeActiveSimulation.h"
#include "game/battle/view/BattleCharge.h"
#include "game/battle/view/BattleElementWheel.h"
#include "game/battle/view/BattleMonsterHud.h"
#include "game/battle/view/BattleReadyText.h"
#include "game/battle/view/ViewEntity.h"
#include "game/hud/homeworld/LunarAnimation.h"
#include "game/screen/Game.h"
#include "managers/campaign/BattleTag.h"
#include "managers/campaign/CampaignManager.h"
#include "managers/data/UIManager.h"
#include "managers/sound/SoundManager.h"
#include "platform/scene/Events.h"
#include "platform/scene/Juggler.h"
#include "platform/scene/Quad.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Stage.h"
#include "platform/scene/Tween.h"
#include "tovin/display/Movie.h"

// The layout of the grid on screen, the figures and bars of the entities, the intro and the end of a battle.

namespace driftkin {

namespace {

constexpr char kCountdownImage[] = "battle_countdown";
constexpr char kLunarFrenzyImage[] = "lunar_frenzy";
constexpr char kIdleAnim[] = "idle";
constexpr double kFadeSeconds = 0.5;
/// Half a slot's box, and the slot's reach below its point.
constexpr double kClickHalfX = 105;
constexpr double kClickHalfY = 115;

double stageWidth() {
    return Globals::stage->stageWidth();
}

double stageHeight() {
    return Globals::stage->stageHeight();
}

/// A one-shot movie of a UI image, or null when the image has no file.
Ref<Model> uiAnimation(const std::string& name) {
    const Ref<FilenameTagVO> file = UIManager::getImageFile(name, 0);
    if (!file || FilenameTagVO::pathOf(file).empty()) return nullptr;
    return ModelManager::getModel(FilenameTagVO::pathOf(file), file->animName, {.looping = false});
}

Ref<scene::Container> layer(bool touchable) {
    const Ref<scene::Container> container = make<scene::Container>();
    container->setTouchable(touchable);
    return container;
}

}  // namespace

const ModelParams BattleView::kMonsterImageManagerOptions{.scaleX = 1, .scaleY = 1};

// ---- Geometry ----

void BattleView::setGeometry() {
    // These values are static and derived from the stage size. They must be set before a position
    // is converted, which is why the constructor calls this early.
    const double width = stageWidth();
    const double height = stageHeight();
    kSidePlayerX = 0.1 * width;
    kSideEnemyX = 0.9 * width;
    kSidePlayerY = height * 100 / 768;
    kSideEnemyY = height * 100 / 768;
    kMonsterSpacingX = 0.2 * width;
    kMonsterSpacingY = 0.31 * height;
    // One and a half stage widths put a chest beyond the edge of the screen, whichever slot it
    // belongs to.
    kTreasureBackDistance = 1.5 * width;
}

Point BattleView::getScreenPosition(int side, int position) {
    // Positions run down a column of three before the next column starts, so position 4 is column
    // 1, row 1. Columns count from the outer edge towards the middle: on a stage 1000 wide,
    // position 4 is at x 300 for side 1 and at x 700 for side 2.
    const int column = position / 3;
    const int row = position % 3;
    const double x = column * kMonsterSpacingX;
    const double y = row * kMonsterSpacingY;
    if (side == 1) return {x + kSidePlayerX, y + kSidePlayerY};
    return {kSideEnemyX - x, y + kSideEnemyY};
}

int BattleView::getSideAtScreenPosition(double x, double /*y*/) {
    // The middle line itself belongs to side 2, the same split that getPositionAtScreenPosition
    // uses.
    return x < stageWidth() / 2 ? 1 : 2;
}

// Reverses getScreenPosition for a point on screen. The result is 0 to 5, or -1 when the point
// hits no slot.
int BattleView::getPositionAtScreenPosition(double x, double y) {
    double u = 0;
    double v = 0;
    if (x < stageWidth() / 2) {
        // Adding half a box moves the origin from the slot's point to the corner of its box. On a
        // stage 1000 wide, x 300 gives 305, which is 1.525 spacings and so column 1. On the right
        // half x is mirrored, as the columns there run to the left.
        u = x - kSidePlayerX + kClickHalfX;
        v = y - kSidePlayerY + kClickHalfY;
    } else {
        u = kSideEnemyX + kClickHalfX - x;
        v = y - kSideEnemyY + kClickHalfY;
    }
    // Without a positive spacing no slot can be found, and the divisions below would be
    // meaningless.
    if (kMonsterSpacingX <= 0 || kMonsterSpacingY <= 0) return -1;
    u /= kMonsterSpacingX;
    v /= kMonsterSpacingY;
    if (u < 0 || v < 0) return -1;
    const double column = std::floor(u);
    const double row = std::floor(v);
    // The fraction is the distance into the cell, 0.525 of 200 or 105 pixels in the example above.
    // It must stay below the click range, so a point in the gap between two boxes selects neither.
    if (u - column >= kClickRangeX / kMonsterSpacingX || v - row >= kClickRangeY / kMonsterSpacingY) return -1;
    if (column >= 2 || row >= 3) return -1;
    return static_cast<int>(column) * 3 + static_cast<int>(row);
}

BattleEntity* BattleView::getEntityAtScreenPosition(double x, double y) const {
    const int position = getPositionAtScreenPosition(x, y);
    if (position < 0) return nullptr;
    return m_Simulation.getEntity(getSideAtScreenPosition(x, y), position);
}

Point BattleView::getMonsterPosition(BattleEntity& entity) const {
    // The slot's point is shifted by the common offset and then by the figure's own one. An entity
    // without a figure still gets a position, just without the second shift.
    Point point = getScreenPosition(entity.getSide(), entity.getPosition());
    point.x += kEntityOffsetX;
    point.y += kEntityOffsetY;
    if (const Ref<ViewEntity> graphic = getEntityGraphic(entity)) {
        point.x += graphic->getOffsetX();
        point.y += graphic->getOffsetY();
    }
    return point;
}

Ref<ViewEntity> BattleView::getEntityGraphic(const BattleEntity& entity) const {
    // The key is the entity's address. An entity that is not drawn gives null, and the callers
    // test for it.
    const auto found = m_EntityGraphicHash.find(&entity);
    return found == m_EntityGraphicHash.end() ? nullptr : found->second;
}

// ---- Building ----

BattleView::BattleView(TimeActiveSimulation& simulation, const Ref<StartBattleOptionsVO>& options)
    : m_Simulation(simulation) {
    // Movies on this clock follow the battle speed, because update alone advances it, by a step
    // multiplied by that speed.
    m_AnimClock = make<scene::Juggler>();
    setGeometry();
    m_DisplayBackground = layer(false);
    m_DisplayMonsters = layer(false);
    m_DisplayEffects = layer(false);
    m_DisplayHud = layer(false);
    m_PlayersNames = layer(false);
    m_TouchableHud = layer(true);
    m_DisplayItems = layer(true);
    // The overlay is the last child, so it hides all layers until startBattle fades it. It ignores
    // touches, which lets them reach the layers below even after it has become transparent.
    m_DisplayBlackOverlay = make<scene::Quad>(stageWidth(), stageHeight(), 0x000000);
    m_DisplayBlackOverlay->setTouchable(false);
    for (const Ref<scene::DisplayObject>& child : std::initializer_list<Ref<scene::DisplayObject>>{
             m_DisplayBackground, m_DisplayMonsters, m_DisplayEffects, m_DisplayHud, m_PlayersNames, m_TouchableHud,
             m_DisplayItems, m_DisplayBlackOverlay}) {
        addChild(child);
    }

    Ref<FilenameTagVO> background = options ? options->m_BackgroundFilenameTagVO : nullptr;
    if (!background) {
        if (const Ref<BattleBackgroundVO> fallback = CampaignManager::getDefaultBattleBackground())
            background = fallback->m_FilenameTagVO;
    }
    if (background) {
        // The background may finish loading after the view has gone. The weak reference lets the
        // callback notice that, and it does not keep the view alive.
        const Weak<BattleView> self = this;
        m_DisplayImage =
            ModelManager::getModelByFilenameTag(*background, {.onLoadCallback =
                                                                  [self](Model& model) {
                                                                      if (const Ref<BattleView> view = self.lock())
                                                                          view->onBackgroundLoaded(model);
                                                                  },
                                                              .scaleX = 1,
                                                              .scaleY = 1});
    }

    // The countdown is requested here, well before onFadeComplete asks whether it has loaded.
    m_BattleCountdown = uiAnimation(kCountdownImage);
    m_LunarFrenzy = uiAnimation(kLunarFrenzyImage);

    buildSpeedButtons();
    buildElementChart();
    // Subscribing comes last, so the handlers find the layers they draw into already built.
    subscribe(true);
}

void BattleView::subscribe(bool on) {
    using E = BattleEvent;
    // One list serves both directions, so a handler added here is also removed by destroy.
    const auto hook = [&](const char* type, void (BattleView::*handler)(const BattleEvent&)) {
        if (on) {
            m_Simulation.addEventListener(type, this, handler);
        } else {
            m_Simulation.removeEventListener(type, this, handler);
        }
    };
    hook(E::kAddEntity, &BattleView::onAddEntity);
    hook(E::kRemoveEntity, &BattleView::onRemoveEntity);
    hook(E::kStartAttack, &BattleView::onStartAttack);
    hook(E::kKillMonster, &BattleView::onKillMonster);
    hook(E::kReviveMonster, &BattleView::onReviveMonster);
    hook(E::kTakeDamage, &BattleView::onTakeDamage);
    hook(E::kItemAdded, &BattleView::onItemAdded);
    hook(E::kItemRemoved, &BattleView::onItemRemoved);
    hook(E::kApplySkill, &BattleView::onApplySkill);
    hook(E::kApplyStatus, &BattleView::onApplyStatus);
    hook(E::kTakeHeal, &BattleView::onTakeHeal);
    hook(E::kLunarFrenzy, &BattleView::onLunarFrenzy);
    hook(E::kBattleEnded, &BattleView::onBattleEnded);
}

void BattleView::onBackgroundLoaded(Model& model) {
    const double scaleX = stageWidth() / Globals::s_UIStageWidth;
    const double scaleY = stageHeight() / Globals::s_UIStageHeight;
    const Rect bounds = model.getBounds(&model);
    // The art is stretched from the UI stage to the real one, and the shift brings its top left
    // corner to the origin. With bounds starting at -50 and a scale of 2, the model is placed at
    // 100.
    model.setPosition(-bounds.x * scaleX, -bounds.y * scaleY);
    model.setDynamicScale(scaleX, scaleY);
    m_DisplayBackground->addChild(Ref<Model>(&model));
}

// ---- The intro ----

void BattleView::startBattle() {
    // Without a scene there is no juggler to run the fade, so the overlay is cleared and the next
    // step is called directly.
    if (!GpuUtils::scene) {
        m_DisplayBlackOverlay->setAlpha(0);
        onFadeComplete();
        return;
    }
    const Ref<scene::Tween> fade =
        make<scene::Tween>(m_DisplayBlackOverlay, kFadeSeconds, scene::Transition::kEaseInOut);
    fade->fadeTo(0);
    // The scene's juggler holds the tween, which can therefore outlast the view; a strong
    // reference here would keep the view alive.
    const Weak<BattleView> self = this;
    fade->setOnComplete([self] {
        if (const Ref<BattleView> view = self.lock()) view->onFadeComplete();
    });
    // The fade runs on the scene's clock, so the battle speed does not affect it.
    GpuUtils::scene->juggler().add(fade);
}

void BattleView::onFadeComplete() {
    // Art that could not be loaded would never end, so the battle starts at once as it does without any.
    if (!m_BattleCountdown || !m_BattleCountdown->getIsLoaded()) {
        m_Simulation.startBattle();
        return;
    }
    // Added now, the countdown becomes the topmost child and is drawn over the layers.
    addChild(m_BattleCountdown);
    m_BattleCountdown->setScale(Globals::s_GlobalScale, Globals::s_GlobalScale);
    m_BattleCountdown->setPosition(stageWidth() / 2, stageHeight() / 2);
    m_BattleCountdown->addEventListener(Model::kEventAnimComplete, this, &BattleView::onCountdownComplete);
    m_BattleCountdown->playFromFrame(0);
    // The event makes the juggler that plays the movie let go of it before it joins the battle
    // clock. On both clocks it would advance twice per frame.
    if (const Ref<tovin::Movie> movie = m_BattleCountdown->getUnwrappedMovie()) {
        Event leave(scene::kEventRemoveFromJuggler);
        movie->dispatchEvent(leave);
        m_AnimClock->add(movie);
    }
    // At another speed the countdown runs at a different pace from the sound, so the sound is left
    // out.
    if (m_Simulation.getBattleSpeed() == 1) SoundManager::play(kCountdownSound);
}

void BattleView::onCountdownComplete() {
    m_BattleCountdown->removeFromParent();
    if (const Ref<tovin::Movie> movie = m_BattleCountdown->getUnwrappedMovie()) m_AnimClock->remove(movie);
    // The listener goes after each run. onFadeComplete adds it again for the next one, and the
    // battle is started once per countdown.
    m_BattleCountdown->removeEventListener(Model::kEventAnimComplete, this, &BattleView::onCountdownComplete);
    m_Simulation.startBattle();
}

// ---- Each frame ----

void BattleView::update() {
    if (!Game::IsActive()) return;
    const int speed = m_Simulation.getBattleSpeed();
    // The juggler counts in seconds, hence the division by 1000.
    m_AnimClock->advanceTime(speed * Globals::kMillisecondsPerFrame / 1000);

    const int time = m_Simulation.getBattleTime();
    for (const Ref<BattleMonsterHud>& hud : m_MonsterHuds) hud->updateBar(time);
    for (const auto& [entity, text] : m_ReadyTexts) text->update();

    updateCharges();
    updateEffects();

    // The figures get both clocks: the battle time that also drives the bars, and the simulation's
    // continuous time.
    const int continuous = m_Simulation.getContinuousTime();
    for (const Ref<BattleEntity>& entity : m_Entities) {
        const Ref<ViewEntity> graphic = getEntityGraphic(*entity);
        if (!graphic) continue;
        graphic->update(time, continuous);
        // The position is computed anew each frame because the figure's own offset is part of it.
        // graphic->update therefore runs first, so that a change it makes shows in the same frame.
        const Point point = getMonsterPosition(*entity);
        graphic->setPosition(point.x, point.y);
    }
    // The chests have to follow the loop above, which has just put each figure at its slot; in the
    // other order the loop would overwrite the x set for an inactive chest.
    updateChests();
    updatePopups();
    updateReadyTexts();
    updateItemTimers();
}

void BattleView::updateChests() {
    for (BattleTreasure* chest : m_Simulation.getTreasures()) {
        const Ref<ViewEntity> graphic = getEntityGraphic(*chest);
        if (!graphic) continue;
        double x = getScreenPosition(chest->getSide(), chest->getPosition()).x;
        // An inactive chest waits beyond the edge on its own side. On a stage 1000 wide, slot 0 of
        // side 2 moves from 900 to 2400, and that of side 1 from 100 to -1400.
        if (!chest->isActive()) x += chest->getSide() == 2 ? kTreasureBackDistance : -kTreasureBackDistance;
        graphic->setX(x);
    }
}

// ---- Entities ----

void BattleView::onAddEntity(const BattleEvent& event) {
    if (event.m_TargetEntity) addEntity(*event.m_TargetEntity);
}

void BattleView::addEntity(BattleEntity& entity) {
    if (entity.getSide() == 1) BattleReadyText::poolAnims();
    // An entity added a second time first loses its old drawing, so it never has two figures or
    // two bars.
    if (getEntityGraphic(entity)) removeEntityDrawing(entity);

    const Ref<ViewEntity> graphic = make<ViewEntity>(entity);
    // Figures on side 2 are mirrored, so the two sides face in opposite directions.
    graphic->setScaleX(entity.getSide() == 2 ? -1 : 1);
    m_DisplayMonsters->addChild(graphic);
    // The figure has to be in the map before getMonsterPosition runs, since that looks it up there
    // to add its offset.
    m_EntityGraphicHash[&entity] = graphic;
    // This list holds a reference to the entity, which keeps the address used as the map key valid
    // while the figure exists.
    m_Entities.push_back(entity);
    const Point point = getMonsterPosition(entity);
    graphic->setPosition(point.x, point.y);

    if (BattleMonster* monster = entity.asMonster()) {
        const Ref<BattleMonsterHud> hud = make<BattleMonsterHud>(*monster);
        hud->setScaleX(hud->scaleX() * Globals::s_GlobalScale);
        hud->setScaleY(hud->scaleY() * Globals::s_GlobalScale);
        // Half the scaled width centres the bar under the figure. That needs the scale and the
        // figure's position to be set first; update does not move the bar afterwards.
        hud->setPosition(graphic->x() - hud->width() / 2, graphic->y() + kHudPaddingY);
        m_MonsterHudHash[monster] = hud;
        m_MonsterHuds.push_back(hud);
        m_DisplayHud->addChild(hud);
    }
}

void BattleView::onRemoveEntity(const BattleEvent& event) {
    // This event removes the drawings of monsters only. A chest keeps its figure until restart or
    // destroy takes it.
    if (event.m_TargetEntity && event.m_TargetEntity->asMonster()) removeEntityDrawing(*event.m_TargetEntity);
}

void BattleView::removeEntityDrawing(const BattleEntity& entity) {
    if (const auto found = m_EntityGraphicHash.find(&entity); found != m_EntityGraphicHash.end()) {
        // The local reference keeps the figure alive after its map entry is erased, until it has
        // been taken off the screen and released.
        const Ref<ViewEntity> graphic = found->second;
        m_EntityGraphicHash.erase(found);
        graphic->removeFromParent();
        graphic->destroy();
        graphic->dispose();
    }
    // This drops the view's own reference to the entity. The loops in restart and destroy hold
    // references of their own, so the entity outlives the call.
    std::erase_if(m_Entities, [&](const Ref<BattleEntity>& kept) { return kept.get() == &entity; });
    removeReadyText(entity);
    // The map is keyed by monster but the argument is a plain entity, so the addresses are
    // compared after a cast to the common base. A chest matches no entry.
    const auto hud = std::ranges::find_if(
        m_MonsterHudHash, [&](const auto& pair) { return static_cast<const BattleEntity*>(pair.first) == &entity; });
    if (hud != m_MonsterHudHash.end()) {
        const Ref<BattleMonsterHud> bar = hud->second;
        m_MonsterHudHash.erase(hud);
        std::erase(m_MonsterHuds, bar);
        // Removing with true also disposes of the bar, and its dispose cleans up the status icon.
        bar->removeFromParent(true);
    }
}

void BattleView::onKillMonster(const BattleEvent& event) {
    if (!event.m_TargetEntity) return;
    BattleEntity& entity = *event.m_TargetEntity;
    // The figure and the bar of a killed monster stay in their maps, and the bar is merely hidden,
    // so onReviveMonster can bring both back without building them again.
    if (const Ref<ViewEntity> graphic = getEntityGraphic(entity)) {
        graphic->killEntity();
        if (entity.asMonster()) addEffect(UIManager::getImageFilename(kEffectKoTextTag), kIdleAnim, *graphic);
    }
    removeReadyText(entity);
    if (BattleMonster* monster = entity.asMonster()) {
        if (const auto hud = m_MonsterHudHash.find(monster); hud != m_MonsterHudHash.end())
            hud->second->setVisible(false);
    }
    SoundManager::play(kKillSound);
}

void BattleView::onReviveMonster(const BattleEvent& event) {
    if (!event.m_TargetEntity) return;
    BattleEntity& entity = *event.m_TargetEntity;
    if (const Ref<ViewEntity> graphic = getEntityGraphic(entity)) graphic->reviveEntity();
    if (BattleMonster* monster = entity.asMonster()) {
        if (const auto hud = m_MonsterHudHash.find(monster); hud != m_MonsterHudHash.end())
            hud->second->setVisible(true);
    }
}

void BattleView::onBattleEnded(const BattleEvent& /*event*/) {
    // The bars move to the place of the monster layer and are drawn behind the figures from now
    // on. The lower limit of 0 covers a layer that is not a child, for which the index would be
    // negative.
    setChildIndex(m_DisplayHud, std::max(getChildIndex(m_DisplayMonsters), 0));
    for (BattleEntity* entity : m_Simulation.getActiveEntities()) {
        if (const Ref<ViewEntity> graphic = getEntityGraphic(*entity)) graphic->dance();
    }
}

// ---- Retry and release ----

void BattleView::restart() {
    // References are collected before anything is removed, because removeEntityDrawing gives up
    // the view's own and each entity is needed again for addEntity.
    std::vector<Ref<BattleEntity>> entities;
    for (BattleEntity* entity : m_Simulation.getEntities()) entities.emplace_back(entity);
    for (BattleTreasure* chest : m_Simulation.getTreasures()) entities.emplace_back(static_cast<BattleEntity*>(chest));
    for (const Ref<BattleEntity>& entity : entities) {
        removeEntityDrawing(*entity);
        addEntity(*entity);
    }
    removeAllPopups();
    removeAllItemTimers();
    // Brings the bars back above the effects, after onBattleEnded may have put them behind the
    // monsters.
    setChildIndex(m_DisplayHud, getChildIndex(m_DisplayEffects) + 1);
    // The screen is black again, ready for the fade in startBattle.
    m_DisplayBlackOverlay->setAlpha(1);
}

void BattleView::destroy() {
    // Events stop first, so no handler can add drawings while the view is being taken apart.
    subscribe(false);
    if (m_ElementChart && m_ElementChart->parent()) {
        m_ElementChart->cleanup();
        m_ElementChart->removeFromParent();
    }
    // The exchange empties the member before the loop, which then works on a list that nothing
    // else can change.
    for (const Ref<BattleCharge>& charge : std::exchange(m_AttackCharges, {})) {
        charge->destroy();
        charge->removeFromParent(true);
    }
    // The charges gave their art back to this pool just above, so it can be destroyed together
    // with all of it.
    ModelManager::destroyPool(BattleCharge::kPool);
    for (const Ref<Model>& effect : std::exchange(m_Effects, {})) {
        effect->removeFromParent();
        effect->cleanup();
    }
    for (const Ref<LunarAnimation>& burst : std::exchange(m_LunarAnimations, {})) {
        // The juggler would go on animating a burst that is no longer on screen, so it has to
        // leave both.
        if (GpuUtils::scene) GpuUtils::scene->juggler().remove(burst);
        burst->removeFromParent();
    }
    removeAllPopups();
    for (Ref<scene::Container>* face : {&m_SpeedOneButton, &m_SpeedTwoButton, &m_SpeedFourButton}) {
        if (!*face) continue;
        (*face)->removeEventListener(scene::TouchEvent::kTouch, this, &BattleView::onSpeedTouch);
        (*face)->removeFromParent(true);
        face->reset();
    }
    for (Ref<scene::Image>* name : {&m_LeftPlayerName, &m_RightPlayerName}) {
        if (*name) (*name)->removeFromParent(true);
        name->reset();
    }
    if (m_DisplayImage) m_DisplayImage->cleanup();
    if (m_BattleCountdown) {
        // The view may end in the middle of the countdown, so the listener and the clock entry
        // that onCountdownComplete would have removed are dropped here.
        m_BattleCountdown->removeEventListener(Model::kEventAnimComplete, this, &BattleView::onCountdownComplete);
        m_BattleCountdown->removeFromParent(true);
        if (const Ref<tovin::Movie> movie = m_BattleCountdown->getUnwrappedMovie()) m_AnimClock->remove(movie);
        m_BattleCountdown->cleanup();
    }
    if (m_LunarFrenzy) {
        m_LunarFrenzy->removeEventListener(Model::kEventAnimComplete, this, &BattleView::onFrenzyComplete);
        m_LunarFrenzy->removeFromParent(true);
        m_LunarFrenzy->cleanup();
    }
    // Clears whatever movies are still on the battle clock.
    m_AnimClock->purge();
    BattleReadyText::destroyPool();

    // The loop runs over a copy, because removeEntityDrawing erases from m_Entities; the copy also
    // keeps each entity alive during its call.
    for (const Ref<BattleEntity>& entity : std::vector(m_Entities)) removeEntityDrawing(*entity);
    for (const Ref<scene::DisplayObject>& child : std::initializer_list<Ref<scene::DisplayObject>>{
             m_DisplayBackground, m_DisplayMonsters, m_DisplayEffects, m_DisplayHud, m_PlayersNames, m_TouchableHud,
             m_DisplayItems, m_DisplayBlackOverlay}) {
        // The layers go last, after their contents have been cleaned up by the steps above.
        child->removeFromParent(true);
    }
}

}  // namespace driftkin
