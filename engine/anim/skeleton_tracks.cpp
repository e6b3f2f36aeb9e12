/*
 * Advances numbered tracks through their animations and writes the result into a skeleton. update
 * spends the frame's time on waits, passes and handovers to queued plays, collecting events and
 * pass ends in pending_, and calls the listeners once every track has moved. apply reads the
 * current plays without changing them, so it may be repeated between updates. Plays and pending
 * entries point into the skeleton data, which data_ keeps alive.
 */
#include "engine/anim/skeleton_tracks.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/anim/skeleton.h"

namespace eng {

namespace {

// Sums of frame times fall a hair short of key times; much less than a frame.
constexpr double kTimeEpsilon = 1e-5;

// Index of the last key at or before `time`, or -1 before the first.
template <class Key>
int keyAt(const std::vector<Key>& keys, double time) {
    // Needs keys sorted by time. With keys at 0, 0.5 and 1, a time of 0.499995 already counts as
    // 0.5 and gives index 1.
    auto after = std::upper_bound(keys.begin(), keys.end(), time + kTimeEpsilon,
                                  [](double t, const Key& k) { return t < double(k.time); });
    return int(after - keys.begin()) - 1;
}

// The value at `time`, blended from the key at or before it to the next; false before
// the first key, where the timeline leaves the pose as it is.
template <class Key, class Value, class Mix>
bool sample(const std::vector<Key>& keys, double time, Value (*value)(const Key&), Mix mix, Value& out) {
    int i = keyAt(keys, time);
    if (i < 0) return false;
    const Key& a = keys[size_t(i)];
    if (size_t(i) + 1 >= keys.size() || a.curve == KeyCurve::Stepped) {
        out = value(a);
        return true;
    }
    const Key& b = keys[size_t(i) + 1];
    float span = b.time - a.time;
    // Keys 10 at 1.0 and 30 at 2.0 give f = 0.25 and the value 15 at 1.25. The clamp below matters
    // because the tolerance in keyAt can pick a key slightly ahead of time, making f negative.
    float f = span > 0.f ? float((time - a.time) / span) : 1.f;
    out = mix(value(a), value(b), std::clamp(f, 0.f, 1.f));
    return true;
}

float floatOf(const FloatKey& k) { return k.value; }
Vec2 pairOf(const PairKey& k) { return {k.x, k.y}; }
Color colorOf(const ColorKey& k) { return k.color; }

float mixFloat(float a, float b, float f) { return lerp(a, b, f); }
Vec2 mixPair(Vec2 a, Vec2 b, float f) { return lerp(a, b, f); }
Color mixColor(Color a, Color b, float f) {
    return {lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)};
}

} // namespace

SkeletonTracks::SkeletonTracks(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    assert(data_ && "tracks need skeleton data");
    pending_.reserve(16);
}

const SkeletonClip* SkeletonTracks::find(std::string_view name) const {
    const SkeletonClip* a = data_->findAnimation(name);
    if (!a && reportError) {
        reportError("skeleton \"" + data_->name + "\" has no animation \"" + std::string(name) + "\"");
    }
    return a;
}

SkeletonTracks::Track& SkeletonTracks::track(int index) {
    assert(index >= 0 && "track numbers start at 0");
    // Asking for track 3 first also makes 0 to 2, which stay inactive. Growing moves the tracks,
    // so a Track reference must not be kept across this call.
    if (size_t(index) >= tracks_.size()) tracks_.resize(size_t(index) + 1);
    return tracks_[size_t(index)];
}

bool SkeletonTracks::setAnimation(int index, std::string_view name, bool loop) {
    // Looked up before the track is touched, so an unknown name leaves what is playing and queued
    // as it was.
    const SkeletonClip* animation = find(name);
    if (!animation) return false;
    Track& t = track(index);
    t.queue.clear();
    t.current = Play{};
    t.current.animation = animation;
    t.current.loop = loop;
    t.active = true;
    return true;
}

