#pragma once

#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "managers/assets/ClipAssetManager.h"
#include "managers/battle/ElementManager.h"
#include "managers/beasts/MonsterManager.h"
#include "managers/beasts/MonsterRarityManager.h"
#include "platform/codec/Deflate.h"
#include "platform/core/RunLoop.h"
#include "platform/display/SymbolLibrary.h"
#include "platform/io/Files.h"
#include "support/game/ContentFolder.h"
#include "support/game/RulesTest.h"
#include "wire/AssetStash.h"

namespace driftkin::test {

/// A dialog over a clip that the test puts together, which publishes what the test gives it before its children
/// initialise, as the owners of the beast widgets do.
class TestOwner : public Dialog {
public:
    using Setup = std::function<void(TestOwner&)>;

    TestOwner(const Ref<display::MovieClip>& symbol, Setup setup)
        : Dialog(*symbol, kDialogFlagAlwaysInFront), m_Symbol(symbol), m_Setup(std::move(setup)) {}

    using HudElement::addVariable;
    using HudElement::removeVariable;

protected:
    void initVariablesInternal() override {
        if (m_Setup) m_Setup(*this);
        Dialog::initVariablesInternal();
    }
    // A test listens with functions, which the widgets cannot tell apart.
    void cleanupInternal() override {
        removeEventListeners();
        forEachChildElement([](HudElement& child) { child.removeEventListeners(); });
        Dialog::cleanupInternal();
    }

private:
    Ref<display::MovieClip> m_Symbol;
    Setup m_Setup;
};

/// The player's beasts of chosen elements and rarities, and owners that show them.
class BeastListTest : public RulesTest, public HudValueNames {
protected:
    /// The species of an element and a rarity order, 0 for common.
    static int speciesOf(const std::string& element, int rarityOrder) {
        for (const auto& tag : MonsterManager::tagsArray) {
            if (ElementManager::idToName(tag->elementId) == element &&
                MonsterRarityManager::getRarityOrder(tag->rarityId) == rarityOrder)
                return tag->id;
        }
        ADD_FAILURE() << "no " << element << " species of rarity " << rarityOrder;
        return MonsterManager::tagsArray.at(0)->id;
    }
    static Ref<Pet> beast(const std::string& element, int rarityOrder, int level = 1) {
        return addPet(level, speciesOf(element, rarityOrder));
    }

    /// Puts the beasts' portraits and whole bodies from the packed content where the picture loader finds them, as
    /// the game's loader would bring them.
    void preloadPictures(const std::vector<Ref<Pet>>& pets) {
        std::vector<std::string> paths;
        for (const auto& pet : pets) {
            paths.push_back(pet->getHudFilenamePortrait());
            paths.push_back(pet->getHudFilenameFullBody());
        }
        cachePackedPictures(paths);
    }

    /// Opens a dialog holding the symbols, each under the instance name given with it.
    Ref<TestOwner> openOwner(const std::vector<std::pair<std::string, std::string>>& symbols,
                             TestOwner::Setup setup = {}) {
        const auto root = make<display::MovieClip>();
        for (const auto& [symbol, name] : symbols) {
            const auto child = display::createSymbol(symbol);
            child->setName(name);
            root->addChild(child);
        }
        const auto owner = make<TestOwner>(root, std::move(setup));
        DialogManager::pushDialog(*owner);
        frames();
        return owner;
    }

    static int dialogCount() { return static_cast<int>(DialogManager::queuedDialogs().size()); }

    /// The stage point in the middle of a widget.
    static Point middleOf(const HudElement& widget) {
        const Rect bounds = widget.getDisplay()->getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
};

}  // namespace driftkin::test
