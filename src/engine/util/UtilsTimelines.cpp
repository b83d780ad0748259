/*
 * Starts, stops and inspects animations in two display trees, native movie clips and scene movies.
 * Most calls hand an action to forEachClip or forEachMovie, which walk the tree and apply it.
 * Reach limits how deep the native walk goes, while the scene walk enters each container it meets.
 * Objects that are not animations are passed over without an error. A GameObj also carries a
 * playing flag, which is set here.
 */
#include "engine/objects/GameObj.h"
#include "engine/util/Utils.h"
#include "game/Globals.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/scene/Container.h"
#include "tovin/display/Movie.h"

namespace driftkin {

namespace {

using display::MovieClip;

// How far a native walk descends: not at all, through children as long as each parent is itself a
// movie clip, or through containers of any type.
enum class Reach { kClipOnly, kThroughClips, kThroughContainers };

Reach throughClipsIf(bool recursive) {
    return recursive ? Reach::kThroughClips : Reach::kClipOnly;
}

/// Parents come first, since their frame decides which children they have.
void forEachClip(const Utils::NativeObject& obj, Reach reach, const Callback<void(MovieClip&)>& visit) {
    const auto clip = refCast<MovieClip>(obj);
    if (clip) visit(*clip);
    if (reach == Reach::kClipOnly || (reach == Reach::kThroughClips && !clip)) return;

    if (const auto container = refCast<display::DisplayObjectContainer>(obj)) {
        // The loop runs over a copy, so a visit that changes the container's child list cannot
        // upset the iteration.
        for (const auto& child : Utils::copyList(container->children())) forEachClip(child, reach, visit);
    }
}

void forEachMovie(const Utils::GpuObject& obj, const Callback<void(tovin::Movie&)>& visit) {
    // The two casts are tested separately, so a movie that is also a container gets its own visit
    // and has its children walked.
    if (const auto movie = refCast<tovin::Movie>(obj)) visit(*movie);
    if (const auto container = refCast<scene::Container>(obj)) {
        for (const auto& child : Utils::copyList(container->children())) forEachMovie(child, visit);
    }
}

template <class Position>
void playMovieFrom(const Utils::GpuObject& obj, const Position& position) {
    const auto movie = refCast<tovin::Movie>(obj);
    if (!movie) return;
    try {
        // The jump comes first: if it throws, play() is skipped as well.
        movie->goTo(position);
        movie->play();
    } catch (const std::exception&) {
        // Art that lacks the frame or the label stays as it is.
    }
}

}  // namespace

void Utils::stop(const Ref<GameObj>& obj) {
    // Just the flag changes; the model's movies are not touched here, whereas the matching play()
    // starts them too.
    if (obj) obj->isPlaying = GameObj::STOPPED;
}

void Utils::stop(const GpuObject& obj) {
    forEachMovie(obj, [](tovin::Movie& movie) { movie.stop(); });
}

void Utils::stop(const NativeObject& obj) {
    forEachClip(obj, Reach::kClipOnly, &MovieClip::stop);
}

void Utils::play(const Ref<GameObj>& obj) {
    if (!obj) return;
    obj->isPlaying = GameObj::PLAYING;
    // The conversion selects the scene overload, which walks the model's whole tree.
    if (obj->m_Model) play(GpuObject(obj->m_Model));
}

// Undoes `stop`. A movie that has reached the frame it was to stop at stays there, so an animation that has run its
// course does not start again when its object scrolls back into view.
void Utils::play(const GpuObject& obj) {
    forEachMovie(obj, [](tovin::Movie& movie) { movie.play(); });
}

void Utils::play(const NativeObject& obj) {
    forEachClip(obj, Reach::kClipOnly, &MovieClip::play);
}

void Utils::stopNative(const NativeObject& obj) {
    stopAll(obj);
}

void Utils::stopAll(const NativeObject& content, int frame) {
    // With kCurrentFrame each clip is held at its own frame; another number sends all of them to
    // that one frame.
    forEachClip(content, Reach::kThroughContainers,
                [frame](MovieClip& clip) { clip.gotoAndStop(frame == kCurrentFrame ? clip.currentFrame() : frame); });
}

void Utils::playAll(const NativeObject& content, int frame) {
    forEachClip(content, Reach::kThroughContainers,
                [frame](MovieClip& clip) { clip.gotoAndPlay(frame == kCurrentFrame ? clip.currentFrame() : frame); });
}

void Utils::stopAtFrame(const NativeObject& clip, int frame, bool recursive) {
    if (frame == 0) return;
    // Frames count from 1, hence the shift before and after the remainder: in a 5-frame clip, 5
    // gives 4 % 5 + 1 = 5, and 12 gives 11 % 5 + 1 = 2.
    forEachClip(clip, throughClipsIf(recursive),
                [frame](MovieClip& each) { each.gotoAndStop((frame - 1) % each.totalFrames() + 1); });
}

void Utils::playFromFrame(const NativeObject& clip, int frame, bool recursive) {
    forEachClip(clip, throughClipsIf(recursive), [frame](MovieClip& each) {
        // A clip with a single frame, or with fewer than asked for, is left as it is, but a
        // recursive walk still goes on to its children.
        if (each.totalFrames() > 1 && each.totalFrames() >= frame) each.gotoAndPlay(frame);
    });
}

void Utils::playFromFrame(const GpuObject& movie, int frame) {
    playMovieFrom(movie, frame);
}

void Utils::playFromFrame(const GpuObject& movie, const std::string& label) {
    playMovieFrom(movie, label);
}

bool Utils::clipHasLabel(const NativeObject& clip, const std::string& label) {
    const auto timeline = refCast<MovieClip>(clip);
    return timeline && timeline->hasLabel(label);
}

int Utils::totalFrames(const NativeObject& clip, bool recursive) {
    // Starting at 1 makes an object that is not a clip count as one frame.
    int most = 1;
    forEachClip(clip, throughClipsIf(recursive), [&](MovieClip& each) { most = std::max(most, each.totalFrames()); });
    return most;
}

int Utils::currentFrame(const NativeObject& clip, bool recursive) {
    int most = 1;
    forEachClip(clip, throughClipsIf(recursive), [&](MovieClip& each) { most = std::max(most, each.currentFrame()); });
    return most;
}

double Utils::clipLengthInSeconds(const NativeObject& clip) {
    // Nested clips do not count. 60 frames at 30 per second give 2 seconds. The native stage must
    // be set unless the clip is null.
    return clip ? totalFrames(clip, false) / Globals::nativeStage->frameRate() : 0;
}

void Utils::muteClip(const NativeObject& clip) {
    forEachClip(clip, Reach::kClipOnly, [](MovieClip& each) { each.setSoundVolume(0); });
}

}  // namespace driftkin
