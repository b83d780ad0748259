/*
 * Keeps two stacks of cursor numbers and shows the art for the top of one of them, while system
 * cursors go by name straight to the application. Changes to a stack end in `switchCursor`, which
 * swaps the art on the screen; pointer moves then carry that art and the container of attached
 * objects along. All of this shares one `s_State`, and the custom part does nothing until
 * `activateForTesting` has set `inited`.
 */
#include "managers/CursorManager.h"

#include "platform/desktop/Application.h"
#include "platform/scene/Container.h"

namespace driftkin {
namespace {

// `permCursors` starts with the default and gets it back whenever a drop empties the stack, so
// there is something to fall back on while `tempCursors` is empty. `cursors` is indexed by cursor
// number.
struct CursorState {
    bool inited = false;
    Ref<scene::Container> cursorContainer;
    Ref<scene::Container> specialCursorContainer;
    Ref<scene::DisplayObject> activeCursor;
    std::vector<Ref<scene::DisplayObject>> cursors;
    std::vector<int> permCursors{CursorManager::CUSTOM_DEFAULT};
    std::vector<int> tempCursors;
};

CursorState s_State;

// Searches from the top. The `base()` of a reverse iterator lies one element further up, hence the
// `std::next`: for 3 in {0, 3, 7}, `found.base()` is at 7 and `std::next(found).base()` at 3.
void removeLast(std::vector<int>& stack, int cursorIndex) {
    const auto found = std::find(stack.rbegin(), stack.rend(), cursorIndex);
    if (found != stack.rend()) stack.erase(std::next(found).base());
}

// Null for a number that has no art, which leaves no custom cursor on the screen.
Ref<scene::DisplayObject> cursorArt(int cursorIndex) {
    if (cursorIndex < 0 || cursorIndex >= static_cast<int>(s_State.cursors.size())) return nullptr;
    return s_State.cursors[cursorIndex];
}

/// The top of the temporary stack wins over the top of the permanent one, and takes the old cursor's place.
void switchCursor() {
    // Read before the old art is let go, so that the new one appears in its place without waiting
    // for the next pointer move.
    Point position;
    if (s_State.activeCursor) {
        position = {s_State.activeCursor->x(), s_State.activeCursor->y()};
        if (s_State.cursorContainer) s_State.cursorContainer->removeChild(s_State.activeCursor);
    }
    const std::vector<int>& stack = s_State.tempCursors.empty() ? s_State.permCursors : s_State.tempCursors;
    s_State.activeCursor = stack.empty() ? nullptr : cursorArt(stack.back());
    if (!s_State.activeCursor) return;
    s_State.activeCursor->setX(position.x);
    s_State.activeCursor->setY(position.y);
    if (s_State.cursorContainer) s_State.cursorContainer->addChild(s_State.activeCursor);
}

void push(std::vector<int>& stack, int cursorIndex) {
    // The default is not pushed: it is the floor of the permanent stack, reached by dropping what
    // lies above it.
    if (!s_State.inited || cursorIndex == CursorManager::CUSTOM_DEFAULT) return;
    // A number that is already there moves to the top: pushing 3 onto {0, 3, 7} gives {0, 7, 3}.
    removeLast(stack, cursorIndex);
    stack.push_back(cursorIndex);
    switchCursor();
}

void drop(std::vector<int>& stack, int cursorIndex) {
    if (cursorIndex >= 0) {
        removeLast(stack, cursorIndex);
    } else if (!stack.empty()) {
        stack.pop_back();
    }
}

}  // namespace

void CursorManager::init(const Ref<scene::Container>&, const Ref<scene::Container>&) {}

bool CursorManager::inited() {
    return s_State.inited;
}

void CursorManager::useCursor(const std::string& cursorType) {
    Application::current().setCursor(cursorType);
}

void CursorManager::resetCursor() {
    useCursor(SYSTEM_AUTO);
}

void CursorManager::setPerm(int cursorIndex) {
    push(s_State.permCursors, cursorIndex);
}

void CursorManager::setTemp(int cursorIndex) {
    push(s_State.tempCursors, cursorIndex);
}

void CursorManager::dropPerm(int cursorIndex) {
    if (!s_State.inited || cursorIndex == CUSTOM_DEFAULT) return;
    drop(s_State.permCursors, cursorIndex);
    // Dropping the top of {0} empties the stack, so the default goes back in. The temporary stack
    // may stay empty.
    if (s_State.permCursors.empty()) s_State.permCursors.push_back(CUSTOM_DEFAULT);
    switchCursor();
}

void CursorManager::dropTemp(int cursorIndex) {
    if (!s_State.inited || cursorIndex == CUSTOM_DEFAULT) return;
    drop(s_State.tempCursors, cursorIndex);
    switchCursor();
}

void CursorManager::wipePerm() {
    if (!s_State.inited) return;
    s_State.permCursors = {CUSTOM_DEFAULT};
    switchCursor();
}

void CursorManager::wipeTemp() {
    if (!s_State.inited) return;
    s_State.tempCursors.clear();
    switchCursor();
}

void CursorManager::wipeAll() {
    wipeTemp();
    wipePerm();
}

void CursorManager::attachObject(const Ref<scene::DisplayObject>& object, bool below) {
    if (!s_State.inited || !object || !s_State.specialCursorContainer) return;
    if (below) {
        s_State.specialCursorContainer->addChildAt(object, 0);
    } else {
        s_State.specialCursorContainer->addChild(object);
    }
}

void CursorManager::detachObject(const Ref<scene::DisplayObject>& object) {
    if (!s_State.inited || !object || !s_State.specialCursorContainer) return;
    if (s_State.specialCursorContainer->contains(object)) s_State.specialCursorContainer->removeChild(object);
}

void CursorManager::detachAll() {
    if (!s_State.inited || !s_State.specialCursorContainer) return;
    // The count falls with each removal, so it is read anew for every pass.
    while (s_State.specialCursorContainer->numChildren() > 0) {
        detachObject(s_State.specialCursorContainer->getChildAt(s_State.specialCursorContainer->numChildren() - 1));
    }
}

void CursorManager::onPointerMove(Point stagePosition) {
    if (!s_State.inited || !s_State.activeCursor) return;
    const Point at = stagePosition + Point{MOUSE_CURSOR_DISTANCE, MOUSE_CURSOR_DISTANCE};
    // Undoes the hiding done by `onPointerLeave`.
    s_State.activeCursor->setVisible(true);
    s_State.activeCursor->setX(at.x);
    s_State.activeCursor->setY(at.y);
    if (s_State.specialCursorContainer) {
        // Only the container moves, so the positions of attached objects are offsets from the
        // pointer.
        s_State.specialCursorContainer->setX(at.x);
        s_State.specialCursorContainer->setY(at.y);
    }
}

void CursorManager::onPointerLeave() {
    if (s_State.inited && s_State.activeCursor) s_State.activeCursor->setVisible(false);
}

void CursorManager::activateForTesting(const Ref<scene::Container>& container,
                                       const Ref<scene::Container>& specialContainer,
                                       const std::vector<Ref<scene::DisplayObject>>& cursors) {
    s_State.inited = true;
    s_State.cursorContainer = container;
    s_State.specialCursorContainer = specialContainer;
    s_State.cursors = cursors;
    // Comes last, since it needs the art and the container; with untouched stacks it picks entry
    // 0.
    switchCursor();
}

Ref<scene::DisplayObject> CursorManager::activeCursor() {
    return s_State.activeCursor;
}

std::vector<int> CursorManager::permCursors() {
    return s_State.permCursors;
}

std::vector<int> CursorManager::tempCursors() {
    return s_State.tempCursors;
}

}  // namespace driftkin
