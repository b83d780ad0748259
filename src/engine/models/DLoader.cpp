/*
 * Keeps two slots, one for the model on the screen and one for the model being loaded, and swaps
 * their roles when a load completes. load() fills the slot that is not shown; loadDone(), called
 * back by the model manager, puts that model on the screen, tells the owner and then empties the
 * other slot. unload() ends this cycle for good, after which load() does nothing.
 */
#include "engine/models/DLoader.h"

#include <fmt/format.h>

#include "engine/models/Model.h"
#include "engine/models/ModelManager.h"
#include "game/Debug.h"

namespace driftkin {

DLoader::DLoader(std::string url, std::string animName, LoadCallback callback) {
    if (url.empty() || animName.empty()) return;
    m_Slots[0] = {nullptr, std::move(url), std::move(animName)};
    m_CallBackFunc = std::move(callback);
}

void DLoader::start() {
    const Slot first = m_Slots[0];
    if (!first.url.empty()) load(first.url, first.animName, m_CallBackFunc);
}

void DLoader::load(const std::string& url, const std::string& animName, LoadCallback callback) {
    if (m_Spent) return;
    m_Loaded = false;
    m_CallBackFunc = std::move(callback);
    m_LoadIndex = 1 - m_DispIndex;

    // The new model is asked for first, so that art which both share stays loaded.
    Slot next{ModelManager::getModel(url, animName, {.onLoadCallback = weakly(this, &DLoader::loadDone)}), url,
              animName};
    emptySlot(m_Slots[m_LoadIndex]);
    m_Slots[m_LoadIndex] = std::move(next);
    m_LoaderCount = std::min(m_LoaderCount + 1, kNumSlots);
}

void DLoader::loadDone() {
    m_DispIndex = m_LoadIndex;
    if (!m_Slots[m_DispIndex].model) return;
    removeChildren();
    addChild(m_Slots[m_DispIndex].model);
    m_Loaded = true;

    // The callback may start the next load, which takes the slot of the model that was shown until now.
    Slot& other = m_Slots[1 - m_DispIndex];
    const Ref<Model> replaced = other.model;
    // A second load that ends with nothing to replace means that the first was never shown: load
    // A, then B before A is done, and B finds the other slot empty with the count at 2.
    if (!replaced && m_LoaderCount == kNumSlots) reportSkippedLoad();
    // Copied first, because a load() inside the callback overwrites m_CallBackFunc while the
    // callback runs.
    if (const LoadCallback callback = m_CallBackFunc) callback(*this);
    if (other.model == replaced) emptySlot(other);
}

void DLoader::emptySlot(Slot& slot) {
    if (!slot.model) return;
    removeChild(slot.model);
    std::exchange(slot.model, nullptr)->cleanup();
}

void DLoader::reportSkippedLoad() const {
    Debug::log("[DLoader Error] - multiple loads without completion:");
    for (int i = 0; i < kNumSlots; ++i) Debug::log(fmt::format("   ({}) {}", i, m_Slots[i].url));
}

Ref<Model> DLoader::getContent() const {
    return m_Loaded ? m_Slots[m_DispIndex].model : nullptr;
}

void DLoader::unload() {
    for (Slot& slot : m_Slots) emptySlot(slot);
    m_Slots = {};
    m_CallBackFunc = nullptr;
    m_LoaderCount = 0;
    m_DispIndex = 1;
    m_Loaded = false;
    m_Spent = true;
}

}  // namespace driftkin
