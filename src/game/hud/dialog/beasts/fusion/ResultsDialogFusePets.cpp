/*
 * Presents the beast that a fusion strengthened, along with its gains. The constructor copies the
 * gains into an object of the dialog's own, so the caller's value need not outlive the call.
 * Before the base class sets itself up, the beast, the gains and the dialog are published as
 * variables, and the echelon clip is moved to the frame for the beast's level.
 */
#include "game/hud/dialog/beasts/fusion/ResultsDialogFusePets.h"

#include "engine/objects/Pet.h"

namespace driftkin {

namespace {
constexpr int kHiddenFrame = 1;
}

ResultsDialogFusePets::ResultsDialogFusePets(Pet& pet, const PreviousPetStatsVO& statDif)
    : Dialog(kSymbol, kFlags),
      m_NewestPet(&pet),
      m_StatDifference(make<PreviousPetStatsVO>(statDif.m_Attack, statDif.m_Defense, statDif.m_Health, statDif.m_Speed,
                                                statDif.m_Coinage, statDif.m_Power)) {}

void ResultsDialogFusePets::describe(Members<ResultsDialogFusePets>& m) {
    m.getter("petPicture", &ResultsDialogFusePets::petPicture);
}

std::string ResultsDialogFusePets::petPicture() const {
    // cleanupInternal lets go of the beast, so a read after that gives an empty string.
    return m_NewestPet ? m_NewestPet->getHudFilenameFullBody() : "";
}

void ResultsDialogFusePets::initVariablesInternal() {
    addVariable(m_NewestPet, kValuePet);
    addVariable(m_StatDifference, kValuePreviousStats);
    addVariable(this, kValueInfo);
    if (const auto echelon = findChild(kEchelonClip)) {
        const int level = m_NewestPet->getEchelon();
        const std::string label = kEchelonLabel + std::to_string(level);
        auto& clip = echelon->clip();
        // Echelon 3 looks for the label "level3". A positive level without such a label still
        // shows the clip, stopped on frame 1, while level 0 hides it.
        if (level > 0 && clip.hasLabel(label)) {
            clip.gotoAndStop(label);
            echelon->setVisible(true);
        } else {
            clip.gotoAndStop(kHiddenFrame);
            echelon->setVisible(level > 0);
        }
    }
    Dialog::initVariablesInternal();
}

void ResultsDialogFusePets::setDialogFlags() {
    m_DialogFlag = kFlags;
}

void ResultsDialogFusePets::cleanupInternal() {
    m_NewestPet = nullptr;
    Dialog::cleanupInternal();
}

}  // namespace driftkin
