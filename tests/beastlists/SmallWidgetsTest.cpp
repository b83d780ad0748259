// The small beast widgets, the status icon and the profile icon inside owners of their own.

#include "beastlists/BeastListTest.h"
#include "engine/util/Utils.h"
#include "game/hud/beasts/InboxPetIcon.h"
#include "game/hud/beasts/PetBadges.h"
#include "game/hud/beasts/PetListVerticalCenterSelect.h"
#include "game/hud/beasts/PetSelectorInfo.h"
#include "game/hud/beasts/PetStatusIcon.h"
#include "game/hud/beasts/PetTapButtons.h"
#include "game/hud/beasts/UpgradeStar.h"
#include "managers/battle/CombatManager.h"
#include "managers/beasts/MonsterModShape.h"

namespace driftkin::test {
namespace {

using SmallWidgets = BeastListTest;

// The widgets under test show their state by the frame label of their clip, so the label tells
// which picture is up.
std::string labelOf(const HudElement& widget) {
    return widget.clip().currentLabel();
}

TEST_F(SmallWidgets, TheEchelonBadgeFollowsTheBeastAtEveryRedraw) {
    // The beast is bound once and changed later. The badge has to read the echelon anew at each
    // redraw instead of keeping the value from its opening.
    const auto pet = beast("flame", 0);
    const auto owner = openOwner({{PetEchelonElement::kSymbol, "echelon"}},
                                 [&](TestOwner& self) { self.addVariable(pet, kValuePet); });
    auto& badge = owner->child("echelon");
    EXPECT_FALSE(badge.getDisplay()->visible()) << "echelon 0";
    pet->setEchelon(2);
    // Changing the beast is followed by an explicit redraw of the owner, which must reach the
    // badge inside it.
    owner->updateDisplay();
    frames();
    EXPECT_TRUE(badge.getDisplay()->visible());
    EXPECT_EQ(labelOf(badge), "level2");
    owner->close();
}

TEST_F(SmallWidgets, BorderAndBackgroundFollowTheBeastBeforeTheSpeciesUnlessOverridden) {
    const auto pet = beast("flora", 3);
    // Beast and species differ in both element and rarity, flora and elite against snow and
    // uncommon, so each label shows which of the two it came from.
    const auto species = MonsterManager::getTagByID(speciesOf("snow", 1));
    // One set of bound values and the labels they must lead to. A null beast or species stands for
    // a binding without a value.
    struct Case {
        Ref<Pet> pet;
        Ref<MonsterTag> species;
        bool overridden;
        std::string border, background;
    };
    // In turn: the beast wins over the species, the species fills in for a missing beast, the
    // override blanks both widgets although a beast is bound, and nothing bound also gives "none".
    for (const Case& c :
         {Case{pet, species, false, "elite", "flora"}, Case{nullptr, species, false, "uncommon", "snow"},
          Case{pet, species, true, "none", "none"}, Case{nullptr, nullptr, false, "none", "none"}}) {
        const auto owner = openOwner({{PetRarityBorder::kSymbol, "border"}, {PetElementBG::kSymbol, "background"}},
                                     [&](TestOwner& self) {
                                         self.addVariable(c.pet, kValuePet);
                                         self.addVariable(c.species, kValueMonsterTag);
                                         self.addVariable(c.overridden, kValueOverride);
                                     });
        EXPECT_EQ(labelOf(owner->child("border")), c.border);
        EXPECT_EQ(labelOf(owner->child("background")), c.background);
        owner->close();
    }
}

TEST_F(SmallWidgets, TheElementIconFallsBackToTheSpeciesThenTheElementId) {
    const auto pet = beast("terra", 0);
    const auto species = MonsterManager::getTagByID(speciesOf("aquatic", 0));
    // The element is a `Value` because it is bound as it stands, as the last source the icon turns
    // to.
    struct Case {
        Ref<Pet> pet;
        Ref<MonsterTag> species;
        Value element;
        std::string label;
    };
    // Each case drops the source that won before it: beast, species, then the bare element id. The
    // id -1 names no element and ends at "mystery".
    for (const Case& c :
         {Case{pet, species, 0, "terra"}, Case{nullptr, species, 0, "aquatic"},
          Case{nullptr, nullptr, ElementManager::nameToId("snow"), "snow"}, Case{nullptr, nullptr, -1, "mystery"}}) {
        const auto owner = openOwner({{ElementIcon::kSymbol, "element"}}, [&](TestOwner& self) {
            self.addVariable(c.pet, kValuePet);
            self.addVariable(c.species, kValueMonsterTag);
            self.addVariable(c.element, kValueMonsterElement);
        });
        EXPECT_EQ(labelOf(owner->child("element")), c.label);
        owner->close();
    }
}

TEST_F(SmallWidgets, TheAttackShapeComesFromTheIndexThenTheBeast) {
    const auto pet = beast("flame", 0);
    // May be null when the skills give no shape; the last case then expects "none".
    const auto shape = pet->getAttackShapeFromSkills();
    struct Case {
        int index;
        bool overridden;
        std::string label;
    };
    // With the override set the index alone decides: 3 gives "s3", and 0 gives "none" although a
    // beast is bound. Without it the shape comes from the beast's skills.
    for (const Case& c : {Case{3, true, "s3"}, Case{0, true, "none"},
                          Case{0, false, shape ? "s" + std::to_string(shape->m_Id) : "none"}}) {
        const auto owner = openOwner({{AttackShapeIcon::kSymbol, "shape"}}, [&](TestOwner& self) {
            self.addVariable(pet, kValuePet);
            self.addVariable(c.index, kValueIndex);
            self.addVariable(c.overridden, kValueOverride);
        });
        EXPECT_EQ(labelOf(owner->child("shape")), c.label) << c.index;
        owner->close();
    }
}

TEST_F(SmallWidgets, AnInboxBeastShowsThePowerOfItsSpeciesAtItsLevel) {
    const auto species = MonsterManager::getTagByID(speciesOf("flame", 2));
    // Works out the expected power from the species alone, since an inbox record holds no beast.
    // The stats are truncated before they go in, so that fractions don't shift the result, and
    // stat 2 is passed ahead of stat 1.
    const auto powerAt = [&](int level) {
        const double health = CombatManager::calculateHealth(MonsterRarityManager::getRarityOrder(species->rarityId));
        return CombatManager::userFriendlyPower(std::trunc(species->getStatFromLevel(0, level)),
                                                std::trunc(species->getStatFromLevel(2, level)),
                                                std::trunc(species->getStatFromLevel(1, level)), health);
    };
    // What a gift record holds and the two texts it must produce.
    struct Case {
        ValueMap record;
        std::string power, level;
    };
    // A record without a level counts as level 1. The tag id -5 belongs to no species and must
    // leave both texts empty, even though a level is given.
    for (const Case& c : {Case{{{"tagId", species->id}, {"level", 12}}, Utils::numberWithCommas(powerAt(12)), "12"},
                          Case{{{"tagId", species->id}}, Utils::numberWithCommas(powerAt(1)), "1"},
                          Case{{{"tagId", -5}, {"level", 3}}, "", ""}}) {
        const auto owner = openOwner({{InboxPetIcon::kSymbol, "gift"}},
                                     [&](TestOwner& self) { self.addVariable(c.record, kValueObject); });
        auto& icon = owner->child("gift");
        EXPECT_EQ(textOf(icon, InboxPetIcon::kPowerText), c.power);
        EXPECT_EQ(textOf(icon, InboxPetIcon::kLevelText), c.level);
        // The icon looks up the species from the record's id and offers it as a variable of its
        // own; for an unknown id that variable is null.
        EXPECT_EQ(icon.getObject<MonsterTag>(kValueMonsterTag), c.power.empty() ? nullptr : species);
        owner->close();
    }
}

TEST_F(SmallWidgets, TheStarPlaysOnePartAndHidesAgain) {
    const auto owner = openOwner({{UpgradeStar::kSymbol, "star"}});
    auto& star = owner->child<UpgradeStar>("star");
    EXPECT_FALSE(star.getDisplay()->visible());
    // Version 0 has no part of its own and plays part 4, the same as version 4. The second round
    // also shows that the star can play again after it has hidden itself.
    for (const int version : {4, 0}) {
        star.showStarAnimation(version);
        EXPECT_TRUE(star.getDisplay()->visible());
        EXPECT_EQ(star.clip().currentLabel(), "part4") << version;
        // Enough frames for the part to run out; the star must then hide and stop without being
        // told.
        frames(20);
        EXPECT_FALSE(star.getDisplay()->visible()) << "after the part has ended";
        EXPECT_FALSE(star.isPlaying());
    }
    // A version with its own part is played as asked: 2 gives "part2".
    star.showStarAnimation(2);
    EXPECT_EQ(star.clip().currentLabel(), "part2");
    owner->close();
}

TEST_F(SmallWidgets, TheStatusIconShowsOneMarkByPriorityAndItsOverride) {
    const auto pet = beast("flame", 0);
    // The beast is breeding and in the party at once, so the icon has two marks to choose from.
    pet->setInBreeding(true);
    player().setPartySlot(0, pet->getIndex());
    // Opens one widget with the beast bound, finds the status icon in it, and returns the status
    // shown. The overrider is bound only when one is given, so its absence is tested too.
    const auto statusOf = [&](const std::string& symbols, std::optional<int> overrider) {
        const bool inEntry = symbols == PetListVerticalCenterSelect::kSymbol;
        const auto owner = openOwner({{symbols, "holder"}}, [&](TestOwner& self) {
            // A list entry takes its beasts from a list, which is bound to the holder itself and
            // not to the whole owner.
            if (inEntry) self.addVariable(std::vector<Ref<Pet>>{pet}, kValuePetList, "holder");
            self.addVariable(pet, kValuePet);
            if (overrider) self.addVariable(*overrider, kValuePetStatusOverrider);
        });
        Ref<PetStatusIcon> icon;
        // A `std::function`, because the search calls itself for the children: the icon may be the
        // holder or lie deeper inside a list entry.
        const std::function<void(HudElement&)> find = [&](HudElement& widget) {
            if (const auto found = refCast<PetStatusIcon>(Ref<HudElement>(&widget))) icon = found;
            widget.forEachChildElement(find);
        };
        find(*owner);
        // 99 reports that no icon was found. The status is read before the owner closes.
        const std::uint32_t shown = icon ? icon->shownStatus() : 99;
        owner->close();
        return shown;
    };
    using Icon = PetStatusIcon;
    // The status is a set of bits, so the party mark comes back together with the breeding bit.
    EXPECT_EQ(statusOf(PetListVerticalCenterSelect::kSymbol, {}), Icon::kPetStatusInParty | Icon::kPetStatusBreeding)
        << "the ship mark wins inside a list entry";
    EXPECT_EQ(statusOf(Icon::kSymbol, {}), Icon::kPetStatusBreeding) << "outside an entry the party is not marked";
    // The overrider takes marks away by bits. 1 removes breeding, the one mark that counts outside
    // an entry, so nothing is left.
    EXPECT_EQ(statusOf(Icon::kSymbol, 1), Icon::kPetStatusNone);
    // 15 covers both bits, 1 and 2, and leaves nothing even inside an entry.
    EXPECT_EQ(statusOf(PetListVerticalCenterSelect::kSymbol, 15), Icon::kPetStatusNone);
    // 2 removes the party mark, and breeding, which it had outranked, shows in its place.
    EXPECT_EQ(statusOf(PetListVerticalCenterSelect::kSymbol, 2), Icon::kPetStatusBreeding);
}

TEST_F(SmallWidgets, TheTapWidgetsOpenTheirCardUnlessOverridden) {
    const auto pet = beast("flora", 0);
    for (const bool overridden : {false, true}) {
        for (const char* symbol : {MascotSelector::kSymbol, GiftPetIcon::kSymbol}) {
            const auto owner = openOwner({{symbol, "button"}}, [&](TestOwner& self) {
                self.addVariable(pet, kValuePet);
                self.addVariable(overridden, kValuePetInfoOverrider);
            });
            // Counted after the owner has opened, so the difference comes from the tap alone: one
            // more dialog for the card, or none when overridden.
            const int before = dialogCount();
            tap(*owner, "button");
            EXPECT_EQ(dialogCount(), before + (overridden ? 0 : 1)) << symbol << (overridden ? " overridden" : "");
            // Closes the card too where one was opened, so that each round starts without the
            // dialogs of the last.
            DialogManager::closeAll();
        }
    }
}

}  // namespace
}  // namespace driftkin::test
