#include "support/game/FirstTutorial.h"

#include "engine/display/NativeDisplay.h"
#include "engine/objects/Pet.h"
#include "engine/tags/MonsterTag.h"
#include "game/Globals.h"
#include "game/battle/Battle.h"
#include "game/battle/entities/BattleEntity.h"
#include "game/battle/tutorial/BattleTutorial.h"
#include "game/battle/tutorial/BattleTutorialThree.h"
#include "game/battle/view/BattleView.h"
#include "game/hud/FingerReach.h"
#include "game/hud/buttons/ButtonElement.h"
#include "game/hud/dialog/Dialog.h"
#include "game/hud/dialog/InfoDialog.h"
#include "game/hud/dialog/beasts/SelectFirstPetButton.h"
#include "game/hud/dialog/beasts/SelectFirstPetDialog.h"
#include "game/hud/dialog/campaign/PvePreBattleDialog.h"
#include "game/hud/main/MainHud.h"
#include "game/player/Player.h"
#include "game/screen/Game.h"
#include "game/tutorials/TutorialArrowText.h"
#include "managers/DialogManager.h"
#include "managers/campaign/CampaignBattleTag.h"
#include "managers/tutorial/TutorialManager.h"
#include "platform/codec/Image.h"
#include "platform/core/Numbers.h"
#include "platform/desktop/Application.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/scene/Image.h"
#include "platform/scene/Stage.h"
#include "support/game/Journey.h"
#include "support/game/JourneyScreen.h"
#include "support/game/TextChecks.h"

