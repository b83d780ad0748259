#pragma once

#include "engine/models/ModelParams.h"
#include "platform/scene/Container.h"

namespace driftkin {

/// Shows one model at a time, and keeps it on the screen until the next one has loaded.
class DLoader final : public scene::Container {
public:
    using LoadCallback = Callback<void(DLoader&)>;

    /// Loads at once when both names are given.
    explicit DLoader(std::string url = "", std::string animName = "", LoadCallback callback = {});
    void start() override;

    /// Replaces a load that is still pending. The callback is kept, so make it with `weakly`.
    void load(const std::string& url, const std::string& animName, LoadCallback callback = {});
    /// False while a load is pending.
    bool getIsLoaded() const { return m_Loaded; }
    /// Null while a load is pending.
    Ref<Model> getContent() const;
    /// Of the model on the screen.
    const std::string& urlStr() const { return m_Slots[m_DispIndex].url; }

    /// Disposes the models for good: later loads are ignored.
    void unload();
    void cleanup() { unload(); }

private:
    static constexpr int kNumSlots = 2;

    struct Slot {
        Ref<Model> model;
        std::string url;
        std::string animName;
    };

    void loadDone();
    void emptySlot(Slot& slot);
    void reportSkippedLoad() const;

    std::array<Slot, kNumSlots> m_Slots;
    int m_LoaderCount = 0;
    int m_DispIndex = 1;
    int m_LoadIndex = 0;
    bool m_Loaded = false;
    bool m_Spent = false;
    LoadCallback m_CallBackFunc;
};

}  // namespace driftkin
