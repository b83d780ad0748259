/*
 * Reads the bars and figures off the main HUD of the running game, and checks that a dialog leaves
 * the bars uncovered. Each function goes through `Game::getInstance()->m_MainHud`, so the game and
 * its HUD must exist before the call. Figures are gathered by walking the HUD's text fields and
 * looking up their names. The redrawn variant changes the real widgets before reading them, so a
 * test that compares the two must take the plain figures first.
 */
#include "support/game/TopBars.h"

#include <gtest/gtest.h>

#include "game/Globals.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/main/MainHud.h"
#include "game/screen/Game.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "support/game/TextChecks.h"

namespace driftkin::test {

void expectTheBarsAlongTheTopInView(const Dialog& dialog) {
    const auto shown = dialog.getDisplayAsContainer();
    ASSERT_TRUE(shown);
    ASSERT_GE(shown->numChildren(), 2);
    // Starts at child 1, because the backdrop in child 0 would overlap the bars wherever the
    // window stood.
    Rect window = shown->getChildAt(1)->getBounds(&*Globals::nativeStage);
    for (int index = 2; index < shown->numChildren(); ++index)
        window = window.united(shown->getChildAt(index)->getBounds(&*Globals::nativeStage));
    const Ref<MainHud> hud = Game::getInstance()->m_MainHud;
    int bars = 0;
    for (const char* name : {"coinbar", "dustBar", "gembar", "fuelbar", "xpBar"}) {
        const auto bar = hud->getDisplayAsContainer()->getChildByName(name);
        if (!bar || !bar->visible()) continue;
        ++bars;
        const Rect box = bar->getBounds(&*Globals::nativeStage);
        EXPECT_FALSE(window.intersects(box))
            << "the window at " << window.x << "," << window.y << " " << window.width << "x" << window.height
            << " covers " << name << " at " << box.x << "," << box.y << " " << box.width << "x" << box.height;
    }
    // Missing and hidden bars were skipped above, so without this count the loop could pass having
    // compared nothing.
    EXPECT_GE(bars, 3);
}

std::string experienceBarText() {
    const auto bar = Game::getInstance()->m_MainHud->getDisplayAsContainer()->getChildByName("xpBar");
    std::string read;
    if (bar) {
        visitTexts(*bar, [&read](const display::TextField& field) {
            if (field.name() == "experienceRemaining") read = field.text();
        });
    }
    // Stays empty when the bar or its field is not found.
    return read;
}

std::map<std::string, std::string> mainHudFigures() {
    static const std::map<std::string, std::string> kShownBy = {
        {"player$currency", "lunar"},   {"player$getCurrency2", "stargems"},
        {"player$getDust", "dust"},     {"fuelAmount", "fuel"},
        {"player$getLevel", "level"},   {"experienceRemaining", "experience"},
        {"player$getMedals", "medals"}, {"notificationAmount", "missions badge"}};
    std::map<std::string, std::string> figures;
    const auto hud = Game::getInstance()->m_MainHud->getDisplayAsContainer();
    visitTexts(*hud, [&figures](const display::TextField& field) {
        const auto found = kShownBy.find(field.name());
        // A figure whose field is not visited gets no entry, rather than an empty one.
        if (found != kShownBy.end()) figures[found->second] = field.text();
    });
    const auto badge = hud->getChildByName("player$getCompleteAchievementsCount");
    // Set on every call, so a missing badge reads "no" just as a hidden one does.
    figures["missions badge shown"] = badge && shown(*badge) ? "yes" : "no";
    return figures;
}

namespace {

// Draws the parent before its children, down the whole tree of elements.
void redrawAll(HudElement& element) {
    element.frameUpdateDisplay();
    element.forEachChildElement([](HudElement& child) { redrawAll(child); });
}

}  // namespace

std::map<std::string, std::string> mainHudFiguresRedrawn() {
    redrawAll(*Game::getInstance()->m_MainHud);
    return mainHudFigures();
}

}  // namespace driftkin::test