namespace driftkin::test {

std::vector<Ref<display::DisplayObject>> tutorialArrowsShown() {
    std::vector<Ref<display::DisplayObject>> arrows;
    const auto layer = NativeDisplay::getInstance()->resolveClip(NativeDisplay::LAYER_TUTORIAL);
    for (int index = 0; layer && index < layer->numChildren(); ++index) {
        const Ref<display::DisplayObject> arrow = layer->getChildAt(index);
        if (arrow->stage() && shown(*arrow)) arrows.push_back(arrow);
    }
    return arrows;
}

bool drawsOver(const display::DisplayObject& arrow, const Rect& area) {
    constexpr double kStep = 2;
    for (double y = area.y + kStep / 2; y < area.bottom(); y += kStep) {
        for (double x = area.x + kStep / 2; x < area.right(); x += kStep) {
            if (arrow.hitTestPoint(x, y, true)) return true;
        }
    }
    return false;
}

namespace {

/// The buttons that go on, in the order that a player would try them; closing the dialog comes last.
constexpr std::array kGoOnButtons = {"DoneButtonMC", "ConfirmButtonMC", "OkButtonMC", "CollectButtonMC",
                                     "CancelButtonMC"};
/// Taps and drags before the tutorial counts as going round in circles.
constexpr std::size_t kMaxSteps = 1000;
/// Quarter seconds that the player looks for the arrow before trying a dialog's own buttons.
constexpr int kArrowLooks = 12;
/// Virtual time that the player may spend waiting for something to tap before the tutorial counts as stuck.
constexpr std::int64_t kMaxWaitMillis = 3 * 60 * 1000;
/// The frame round a button's edge, in design pixels.
constexpr double kButtonRim = 12;
/// Virtual time that something may pass over the arrow's target before it counts as covered.
constexpr std::int64_t kLongestCover = 3000;

/// A text box that the tutorial shows must stand on the screen, where the player can read it.
void expectTheTextBoxOnTheScreen() {
    const auto layer = NativeDisplay::getInstance()->resolveClip(NativeDisplay::LAYER_TUTORIAL);
    if (!layer) return;
    for (int index = 0; index < layer->numChildren(); ++index) {
        const auto text = refCast<TutorialArrowText>(layer->getChildAt(index));
        if (!text || !text->visible() || !text->stage()) continue;
        const Rect box = text->boxBounds(Globals::nativeStage);
        const Rect screen{0, 0, double(Globals::nativeStage->stageWidth()),
                          double(Globals::nativeStage->stageHeight())};
        EXPECT_TRUE(screen.containsRect(box)) << "the text box at (" << box.x << ", " << box.y << ", " << box.width
                                              << " x " << box.height << ") leaves the screen";
        // Nor may it hide what the arrow points at.
        if (const auto target = TutorialManager::arrowTargetBox()) {
            const Rect shown = text->boxBounds(Globals::nativeOverlay);
            EXPECT_FALSE(shown.intersects(*target))
                << "the text box at (" << shown.x << ", " << shown.y << ") covers the arrow's target at (" << target->x
                << ", " << target->y << ")";
        }
    }
}

/// The pictures taken of arrows that left the screen.
int s_ArrowsOffTheScreen = 0;

/// The arrow stands on the screen whole: one that runs off an edge points from nowhere, and the player may miss it.
void expectTheArrowOnTheScreen() {
    const Rect screen{0, 0, double(Globals::nativeStage->stageWidth()), double(Globals::nativeStage->stageHeight())};
    for (const Ref<display::DisplayObject>& arrow : tutorialArrowsShown()) {
        if (refCast<TutorialArrowText>(arrow)) continue;  // the text box has its own check
        const Rect drawn = arrow->getBounds(Globals::nativeStage);
        // It is parked out of sight until the next frame places it.
        if (!drawn.intersects(screen) || screen.containsRect(drawn)) continue;
        const Ref<Dialog> dialog = DialogManager::getActive();
        ADD_FAILURE() << "the arrow at (" << drawn.x << ", " << drawn.y << ", " << drawn.width << " x " << drawn.height
                      << ") on " << (dialog ? dialog->className() : std::string("the screen"))
                      << " leaves the screen of " << screen.width << " x " << screen.height;
        Journey::savePicture(fmt::format("tutorial-arrow-off-the-screen-{}", ++s_ArrowsOffTheScreen));
    }
}

/// So must the text box of a battle's lesson.
void expectTheLessonsTextOnTheScreen(const BattleTutorial& lesson) {
    const Ref<scene::Image>& text = lesson.tutorialText();
    if (!text || !text->stage() || !Globals::stage) return;
    const Rect box = text->getBounds(Globals::stage.get());
    const Rect screen{0, 0, double(Globals::stage->stageWidth()), double(Globals::stage->stageHeight())};
    EXPECT_TRUE(screen.containsRect(box)) << "the lesson's text box at (" << box.x << ", " << box.y << ", " << box.width
                                          << " x " << box.height << ") leaves the screen";
}

/// What the arrow covers, with the arrow standing so once, is told once.
std::set<std::string> s_Covered;

/// Whether that part of the screen belongs to what the arrow points at, or holds it: the tip reaches into a button,
/// whose words may lie under it.
bool partOfTheTarget(const display::DisplayObject& part, const Ref<display::DisplayObject>& target) {
    if (!target) return false;
    if (&part == target.get()) return true;
    const auto holder = refCast<display::DisplayObjectContainer>(target);
    if (holder && holder->contains(part)) return true;
    const auto* around = dynamic_cast<const display::DisplayObjectContainer*>(&part);
    return around && around->contains(*target);
}

void reportCover(const std::string& seen, const Rect& covered) {
    if (!s_Covered.insert(seen).second) return;
    const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
    const auto targetBox = TutorialManager::arrowTargetBox();
    Journey::savePicture(fmt::format("tutorial-arrow-over-{}", s_Covered.size()));
    ADD_FAILURE() << seen << " that points at " << (target ? target->name() : std::string("a building"))
                  << (targetBox ? fmt::format(" at ({:.0f}, {:.0f} {:.0f}x{:.0f})", targetBox->x, targetBox->y,
                                              targetBox->width, targetBox->height)
                                : "")
                  << "; covered at (" << covered.x << ", " << covered.y << " " << covered.width << "x" << covered.height
                  << ") in tutorial " << TutorialManager::currentTutorialId();
}

/// The buttons shown on the screens in front, whether or not they take a press now: a greyed button's words and
/// picture say what it will do.
std::vector<Ref<ButtonElement>> buttonsInFront() {
    std::vector<Ref<ButtonElement>> found;
    std::vector<Ref<HudElement>> pending = journey::frontScreens();
    while (!pending.empty()) {
        const Ref<HudElement> element = pending.back();
        pending.pop_back();
        if (!shown(*element->getDisplay())) continue;
        if (const auto button = refCast<ButtonElement>(element)) found.push_back(button);
        pending.insert(pending.end(), element->childElements().begin(), element->childElements().end());
    }
    return found;
}

/// Where a button shows its picture and words: inside the frame round its edge, over whose corner an arrow may pass
/// on its way to the button beside it.
Rect faceOf(const display::DisplayObject& button) {
    const Rect bounds = button.getBounds(nullptr);
    const double rim = kButtonRim * Globals::s_GlobalScale;
    if (bounds.width <= 2 * rim || bounds.height <= 2 * rim) return {};
    return {bounds.x + rim, bounds.y + rim, bounds.width - 2 * rim, bounds.height - 2 * rim};
}

/// Where an arrow draws on the stage: the pixels that change when it is hidden. Its hit area is the whole rectangle
/// of each picture that it is made of, which reaches past the arrow's shape, so it only says where to look.
class ArrowInk {
public:
    explicit ArrowInk(display::DisplayObject& arrow) : m_Arrow(arrow) {}