bool SkeletonTracks::addAnimation(int index, std::string_view name, bool loop, float delay) {
    const SkeletonClip* animation = find(name);
    if (!animation) return false;
    Track& t = track(index);
    Play play;
    play.animation = animation;
    play.loop = loop;
    play.delay = delay;
    // With nothing ahead to measure from, the delay becomes a plain wait, and a negative one
    // starts at once. A finished once animation still counts as active, so a new play queues
    // behind it.
    if (!t.active) {
        play.wait = std::max(0.0, double(delay));
        t.current = play;
        t.active = true;
        return true;
    }
    t.queue.push_back(play);
    // Only the front of the queue gets a start time; the others are linked as they reach the
    // front, because startAt is in the clock of the play just before.
    if (t.queue.size() == 1) link(t);
    return true;
}

void SkeletonTracks::clearTrack(int index) {
    if (index < 0 || size_t(index) >= tracks_.size()) return;
    Track& t = tracks_[size_t(index)];
    t.active = false;
    t.current = Play{};
    t.queue.clear();
}

void SkeletonTracks::clearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) clearTrack(int(i));
}

const SkeletonClip* SkeletonTracks::current(int index) const {
    if (index < 0 || size_t(index) >= tracks_.size() || !tracks_[size_t(index)].active) return nullptr;
    return tracks_[size_t(index)].current.animation;
}

std::string_view SkeletonTracks::currentName(int index) const {
    const SkeletonClip* a = current(index);
    return a ? std::string_view(a->name) : std::string_view();
}

bool SkeletonTracks::currentLoops(int index) const {
    return current(index) && tracks_[size_t(index)].current.loop;
}

double SkeletonTracks::trackTime(int index) const {
    return current(index) ? tracks_[size_t(index)].current.total : 0.0;
}

size_t SkeletonTracks::queuedCount(int index) const {
    return index >= 0 && size_t(index) < tracks_.size() ? tracks_[size_t(index)].queue.size() : 0;
}

// The first queued play learns when it takes over: after the pass the current one is in.
void SkeletonTracks::link(Track& t) {
    if (t.queue.empty()) return;
    const Play& cur = t.current;
    const double duration = cur.animation->duration;
    // total - passTime is where the current pass began. A loop of length 1 with total 2.5 and
    // passTime 0.5 ends its pass at 3.0, so a delay of 0.25 gives startAt 3.25.
    double passEnd = cur.loop && duration > kTimeEpsilon ? cur.total - cur.passTime + duration : duration;
    Play& next = t.queue.front();
    next.startAt = passEnd + next.delay;
}

// Collects the events after `from` up to and including `to`, plus those at `from` if fromIncluded.
// Steps 0.2 to 0.4 and 0.4 to 0.6 thus report an event at 0.4 once, in the first. Stopping early
// relies on events being sorted by time.
void SkeletonTracks::queueEvents(int index, const Play& play, double from, double to, bool fromIncluded) {
    for (const EventKey& e : play.animation->events) {
        double time = e.time;
        if (time > to + kTimeEpsilon) break;
        if (fromIncluded ? time < from - kTimeEpsilon : time <= from + kTimeEpsilon) continue;
        pending_.push_back({index, play.animation, &e});
    }
}

void SkeletonTracks::advance(int index, Play& play, double dt) {
    const double duration = play.animation->duration;
    // The clock runs on after the end so that a queued play with a positive delay can still reach
    // its startAt.
    if (play.done) {
        play.total += dt;
        return;
    }
    // Kept out of the loop below: a looping animation with no length would use up no time there
    // and never leave it. Such a loop reports no completion.
    if (duration <= kTimeEpsilon) {
        // An animation with no length shows its keys at 0; a once one ends at once.
        queueEvents(index, play, 0.0, 0.0, play.fresh);
        play.fresh = false;
        if (!play.loop) {
            pending_.push_back({index, play.animation, nullptr});
            play.done = true;
        }
        play.total += dt;
        return;
    }
    // Spends dt pass by pass. A loop of length 1 at passTime 0.9 given 0.3 uses 0.1 to finish the
    // pass, reports its end, and goes on to 0.2 in the next.
    double remaining = dt;
    while (true) {
        double room = duration - play.passTime;
        if (remaining + kTimeEpsilon < room) {
            queueEvents(index, play, play.passTime, play.passTime + remaining, play.fresh);
            play.passTime += remaining;
            play.total += remaining;
            play.fresh = false;
            return;
        }
        queueEvents(index, play, play.passTime, duration, play.fresh);
        pending_.push_back({index, play.animation, nullptr});
        play.total += room;
        remaining = std::max(0.0, remaining - room);
        if (!play.loop) {
            // Stays exactly at the end so that apply keeps showing the last pose; the leftover
            // time goes to total alone.
            play.passTime = duration;
            play.done = true;
            play.fresh = false;
            play.total += remaining;
            return;
        }
        play.passTime = 0.0;
        // Makes events at time 0 due again for the new pass.
        play.fresh = true;
    }
}

