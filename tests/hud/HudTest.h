/*
 * Builds a small HUD screen by hand for tests: clips and text fields go under a root clip, which
 * is then put on the stage and wrapped in a root widget. That widget publishes the test's values
 * before the base class initializes its own variables. The fixture holds both the root and the
 * widget, so the reference that `open` returns is good until the next `open` or the end of the
 * test.
 */
#pragma once

#include "game/hud/HudManager.h"
#include "game/hud/HudVariableManager.h"
#include "support/game/ScreenTest.h"

namespace driftkin::test {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A clip that passes for an instance of a library symbol.
class Symbol : public display::MovieClip {
public:
    explicit Symbol(std::string linkage) : m_Linkage(std::move(linkage)) {}
    const std::string& linkageName() const override { return m_Linkage; }

private:
    std::string m_Linkage;
};

/// Filled, unless the rectangle is empty.
inline Ref<Symbol> addSymbol(display::DisplayObjectContainer& parent, const std::string& linkage,
                             const std::string& name = "", Rect rect = {}) {
    const auto symbol = make<Symbol>(linkage);
    if (!name.empty()) symbol->setName(name);
    // The position counts even where nothing is drawn: {100, 100, 0, 0} moves the clip to (100,
    // 100) and leaves it blank.
    symbol->setPosition(rect.x, rect.y);
    if (!rect.isEmpty()) {
        symbol->graphics().beginFill(0xFFFFFF);
        symbol->graphics().drawRect(0, 0, rect.width, rect.height);
    }
    parent.addChild(symbol);
    return symbol;
}

inline Ref<display::TextField> addField(display::DisplayObjectContainer& parent, const std::string& name) {
    const auto field = make<display::TextField>();
    field->setName(name);
    field->setWidth(400);
    parent.addChild(field);
    return field;
}

/// A root widget that publishes the given values.
class Screen : public HudElement {
public:
    Screen(display::DisplayObject& display, ValueMap values) : HudElement(display), m_Values(std::move(values)) {}

protected:
    void initVariablesInternal() override {
        for (const auto& [name, value] : m_Values) addVariable(value, name);
        HudElement::initVariablesInternal();
    }

private:
    ValueMap m_Values;
};

/// Tests fill `root` with symbols and then `open` it.
struct HudTest : ScreenTest {
    HudElement& open(ValueMap values = {}) {
        stage->addChild(root);
        screen = make<Screen>(*root, std::move(values));
        // The frames run before the caller looks up a child widget.
        frames();
        return *screen;
    }

    Ref<Symbol> root = make<Symbol>("");
    Ref<HudElement> screen;
};

}  // namespace driftkin::test