    /// Whether the arrow draws a pixel within that rectangle of the stage.
    bool over(const Rect& area) {
        if (!drawsOver(m_Arrow, area)) return false;
        if (m_Drawn.empty()) look();
        const double scale = Globals::nativeStage ? m_Width / Globals::nativeStage->stageWidth() : 1;
        const int left = std::max(0, toInt(area.x * scale));
        const int top = std::max(0, toInt(area.y * scale));
        const int right = std::min(m_Width, toInt(area.right() * scale));
        const int bottom = std::min(m_Height, toInt(area.bottom() * scale));
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                if (m_Drawn[static_cast<std::size_t>(y) * m_Width + x]) return true;
            }
        }
        return false;
    }

private:
    /// A channel that changes by less is the blending of the arrow's soft edge, or noise.
    static constexpr int kLeastChange = 24;

    static bool differ(std::uint32_t one, std::uint32_t other) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = static_cast<int>((one >> shift) & 0xff);
            const int b = static_cast<int>((other >> shift) & 0xff);
            if (std::abs(a - b) >= kLeastChange) return true;
        }
        return false;
    }

    void look() {
        const Image with = Application::current().screenshot();
        m_Arrow.setVisible(false);
        const Image without = Application::current().screenshot();
        m_Arrow.setVisible(true);
        m_Width = with.width;
        m_Height = with.height;
        m_Drawn.resize(with.pixels.size());
        for (std::size_t index = 0; index < with.pixels.size(); ++index)
            m_Drawn[index] = differ(with.pixels[index], without.pixels[index]);
    }

    display::DisplayObject& m_Arrow;
    std::vector<bool> m_Drawn;
    int m_Width = 0;
    int m_Height = 0;
};

/// Whether the text is a button's: its label, or a figure on it such as a store card's price and count.
bool onAButton(const display::TextField& field, const std::vector<Ref<ButtonElement>>& buttons) {
    return std::ranges::any_of(buttons, [&field](const Ref<ButtonElement>& button) {
        const auto shownButton = refCast<display::DisplayObjectContainer>(button->getDisplay());
        return shownButton && shownButton->contains(field);
    });
}

