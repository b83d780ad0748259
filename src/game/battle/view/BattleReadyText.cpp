/*
 * Shows the pop-in animation once and then replaces it with the loop, both taken from a pool of
 * models. poolAnims fills that pool ahead of time, the constructor takes one model of each kind
 * and starts the pop-in, and update watches for its end. While waiting is set, the finished pop-in
 * stays on screen. cleanup has to run before the label is dropped, since it returns the models to
 * the pool.
 */
#include "game/battle/view/BattleReadyText.h"

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "engine/vo/FilenameTagVO.h"
#include "game/Globals.h"
#include "managers/data/UIManager.h"

namespace driftkin {

namespace {

struct Art {
    std::string file;
    std::string anim;
};

Art artOf(int index) {
    const Ref<FilenameTagVO> file = UIManager::getImageFile(BattleReadyText::kFilenameTagName, index);
    if (!file) return {};
    return {FilenameTagVO::pathOf(file), file->animName};
}

// Without an image file there is no model, so m_TextLoop and m_TextPop can be null and are tested
// before use.
Ref<Model> acquire(int index) {
    const Art art = artOf(index);
    if (art.file.empty()) return nullptr;
    return ModelManager::acquireModelFromSimplePool(BattleReadyText::kPoolReadyText, art.file, art.anim,
                                                    BattleReadyText::kBaseSizeObject);
}

}  // namespace

void BattleReadyText::poolAnims() {
    for (const int index : {kAnimationLoop, kAnimationPop}) {
        const Art art = artOf(index);
        if (art.file.empty()) continue;
        // One call adds at most one model per animation, so the pool grows over several calls;
        // BattleView makes one for each entity it adds on side 1.
        if (ModelManager::getPoolSize(kPoolReadyText, art.file, art.anim) < kPoolSize)
            ModelManager::addModelToSimplePool(kPoolReadyText, art.file, art.anim, kBaseSizeObject);
    }
}

void BattleReadyText::destroyPool() {
    ModelManager::destroyPool(kPoolReadyText);
}

BattleReadyText::BattleReadyText() {
    m_TextLoop = acquire(kAnimationLoop);
    m_TextPop = acquire(kAnimationPop);
    if (m_TextPop) {
        m_TextPop->playFromFrame(0);
        addChild(m_TextPop);
    }
    setScaleX(Globals::s_GlobalScale);
    setScaleY(Globals::s_GlobalScale);
}

void BattleReadyText::setIsWaiting(bool waiting) {
    if (waiting == m_IsWaiting) return;
    m_IsWaiting = waiting;
    // The change takes effect at once: if the pop-in has already ended when waiting is cleared,
    // this call swaps in the loop.
    update();
}

void BattleReadyText::update() {
    // Once the pop-in has been replaced it is no longer a child, so later calls end here and do
    // not restart the loop.
    if (!m_TextPop || !contains(m_TextPop) || m_TextPop->getCompleteCount() <= 0) return;
    m_TextPop->stop();
    if (m_IsWaiting) return;
    removeChild(m_TextPop);
    if (m_TextLoop) {
        addChild(m_TextLoop);
        m_TextLoop->playFromFrame(0);
    }
}

void BattleReadyText::cleanup() {
    for (Ref<Model>* model : {&m_TextLoop, &m_TextPop}) {
        if (!*model) continue;
        (*model)->removeFromParent();
        (*model)->resetCompleteCount();
        // The complete count was reset before the release, because update takes a count above zero
        // as the end of the pop-in, and a reused model would otherwise be replaced at once.
        ModelManager::releaseModelToSimplePool(kPoolReadyText, **model);
        model->reset();
    }
}

}  // namespace driftkin
