// What a skeleton plays: numbered tracks, each with a current animation and a queue.
// Higher tracks are applied over lower ones (a track keys only what its animation keys).
//
//   tracks.setAnimation(0, "fashe", false);        // now, dropping the queue
//   tracks.addAnimation(0, "daiji", true);         // when "fashe" ends
//   tracks.onEvent = [](int, const SkeletonClip&, const EventKey& e) { if (e.name == "shot") fire(); };
//
// A queued animation starts `delay` seconds after the end of the pass the one before
// it is in when it gets in line behind it: the end of a once animation, or the end of
// the current loop of a looping one (a negative delay starts it that much earlier).
// onComplete is heard at the end of every pass (every loop); onEvent as each event's
// time is reached. Both are delivered after the whole update, so they may change tracks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace eng {

class Skeleton;

class SkeletonTracks {
public:
    explicit SkeletonTracks(std::shared_ptr<const SkeletonData> data);

    double timeScale = 1.0;
    std::function<void(int track, const SkeletonClip& animation)> onComplete;
    std::function<void(int track, const SkeletonClip& animation, const EventKey& event)> onEvent;
    // Told about unknown animation names; they are otherwise ignored.
    std::function<void(const std::string&)> reportError;

    // Plays `name` on `track` from its start now; anything queued there is dropped.
    bool setAnimation(int track, std::string_view name, bool loop);
    // Queues `name` behind the last animation of `track` (see above); on an empty
    // track it starts after `delay` seconds.
    bool addAnimation(int track, std::string_view name, bool loop, float delay = 0.f);
    void clearTrack(int track);
    void clearTracks();

    const SkeletonClip* current(int track) const;
    std::string_view currentName(int track) const; // "" when the track is empty
    bool currentLoops(int track) const;
    // Seconds of the current animation played so far, all passes.
    double trackTime(int track) const;
    size_t queuedCount(int track) const;

    void update(double deltaSeconds);
    // Poses the skeleton's bones and slots from the current animations (over whatever
    // pose it has: start from the set-up pose for the animations alone).
    void apply(Skeleton& skeleton) const;

private:
    struct Play {
        const SkeletonClip* animation = nullptr;
        bool loop = false;
        float delay = 0.f;
        double startAt = 0.0;  // in the previous play's time: when this one takes over
        double wait = 0.0;     // added to an empty track: seconds before it starts
        double total = 0.0;    // seconds played, all passes
        double passTime = 0.0; // seconds into the current pass
        bool fresh = true;     // events at passTime are still due
        bool done = false;     // a once animation past its end holds its last pose
    };
    struct Track {
        bool active = false;
        Play current;
        std::vector<Play> queue;
    };
    struct Pending {
        int track;
        const SkeletonClip* animation;
        const EventKey* event; // null: the end of a pass
    };

    const SkeletonClip* find(std::string_view name) const;
    Track& track(int index);
    void link(Track& track);
    void advance(int track, Play& play, double dt);
    void queueEvents(int track, const Play& play, double from, double to, bool fromIncluded);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<Pending> pending_;
};

} // namespace eng