/// The pointer that reaches from a text box to what it points at, while one shows.
Ref<display::DisplayObject> pointerOf(const display::DisplayObject& box) {
    static constexpr std::array kPointers = {"topLeft",    "topCenter",    "topRight",
                                             "bottomLeft", "bottomCenter", "bottomRight"};
    const auto* holder = dynamic_cast<const display::DisplayObjectContainer*>(&box);
    for (int index = 0; holder && index < holder->numChildren(); ++index) {
        const Ref<display::DisplayObject> part = holder->getChildAt(index);
        if (!part->visible()) continue;
        if (std::ranges::find(kPointers, part->name()) != kPointers.end()) return part;
        if (const auto found = pointerOf(*part)) return found;
    }
    return nullptr;
}

/// The arrow and its text box point past the screen in front and leave it readable and usable: the words of the
/// dialog in front, or without one those of the homeworld's HUD and the selected building's action bar, and the
/// picture of every other button there, greyed ones too, so that it never seems to point at one of them. Only what
/// it points at may lie under it: its tip reaches into a button. A text box on a dialog has to stand somewhere on it,
/// and may stand over its other words, but never over a button's; its pointer reaches past them as the arrow does,
/// and leaves them all readable. Before a battle the player weighs every word and figure of the set-up, both parties'
/// power and the rewards, so there the box leaves them all readable too.
void expectTheArrowToLeaveTheScreenClear() {
    const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
    const Ref<Dialog> dialog = DialogManager::getActive();
    const Ref<Game> game = Game::getInstance();
    Ref<display::DisplayObject> front = dialog ? dialog->getDisplay() : nullptr;
    if (!front && game && game->m_MainHud) front = game->m_MainHud->getDisplay();
    if (!front || !front->stage()) return;
    const std::vector<Ref<ButtonElement>> buttons = buttonsInFront();
    for (const Ref<display::DisplayObject>& arrow : tutorialArrowsShown()) {
        const bool textBox = refCast<TutorialArrowText>(arrow) != nullptr;
        const char* kind = textBox ? "text box" : "arrow";
        // It is parked out of sight until the next frame places it.
        if (!arrow->getBounds(nullptr).intersects(front->getBounds(nullptr))) continue;
        ArrowInk ink(*arrow);
        const Ref<display::DisplayObject> pointer = textBox ? pointerOf(*arrow) : nullptr;
        std::optional<ArrowInk> pointerInk;
        if (pointer) pointerInk.emplace(*pointer);
        visitTexts(*front, [&](const display::TextField& field) {
            if (field.text().empty() || !shown(field) || !field.stage() || partOfTheTarget(field, target)) return;
            const bool pointerOnly =
                textBox && dialog && !onAButton(field, buttons) && !refCast<PvePreBattleDialog>(dialog);
            if (pointerOnly && !pointer) return;
            const Rect words = drawnWordsOf(field);
            if (words.isEmpty() || !(pointerOnly ? pointerInk->over(words) : ink.over(words))) return;
            reportCover(fmt::format("\"{}\" ({}) under the {}", field.text(), placeOf(field),
                                    pointerOnly ? "text box's pointer" : kind),
                        words);
        });
        for (const Ref<ButtonElement>& button : buttons) {
            const display::DisplayObject& shownButton = *button->getDisplay();
            if (partOfTheTarget(shownButton, target)) continue;
            const Rect face = faceOf(shownButton);
            if (face.isEmpty() || !ink.over(face)) continue;
            reportCover(fmt::format("the button {} ({}) under the {}", shownButton.name(), placeOf(shownButton), kind),
                        face);
        }
    }
}

/// The arrow must point at something that a press reaches, never at a control that a dialog in front covers. A
/// splash that passes over it is waited out, as a player would.
void expectTheTargetWithinReach() {
    for (std::int64_t waited = 0;; waited += 250) {
        const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
        const auto box = TutorialManager::arrowTargetBox();
        if (!target || !box || journey::isUnder(*target, box->center())) return;
        if (waited >= kLongestCover) {
            const Ref<Dialog> front = DialogManager::getActive();
            ADD_FAILURE() << "the arrow points at " << target->name() << ", which "
                          << (front ? front->className() : std::string("something")) << " covers";
            return;
        }
        Journey::runFor(250);
    }
}

