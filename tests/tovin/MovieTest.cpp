/*
 * Plays small movies and checks their frames, labels, easing and nested children. Each movie goes
 * through the whole path: layers are built into an archive, loaded and instantiated, and a
 * listener then records the labels it passes. At one frame a second, the seconds given to
 * advanceTime equal the frames moved, which keeps the expected numbers easy to follow.
 */
#include "tovin/display/Movie.h"

#include "pack/art/LibraryBuilder.h"
#include "platform/scene/Image.h"
#include "tovin/Loading.h"
#include "tovin/display/MoviePlayer.h"

namespace driftkin::tovin {
namespace {

using testing::ElementsAre;

/// Movies at one frame a second. "count" has ten frames, two of them labelled.
class Movies : public testing::Test {
protected:
    Ref<Movie> create(std::vector<LayerMold> layers) {
        pack::LibraryBuilder builder({.frameRate = 1});
        builder.addImage("dot", Image::filled(4, 4, 0xFFFFFFFF), {});
        builder.addMovie({.id = "count", .layers = {counting()}});
        builder.addMovie({.id = "movie", .layers = std::move(layers)});
        const auto movie = libraryOf(loadArchive(builder.build("a.zip").bytes))->createMovie("movie");
        // The listener is added after the movie has been created, so the record starts empty.
        movie->labelPassed.add([this](const std::string& label) { m_Labels.push_back(label); });
        return movie;
    }

    static LayerMold counting() {
        // The durations place the labels: "3" starts after 3 frames, "5" after 3 + 2, and the last
        // 5 frames bring the total to ten.
        return {"l", {{.duration = 3, .ref = "dot"}, {.duration = 2, .label = "3"}, {.duration = 5, .label = "5"}}};
    }

    // Reading the record also empties it, so each check sees just the labels since the one before.
    std::vector<std::string> labels() { return std::exchange(m_Labels, {}); }

    std::vector<std::string> m_Labels;
};

TEST_F(Movies, AnnounceEveryLabelThatALongTickPasses) {
    const auto movie = create({counting()});
    // 15 frames are one round of ten and five more. The first-frame label is announced on wrapping
    // round, not for the frame the movie started on.
    movie->advanceTime(15);
    EXPECT_EQ(movie->frame(), 5);
    EXPECT_THAT(labels(), ElementsAre("3", "5", Movie::LAST_FRAME, Movie::FIRST_FRAME, "3", "5"));
    movie->advanceTime(0);
    movie->advanceTime(0.5);
    EXPECT_THAT(labels(), ElementsAre());
    // A jump announces its label even though the movie is already on frame 5.
    movie->goTo("5");
    EXPECT_THAT(labels(), ElementsAre("5"));
}

TEST_F(Movies, StopOnTheirStopFrameAndEndOnlyOnce) {
    const auto movie = create({counting()});
    movie->goTo(7).playTo(2);
    for (const int frame : {8, 9, 0, 1, 2, 2}) {
        movie->advanceTime(1);
        EXPECT_EQ(movie->frame(), frame);
    }
    // The movie already stands on its stop frame, so play does not set it going again.
    EXPECT_FALSE(movie->play().isPlaying());

    // Throws away the labels gathered on the way to frame 2.
    labels();
    movie->playOnce().advanceTime(25);
    EXPECT_EQ(movie->frame(), 9);
    EXPECT_THAT(labels(), ElementsAre("3", "5", Movie::LAST_FRAME));
}

TEST_F(Movies, DeferAListenersJumpAndRefuseBadPositions) {
    const auto movie = create({counting()});
    movie->labelPassed.add([&](const std::string& label) {
        if (label == "3") movie->goTo(0);
    });
    // Six seconds would reach frame 6, but the jump made at "3" ends the walk: "5" is not
    // announced, and the first frame is announced after "3".
    movie->advanceTime(6);
    EXPECT_THAT(labels(), ElementsAre("3", Movie::FIRST_FRAME));

    EXPECT_THAT([&] { movie->goTo(10); }, ThrowsText("Invalid frame [frame=10 validRange=0-9]"));
    EXPECT_THAT([&] { movie->goTo(2.5); }, ThrowsText("must be an int frame"));
    EXPECT_THAT([&] { movie->goTo("x"); }, ThrowsText("No such label 'x'"));
    EXPECT_THAT([&] { movie->advanceTime(-0.01); }, ThrowsText("Invalid time [dt=-0.01]"));
    EXPECT_EQ(movie->frame(), 0);
}

// Frame 5 is halfway from x 0 to x 100. Ease 1 squares the progress, 0.5 * 0.5 = 0.25; ease -1
// mirrors that to 0.75; ease 0.5 lies midway between linear 50 and 25. Without tweening x stays at
// the first keyframe's 0.
TEST_F(Movies, EaseBetweenKeyframes) {
    for (const auto& [ease, tweened, x] :
         {std::tuple{0.0, true, 50.0}, {1, true, 25}, {-1, true, 75}, {0.5, true, 37.5}, {0, false, 0}}) {
        const auto movie = create({{"l",
                                    {{.duration = 10, .ref = "dot", .tweened = tweened, .ease = ease},
                                     {.duration = 1, .ref = "dot", .x = 100}}}});
        EXPECT_EQ(movie->goTo(5).getChildByName("l")->x(), x);
    }
}

TEST_F(Movies, ShowEachLayerOnlyForItsOwnFrames) {
    const auto movie = create(
        {{"short", {{.duration = 2, .ref = "dot"}}}, {"late", {{.duration = 1}, {.duration = 4, .ref = "count"}}}});
    movie->advanceTime(1);
    const auto nested = refCast<Movie>(movie->getChildByName("late"));
    // The nested movie has only just appeared, so the second that brought it in does not count for
    // it.
    EXPECT_EQ(nested->frame(), 0);
    movie->advanceTime(1);
    EXPECT_EQ(nested->frame(), 1);
    EXPECT_FALSE(movie->getChildByName("short")->visible());
    movie->playChildrenOnly().advanceTime(1);
    EXPECT_EQ(std::pair(movie->frame(), nested->frame()), std::pair(2, 2));

    // The movie has five frames, so three more from frame 2 lead back to frame 0, where "late" is
    // still empty.
    movie->loop().advanceTime(3);
    EXPECT_TRUE(movie->getChildByName("short")->visible());
    EXPECT_FALSE(nested->visible());
    movie->setColor(0xFF0000);
    EXPECT_EQ(refCast<scene::Image>(nested->getChildAt(0))->color(), 0xFF0000);
}

TEST_F(Movies, APlayerDrivesWhatLiesBelowItsRoot) {
    const auto root = make<scene::Container>();
    const auto player = make<MoviePlayer>(*root);
    const auto group = make<scene::Container>();
    const auto movie = create({{"l", {{.duration = 9, .ref = "count"}}}});
    group->addChild(movie);
    root->addChild(group);
    player->advanceTime(1);
    root->removeChild(group);
    player->advanceTime(1);
    EXPECT_EQ(movie->frame(), 1);
    // The nested movie moves with its parent; a player that also drove it directly would have
    // brought it to frame 2.
    EXPECT_EQ(refCast<Movie>(movie->getChildAt(0))->frame(), 1);
}

}  // namespace
}  // namespace driftkin::tovin
