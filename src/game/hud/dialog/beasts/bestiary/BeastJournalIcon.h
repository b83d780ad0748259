#pragma once

#include "game/hud/HudElement.h"

namespace driftkin {

struct MonsterTag;

/// One portrait of the bestiary: a species at one stage, in full colour when the player has owned it, grey when only
/// seen, and a silhouette otherwise. Once its picture has arrived it becomes a single raster.
class BeastJournalIcon final : public HudElement {
public:
    static constexpr char kSymbol[] = "BeastJournalIconMC";
    static constexpr char kUnknownFrame[] = "none";
    static constexpr char kPortraitImage[] = "info$getHudFilename";

    enum Status : int { kStatusUnknown, kStatusSeen, kStatusOwned };

    BeastJournalIcon(display::DisplayObject& display, const Ref<HudElement>& parent);
    void start() override;
    static void describe(Members<BeastJournalIcon>& m);

    /// Opens the species card when the player owns the species at this stage; otherwise ends the viewing at once.
    void onProfileClick();
    std::string getHudFilename() const;

    Ref<MonsterTag> species() const { return m_Species; }
    int stage() const { return m_Stage; }
    Status status() const { return m_Status; }
    bool isFlattened() const { return m_Flattened; }

protected:
    void initVariablesInternal() override;
    void initCompletedInternal() override;
    void cleanupInternal() override;

private:
    void onImageLoaded();
    void onImageFailed();
    void onOwnClick();
    void flatten();
    void reportArrival();

    Ref<MonsterTag> m_Species;
    int m_Stage = 0;
    Status m_Status = kStatusUnknown;
    bool m_Flattened = false;
    bool m_Arrived = false;
    bool m_OwnTap = false;
};

}  // namespace driftkin