/// On a dialog, the tip of the arrow, or of its text box's pointer, lies inside the button it means: one that stops
/// short of it leaves the player to guess between the buttons beside it.
void expectTheTipInsideItsButton() {
    const Ref<Dialog> dialog = DialogManager::getActive();
    const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
    const auto box = TutorialManager::arrowTargetBox();
    const auto shownDialog = dialog ? refCast<display::DisplayObjectContainer>(dialog->getDisplay()) : nullptr;
    if (!shownDialog || !target || !box || !shownDialog->contains(*target) || !Globals::nativeOverlay) return;
    for (const Ref<display::DisplayObject>& arrow : tutorialArrowsShown()) {
        // It is parked out of sight until the next frame places it.
        if (!arrow->getBounds(nullptr).intersects(shownDialog->getBounds(nullptr))) continue;
        // Both turn about their tip, which is where they stand.
        const Point tip = Globals::nativeOverlay->globalToLocal(arrow->localToGlobal({0, 0}));
        const std::string seen = fmt::format("the tip at ({:.0f}, {:.0f}) outside {}", tip.x, tip.y, target->name());
        // A tip on the button's edge, as at the corner of a close button, is on it too.
        constexpr double kEdge = 1;
        const Rect button{box->x - kEdge, box->y - kEdge, box->width + 2 * kEdge, box->height + 2 * kEdge};
        if (!button.contains(tip)) reportCover(seen, *box);
    }
}

std::optional<Point> arrowTarget() {
    const auto box = TutorialManager::arrowTargetBox();
    if (!box || box->width <= 0 || box->height <= 0) return std::nullopt;
    expectTheTextBoxOnTheScreen();
    expectTheArrowOnTheScreen();
    expectTheArrowToLeaveTheScreenClear();
    expectTheTipInsideItsButton();
    expectTheTargetWithinReach();
    return box->center();
}

/// The species that the player takes for a starter.
int s_WantedStarter = 0;

/// The arrows shown so far, and the object that the last of them points at.
int s_ArrowsShown = 0;
Weak<Object> s_LastArrowTarget;

/// A picture of each place that the arrow points at, as it first points there.
void pictureEachNewArrow() {
    const Ref<display::DisplayObject> target = TutorialManager::arrowTargetDisplay();
    if (Ref<Object>(s_LastArrowTarget) == Ref<Object>(target)) return;
    s_LastArrowTarget = target;
    Journey::savePicture(fmt::format("first-hour-{}-arrow-{:02}", s_WantedStarter, ++s_ArrowsShown));
}

/// Where the player taps next, and what it is, for the record; none while there is nothing to tap. The player
/// looks a moment for the arrow before trying the dialog's own buttons.
std::optional<std::pair<Point, std::string>> nextTap() {
    for (int look = 0; look < kArrowLooks && !arrowTarget(); ++look) Journey::runFor(250);
    if (const auto target = arrowTarget()) {
        pictureEachNewArrow();
        return std::pair{*target, std::string("the arrow's target")};
    }
    const Ref<Dialog> dialog = DialogManager::getActive();
    if (!dialog) return std::nullopt;
    // The one choice of the player's own: which starter.
    if (const auto starters = refCast<SelectFirstPetDialog>(dialog)) {
        for (const auto& button : starters->petButtons()) {
            const auto species = button->getObject<MonsterTag>(HudValueNames::kValueMonsterTag);
            if (species && species->id == s_WantedStarter && !button->m_ToggledTo) {
                return std::pair{button->getDisplay()->getBounds(nullptr).center(), std::string("the wanted starter")};
            }
        }
    }
    for (const char* name : kGoOnButtons) {
        if (const auto button = dialog->findChild<HudElement>(name); button && button->getDisplay()->visible()) {
            return std::pair{button->getDisplay()->getBounds(nullptr).center(),
                             fmt::format("{} of {}", name, dialog->className())};
        }
    }
    return std::nullopt;
}

