#pragma once

#include <gmock/gmock.h>

#include "game/hud/HudCreationManager.h"
#include "game/hud/common/HudText.h"
#include "game/hud/dialog/Dialog.h"
#include "managers/DialogManager.h"
#include "platform/display/Stage.h"

namespace driftkin::test {

/// Installs the packed symbols, tables and texts, as the game holds them once it has started.
void loadPackedContent();
/// Makes an empty stage of that size with the interface layers, and gives the layer that dialogs open on.
Ref<display::DisplayObjectContainer> useDialogStage(int width, int height);
/// From now on notes in `problems` every reported error, missing text and unresolved binding.
void collectProblems(const std::shared_ptr<std::vector<std::string>>& problems);

/// A stage with the interface layers and the packed symbols, texts and tables, but no game.
///
/// A reported error, a missing text or an unresolved binding fails the test, unless the test takes it first.
class ScreenTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts again with an empty stage of another size.
    void useStage(int width, int height);
    /// Each frame takes 33 ms, redraws the widgets and destroys what nothing holds.
    void frames(int count = 1);
    /// Waits until buttons take a press again, taps, and runs a frame.
    void tap(Point point);
    /// Taps the middle of a descendant, found by instance name or symbol name.
    void tap(HudElement& screen, const std::string& nameOrSymbol);
    /// Presses at the first point, moves through the others, and does not release.
    void drag(std::initializer_list<Point> path);
    void release();

    /// What a descendant text field shows after the pending redraws.
    std::string textOf(HudElement& screen, const std::string& name);
    /// Whether a descendant widget, or without one a plain part, of that instance or symbol name is visible.
    static bool shown(HudElement& screen, const std::string& name);
    /// Whether a descendant button of that name takes a tap.
    static bool enabled(HudElement& screen, const std::string& name);
    std::vector<std::string> takeProblems();
    /// The newest queued dialog of that class that has not closed.
    template <class T>
    static Ref<T> queued() {
        Ref<T> found;
        for (const auto& dialog : DialogManager::queuedDialogs()) {
            if (const auto typed = refCast<T>(dialog); typed && !typed->isClosed()) found = typed;
        }
        return found;
    }
    /// Writes NAME.png into the folder named by DRIFTKIN_PICTURES, if that is set.
    void savePicture(const std::string& name);

    /// Puts a picture where the picture loader finds it, as the game's loader would bring it; it goes again when the
    /// test ends.
    void cachePicture(const std::string& path, const Bytes& picture);
    /// The same for the files of the packed content under these paths; a path that the content lacks is left out.
    void cachePackedPictures(const std::vector<std::string>& paths);
    /// Runs frames, and the picture loader with them, so that the pictures asked for arrive.
    void loadPictures();

    Ref<display::Stage> stage;
    Ref<display::DisplayObjectContainer> dialogLayer;

private:
    std::vector<std::string> m_CachedPictures;
    std::shared_ptr<std::vector<std::string>> m_Problems = std::make_shared<std::vector<std::string>>();
};

}  // namespace driftkin::test
