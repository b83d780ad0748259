/*
 * Works on a draft record of its own, so nothing typed or tapped reaches the player's alliance
 * before it is saved. Text changes go straight into the draft, while the choice buttons run
 * through one handler that changes the draft and then redraws. The mascot comes back later, by an
 * event from a second dialog. Saving checks both texts and then splits: an alliance that exists is
 * edited at once, and a new one is started only after the player confirms the price.
 */
#include "game/hud/dialog/alliances/CreateAlliancePanel.h"

#include "engine/events/CustomEvent.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "engine/util/Utils.h"
#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/alliances/AllianceDialog.h"
#include "game/hud/dialog/alliances/BrowseMascotsDialog.h"
#include "managers/alliances/AllianceManager.h"
#include "managers/alliances/AllianceVO.h"
#include "managers/data/LocalizationManager.h"
#include "platform/core/Unicode.h"

namespace driftkin {
namespace {

constexpr char kTitle[] = "Alliance";
// The %1 is filled with the limit that was passed, so the text follows the constant in
// AllianceManager.
constexpr char kNameTooLong[] = "Alliance name can only be %1 characters in length";
constexpr char kDescriptionTooLong[] = "Alliance description can only be %1 characters in length";
constexpr char kStartTitle[] = "Start Alliance?";
constexpr char kStartConfirmation[] = "alliance_create_confirmation";

}  // namespace

// The draft exists from construction on, and setAlliance replaces it only with another record, so
// pendingAlliance() can dereference it without a test.
CreateAlliancePanel::CreateAlliancePanel(display::DisplayObject& display, const Ref<HudElement>& parent)
    : AlliancePanel(display, parent), m_PendingAlliance(make<AllianceVO>(AllianceVO::kAllianceIdPending)) {}

// The draft is filled before the base class starts, so whatever is published from then on is the
// right record. A player without an alliance gives a null here and so an empty draft.
void CreateAlliancePanel::start() {
    setAlliance(AllianceManager::playerAlliance);
    AlliancePanel::start();
    bindButton(kBrowseButton, &CreateAlliancePanel::onButton, kActionBrowse);
    bindButton(kOpenButton, &CreateAlliancePanel::onButton, kActionOpen).setScaleWithClick(false);
    bindButton(kPrivateButton, &CreateAlliancePanel::onButton, kActionPrivate).setScaleWithClick(false);
    bindButton(kMoreMedalsButton, &CreateAlliancePanel::onButton, kActionMoreMedals);
    bindButton(kFewerMedalsButton, &CreateAlliancePanel::onButton, kActionFewerMedals);
    bindButton(kSaveButton, &CreateAlliancePanel::onButton, kActionSave);
}

// Null when the symbol has no such input. The pointer does not keep the element alive, so callers
// use it at once and do not store it.
HudText* CreateAlliancePanel::input(const char* name) const {
    return findChild<HudText>(name).get();
}

void CreateAlliancePanel::initVariablesInternal() {
    if (HudText* name = input(kNameInput)) {
        name->setAllowableCharacterSet(HudText::kCharacterSetNames);
        name->setMaxLength(AllianceManager::kAllianceNameMaxLength);
        name->setOnChange(weakly(this, &CreateAlliancePanel::onNameChanged));
    }
    if (HudText* description = input(kDescriptionInput)) {
        description->setAllowableCharacterSet(HudText::kCharacterSetDefault);
        description->setMaxLength(AllianceManager::kAllianceDescriptionMaxLength);
        description->setOnChange(weakly(this, &CreateAlliancePanel::onDescriptionChanged));
    }
    addVariable(m_PendingAlliance, kValueAlliance);
    AlliancePanel::initVariablesInternal();
}

// Copies field by field into a new record; sharing the given one would let unsaved choices show up
// in the player's real alliance. A field added to the form must be copied here too, or saving an
// edit sends its default instead.
void CreateAlliancePanel::setAlliance(const Ref<AllianceVO>& alliance) {
    const auto pending = make<AllianceVO>(AllianceVO::kAllianceIdPending);
    if (alliance) {
        pending->id = alliance->id;
        pending->name = alliance->name;
        pending->description = alliance->description;
        pending->iconId = alliance->iconId;
        pending->m_IconEvoId = alliance->m_IconEvoId;
        pending->m_IconSkinId = alliance->m_IconSkinId;
        pending->isPrivate = alliance->isPrivate;
        pending->setMemberMinMedals(alliance->memberMinMedals());
    } else if (m_PendingAlliance && !m_PendingAlliance->exists()) {
        // What the player typed for a new alliance stays; the choices start again.
        pending->name = m_PendingAlliance->name;
        pending->description = m_PendingAlliance->description;
    }
    m_PendingAlliance = pending;
    // Before initialisation it is enough to replace the member, since initVariablesInternal
    // publishes it. Afterwards the published value would still be the old record, so the new one
    // has to be published in its place.
    if (isInitialised()) addVariable(m_PendingAlliance, kValueAlliance);
}

void CreateAlliancePanel::onNameChanged() {
    if (const HudText* name = input(kNameInput)) m_PendingAlliance->name = name->getTrimmedText();
}

void CreateAlliancePanel::onDescriptionChanged() {
    if (const HudText* description = input(kDescriptionInput))
        m_PendingAlliance->description = description->getTrimmedText();
}

// Exactly one of the two buttons is lit: any value other than kIsPrivateYes counts as open.
void CreateAlliancePanel::updateDisplayInternal() {
    const bool isPrivate = m_PendingAlliance->isPrivate == AllianceManager::kIsPrivateYes;
    child<ButtonElement>(kOpenButton).setHighlit(!isPrivate);
    child<ButtonElement>(kPrivateButton).setHighlit(isPrivate);
    // A captain may change the choices but not the texts, so only the inputs are disabled. For
    // other ranks the method ends here.
    if (AllianceManager::playerAllianceRank != AllianceManager::kAllianceRankCaptain) return;
    for (const char* name : {kNameInput, kDescriptionInput})
        if (HudText* text = input(name)) text->disableInput();
}

void CreateAlliancePanel::onButton(Action action) {
    AllianceVO& pending = *m_PendingAlliance;
    switch (action) {
        // Returns without a redraw, because the draft does not change until a mascot is chosen.
        case kActionBrowse: {
            const auto dialog = HudCreationManager::mascotSelectionDialog();
            if (!dialog) return;
            // Held weakly, so that the panel does not keep the dialog alive, yet can still take
            // its listener off in updateMascotPicture or in cleanup.
            m_MascotDialog = dialog;
            dialog->addEventListener(BrowseMascotsDialog::kEventSelectedMascot, this,
                                     &CreateAlliancePanel::updateMascotPicture);
            return;
        }
        case kActionOpen: pending.isPrivate = AllianceManager::kIsPrivateNo; break;
        case kActionPrivate: pending.isPrivate = AllianceManager::kIsPrivateYes; break;
        // Each tap moves the minimum by kMedalStep: from 100, this asks the setter for 150 and the
        // next case asks it for 50. No bounds are applied here.
        case kActionMoreMedals: pending.setMemberMinMedals(pending.memberMinMedals() + kMedalStep); break;
        case kActionFewerMedals: pending.setMemberMinMedals(pending.memberMinMedals() - kMedalStep); break;
        case kActionSave: return saveAlliance();
    }
    updateDisplay();
}

// Takes the listener off first, so one opening of the dialog delivers one choice. An event of
// another type, or one without a pet, leaves the draft as it was.
void CreateAlliancePanel::updateMascotPicture(Event& event) {
    if (const Ref<HudElement> dialog = m_MascotDialog) {
        dialog->removeEventListener(BrowseMascotsDialog::kEventSelectedMascot, this,
                                    &CreateAlliancePanel::updateMascotPicture);
    }
    m_MascotDialog = nullptr;
    const auto* selection = dynamic_cast<const CustomEvent*>(&event);
    const Ref<Pet> pet = selection ? selection->pet : nullptr;
    if (!pet || isCleanedUp()) return;
    // A pet without a tag gives icon 0. The evolution stage and the skin are stored with it, since
    // all three are sent on saving.
    m_PendingAlliance->iconId = pet->tag ? pet->tag->id : 0;
    m_PendingAlliance->m_IconEvoId = pet->getEvolutionStage();
    m_PendingAlliance->m_IconSkinId = pet->getSkinId();
    updateDisplay();
}

// Reads both inputs afresh instead of relying on the change callbacks. A name that is empty after
// trimming ends the save without a message; a text that is too long is refused with one.
void CreateAlliancePanel::saveAlliance() {
    const HudText* name = input(kNameInput);
    const HudText* description = input(kDescriptionInput);
    if (!name || !description) return;
    const std::string nameText = name->getTrimmedText();
    if (nameText.empty()) return;
    const std::string descriptionText = description->getTrimmedText();
    const auto refuse = [](const char* key, int limit) {
        HudCreationManager::infoDialog(LocalizationManager::msg(kTitle), LocalizationManager::msg(key, {limit}));
    };
    // The limit itself is allowed. The length is not taken from size(), which counts bytes: in
    // UTF-8 "Zoë" has 4 bytes for 3 characters.
    if (unicode::length(nameText) > AllianceManager::kAllianceNameMaxLength)
        return refuse(kNameTooLong, AllianceManager::kAllianceNameMaxLength);
    if (unicode::length(descriptionText) > AllianceManager::kAllianceDescriptionMaxLength)
        return refuse(kDescriptionTooLong, AllianceManager::kAllianceDescriptionMaxLength);
    // Stored before the question is asked, because onAcceptStartAlliance gets only the answer and
    // takes the texts from the draft.
    m_PendingAlliance->name = nameText;
    m_PendingAlliance->description = descriptionText;
    const AllianceVO& pending = *m_PendingAlliance;
    // The id tells the two cases apart: setAlliance copies it from a real alliance, and a new
    // draft keeps kAllianceIdPending.
    if (pending.exists()) {
        if (const auto dialog = getParentByType<AllianceDialog>()) dialog->close();
        AllianceManager::editAlliance(nameText, descriptionText, pending.iconId, pending.m_IconEvoId,
                                      pending.m_IconSkinId, pending.isPrivate, pending.memberMinMedals());
        return;
    }
    // The cost is passed twice, as a number for msgForCount to choose the wording by and as
    // formatted text to put into it.
    HudCreationManager::confirmationDialogSimple(
        completion(this, &CreateAlliancePanel::onAcceptStartAlliance),
        {.title = LocalizationManager::msg(kStartTitle),
         // The price is written as every other price of the game is, with thousands separated.
         .info =
             LocalizationManager::msgForCount(kStartConfirmation, AllianceManager::allianceStartCostLunar(),
                                              {Utils::numberWithCommas(AllianceManager::allianceStartCostLunar())})});
}

// Any answer but yes leaves the form open with the draft intact, so the player can go on editing.
void CreateAlliancePanel::onAcceptStartAlliance(DialogResult result) {
    if (result != kReturnTypeTrue) return;
    const AllianceVO& pending = *m_PendingAlliance;
    AllianceManager::startAlliance(pending.name, pending.description, pending.iconId, pending.m_IconEvoId,
                                   pending.m_IconSkinId, pending.isPrivate, pending.memberMinMedals());
    if (const auto dialog = getParentByType<AllianceDialog>()) dialog->close();
}

// Children are looked up with findChild, so one that is missing is skipped. The mascot dialog may
// still be open at this point; without its listener, a later choice no longer reaches this panel.
void CreateAlliancePanel::cleanupInternal() {
    for (const char* button :
         {kBrowseButton, kOpenButton, kPrivateButton, kMoreMedalsButton, kFewerMedalsButton, kSaveButton})
        if (const auto found = findChild<ButtonElement>(button)) found->removeClickFunction();
    for (const char* name : {kNameInput, kDescriptionInput})
        if (HudText* text = input(name)) text->setOnChange(nullptr);
    if (const Ref<HudElement> dialog = m_MascotDialog) {
        dialog->removeEventListener(BrowseMascotsDialog::kEventSelectedMascot, this,
                                    &CreateAlliancePanel::updateMascotPicture);
    }
    removeVariable(kValueAlliance);
    AlliancePanel::cleanupInternal();
}

}  // namespace driftkin