/// In a battle with nothing pointed at, the player drags a beast onto the first enemy, or onto a chest once the
/// enemies are down. Answers what it did; nothing when there is no battle or nothing to drag.
std::optional<std::string> fight() {
    const auto game = Game::getInstance();
    const Ref<Battle> battle = game ? game->m_Battle : nullptr;
    if (!battle || !battle->isStarted()) return std::nullopt;
    Ref<BattleEntity> attacker;
    bool attackerBusy = false;
    Ref<BattleEntity> target;
    for (int position = 0; position < 6; ++position) {
        const auto mine = battle->getEntity(BattleGrid::kSidePlayer, position);
        // A beast without an order comes first.
        const auto orders = battle->getAttacker(BattleGrid::kSidePlayer, position);
        if (mine && mine->isActive() && orders && (!attacker || (!orders->getTarget() && attackerBusy))) {
            attackerBusy = orders->getTarget() != nullptr;
            attacker = mine;
        }
        const auto theirs = battle->getEntity(BattleGrid::kSideEnemy, position);
        const bool monster = battle->getMonster(BattleGrid::kSideEnemy, position) != nullptr;
        if (theirs && theirs->isActive() && battle->getTarget(BattleGrid::kSideEnemy, position) &&
            (!target || (monster && !battle->getMonster(BattleGrid::kSideEnemy, target->getPosition())))) {
            target = theirs;
        }
    }
    if (!attacker || !target) return std::nullopt;
    int fromPosition = attacker->getPosition();
    int toPosition = target->getPosition();
    // A lesson points at its own beast and at the enemy to drag it onto.
    if (const auto lesson = refCast<BattleTutorial>(battle)) {
        expectTheLessonsTextOnTheScreen(*lesson);
        if (const IBattleAttacker* pointed = lesson->playerAttacker()) fromPosition = pointed->getPosition();
        if (const IBattleTarget* pointed = lesson->getEnemy()) toPosition = pointed->getPosition();
    }
    const Point from = BattleView::getScreenPosition(BattleGrid::kSidePlayer, fromPosition);
    const Point to = BattleView::getScreenPosition(BattleGrid::kSideEnemy, toPosition);
    // The targeting lesson asks for a tap on an enemy, and then for a double tap on the one it points at.
    if (const auto lesson = refCast<BattleTutorialThree>(battle)) {
        const int phase = lesson->targetPhase();
        if (phase == BattleTutorialThree::kPhaseTapEnemy || phase == BattleTutorialThree::kPhaseSwitchTarget) {
            const int taps = phase == BattleTutorialThree::kPhaseTapEnemy ? 1 : 2;
            for (int tap = 0; tap < taps; ++tap) {
                Application::current().pointerDown(to);
                Journey::frame();
                Application::current().pointerUp(to);
                Journey::frame();
            }
            Journey::runFor(1000);
            return fmt::format("{} at ({:.0f}, {:.0f})", taps == 1 ? "a tap" : "a double tap", to.x, to.y);
        }
    }
    Application::current().pointerDown(from);
    Journey::frame();
    Application::current().pointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
    Journey::frame();
    Application::current().pointerMove(to);
    Journey::frame();
    Application::current().pointerUp(to);
    Journey::runFor(1000);
    return fmt::format("a drag from ({:.0f}, {:.0f}) to ({:.0f}, {:.0f})", from.x, from.y, to.x, to.y);
}

/// How often the player started each campaign battle, and the fuel that it had, kept as properties of the test so
/// that a run over many seeds can show where a starter struggles, also when it gets stuck.
class BattleRecord {
public:
    BattleRecord() = default;
    BattleRecord(const BattleRecord&) = delete;
    BattleRecord& operator=(const BattleRecord&) = delete;
    ~BattleRecord() { report(); }