void SkeletonTracks::update(double deltaSeconds) {
    pending_.clear();
    const double delta = deltaSeconds * timeScale;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        Track& t = tracks_[i];
        if (!t.active) continue;
        double dt = delta;
        while (true) {
            Play& cur = t.current;
            if (cur.wait > 0.0) {
                // Time beyond the wait goes to the play: a wait of 0.3 and a dt of 0.5 leave 0.2
                // to play.
                if (dt + kTimeEpsilon < cur.wait) {
                    cur.wait -= dt;
                    break;
                }
                dt = std::max(0.0, dt - cur.wait);
                cur.wait = 0.0;
            }
            // Hands over within the frame: at total 0.9 with startAt 1.0 and dt 0.25, the old play
            // gets 0.1 and the next 0.15. Looping again lets several short plays pass in one
            // update. If startAt is already behind, the step is 0.
            if (!t.queue.empty() && cur.total + dt + kTimeEpsilon >= t.queue.front().startAt) {
                double step = std::max(0.0, t.queue.front().startAt - cur.total);
                advance(int(i), cur, step);
                dt = std::max(0.0, dt - step);
                t.current = std::move(t.queue.front());
                t.queue.erase(t.queue.begin());
                // Must follow the move and the erase, as it measures the new front against the new
                // current play.
                link(t);
                continue;
            }
            advance(int(i), cur, dt);
            break;
        }
    }
    // Listeners may set and queue animations: the tracks are no longer being walked.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Delivery goes track by track, in time order only within a track.
        Pending p = pending_[i];
        if (p.event) {
            if (onEvent) onEvent(p.track, *p.animation, *p.event);
        } else if (onComplete) {
            onComplete(p.track, *p.animation);
        }
    }
    pending_.clear();
}

void SkeletonTracks::apply(Skeleton& skeleton) const {
    const SkeletonData& data = skeleton.data();
    std::vector<Bone>& bones = skeleton.bones();
    for (const Track& t : tracks_) {
        // A play still waiting poses nothing, not even its first keys.
        if (!t.active || t.current.wait > 0.0) continue;
        const SkeletonClip& a = *t.current.animation;
        const double time = t.current.passTime;
        for (const BoneTimeline& bt : a.bones) {
            Bone& b = bones[size_t(bt.bone)];
            const BoneData& setup = data.bones[size_t(bt.bone)];
            float turn = 0.f;
            // Written from the set-up value rather than added to the bone's present one, so a
            // higher track replaces a lower one's rotation instead of summing with it.
            if (sample(bt.rotate, time, floatOf, mixFloat, turn)) b.rotation = setup.rotation + turn;
            Vec2 v;
            if (sample(bt.translate, time, pairOf, mixPair, v)) {
                b.x = setup.x + v.x;
                b.y = setup.y + v.y;
            }
            if (sample(bt.scale, time, pairOf, mixPair, v)) {
                b.scaleX = setup.scaleX * v.x;
                b.scaleY = setup.scaleY * v.y;
            }
        }
        for (const SlotTimeline& st : a.slots) {
            Color color;
            if (sample(st.color, time, colorOf, mixColor, color)) skeleton.setColor(st.slot, color);
            // Names cannot be blended, so the last key reached holds until the next.
            int k = keyAt(st.attachment, time);
            if (k >= 0) skeleton.setAttachment(st.slot, st.attachment[size_t(k)].name);
        }
    }
}

} // namespace eng