    /// Notes a battle the first frame that it is seen.
    void look() {
        const auto game = Game::getInstance();
        const Battle* battle = game ? game->m_Battle.get() : nullptr;
        if (!battle || battle == m_Seen) return;
        m_Seen = battle;
        if (!game->m_CurrentBattleTag) return;
        const std::string name = game->m_CurrentBattleTag->name;
        ++m_Starts[name];
        m_FuelAtStart[name] = Player::player->getFuel();
    }

private:
    /// Records the tries of each battle, the fuel before the last, and the fuel left at the end.
    void report() const {
        for (const auto& [name, starts] : m_Starts) {
            testing::Test::RecordProperty(name + "_starts", starts);
            testing::Test::RecordProperty(name + "_fuel_before_last", fmt::format("{:.1f}", m_FuelAtStart.at(name)));
        }
        if (Player::player) {
            testing::Test::RecordProperty("fuel_at_end", fmt::format("{:.1f}", Player::player->getFuel()));
        }
    }

    const Battle* m_Seen = nullptr;
    std::map<std::string, int> m_Starts;
    std::map<std::string, double> m_FuelAtStart;
};

std::string situation() {
    std::string dialogs;
    for (const auto& dialog : DialogManager::queuedDialogs()) {
        dialogs += " " + dialog->className();
        if (const auto notice = refCast<InfoDialog>(dialog)) dialogs += " \"" + notice->infoTitle() + "\"";
    }
    return fmt::format("tutorial {}, game mode {}, dialogs:{}", TutorialManager::currentTutorialId(),
                       Game::getGameModeString(Game::gameMode()), dialogs.empty() ? " none" : dialogs);
}

}  // namespace

std::vector<std::string> playTheFirstTutorial(int starter, bool restartEachStep,
                                              const std::function<void()>& beforeEachMove) {
    s_WantedStarter = starter;
    s_Covered.clear();
    s_ArrowsShown = 0;
    Journey::runUntil(&Journey::playing);
    std::vector<std::string> steps;
    const auto lastSteps = [&steps] {
        return fmt::format("{}",
                           fmt::join(steps.end() - std::min<std::ptrdiff_t>(6, std::ssize(steps)), steps.end(), "\n"));
    };
    std::int64_t waited = 0;
    int lastTutorial = -1;
    BattleRecord battles;
    while (!TutorialManager::tutorialComplete(TutorialManager::kTutorialLAST)) {
        battles.look();
        if (TutorialManager::currentTutorialId() != lastTutorial) {
            if (restartEachStep && lastTutorial > 0) {
                Journey::reloadFromTheServer();
                steps.push_back(fmt::format("{}: a restart", situation()));
            }
            lastTutorial = TutorialManager::currentTutorialId();
            Journey::savePicture(fmt::format("first-hour-{}-tutorial-{}", starter, lastTutorial));
        }
        if (beforeEachMove) beforeEachMove();
        const auto tap = nextTap();
        if (!tap) {
            if (const auto drag = fight()) {
                steps.push_back(fmt::format("{}: {}", situation(), *drag));
                if (steps.size() >= kMaxSteps) {
                    throw std::runtime_error("a battle goes on and on; the last steps were:\n" + lastSteps());
                }
                waited = 0;
                continue;
            }
            if (waited >= kMaxWaitMillis) {
                throw std::runtime_error(
                    fmt::format("nothing to tap in {}; the taps were:\n{}", situation(), fmt::join(steps, "\n")));
            }
            Journey::runFor(1000);
            waited += 1000;
            continue;
        }
        waited = 0;
        steps.push_back(
            fmt::format("{}: {} at ({:.0f}, {:.0f})", situation(), tap->second, tap->first.x, tap->first.y));
        if (steps.size() >= kMaxSteps) {
            throw std::runtime_error(
                fmt::format("the tutorial goes round in circles; the first taps were:\n{}\nand the last:\n{}",
                            fmt::join(steps.begin(), steps.begin() + 20, "\n"), lastSteps()));
        }
        Journey::tap(tap->first);
    }
    Journey::savePicture(fmt::format("first-hour-{}-end", starter));
    return steps;
}

}  // namespace driftkin::test
