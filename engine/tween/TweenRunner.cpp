/*
 * Turns a time into values: Goto finds the loop and the eased fraction, then applies it, or for a
 * sequence passes the position to SeqGoto. That handles loop changes and has SeqMove walk the
 * items, which calls Goto on the children it reaches, so sequences can nest. The sequence's last
 * position and loop are kept between calls. A child found lost stops the walk and makes the whole
 * step lost.
 */
#include "engine/tween/TweenData.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

void SafeRun(const std::function<void()>& fn, const char* what) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        log::Error().error("tween {} failed: {}", what, e.what());
    } catch (...) {
        log::Error().error("tween {} failed: unknown exception", what);
    }
}

Step Runner::Goto(TweenData& d, double t, int loops) {
    GameObject* obj = nullptr;
    if (!ResolveTargets(d, obj)) return Step::Lost;
    if (!d.started) {
        Startup(d, obj, world);
        d.started = true;
    }
    bool finished = false;
    int loop = 0;
    double raw = 1.0;
    if (d.duration <= 0.0f) {
        finished = true;
        loop = std::max(0, loops - 1);
    } else if (loops >= 0 && t >= static_cast<double>(d.duration) * loops - kEndEpsilon) {
        // raw stays 1, so the tween lands exactly on its end whatever the frame time; a yoyo with
        // two loops flips it to 0 and ends where it began.
        finished = true;
        loop = loops - 1;
    } else {
        loop = static_cast<int>(std::floor(t / d.duration));
        // With a 2 s duration, t = 3.5 gives loop 1 and raw 0.75, which a yoyo turns into 0.25.
        raw = (t - static_cast<double>(loop) * d.duration) / d.duration;
    }
    if (d.loopType == LoopType::Yoyo && loop % 2 == 1) raw = 1.0 - raw;
    const float e = Evaluate(d.ease, static_cast<float>(raw));
    if (d.kind == kSequence) {
        if (!SeqGoto(d, static_cast<double>(e) * d.duration, loop)) return Step::Lost;
    } else {
        Apply(d, obj, e);
    }
    return finished ? Step::Finished : Step::Running;
}

bool Runner::SeqGoto(TweenData& s, double pos, int loop) {
    if (loop != s.lastLoop) {
        const bool yoyo = s.loopType == LoopType::Yoyo;
        const bool wasBack = yoyo && s.lastLoop % 2 == 1;
        // Play the old loop out to its far edge first, so the items left in it are not skipped.
        if (!SeqMove(s, s.lastPos, wasBack ? 0.0 : s.duration)) return false;
        if (!yoyo && !SeqMove(s, s.duration, 0.0)) return false;
        for (SeqItem& it : s.items) {
            // SeqMove passes over fired callbacks and completed tweens, so both marks are reset
            // for the new loop.
            it.fired = false;
            if (it.tween) it.tween->completed = false;
        }
        s.lastPos = (yoyo && loop % 2 == 1) ? s.duration : 0.0;
        s.lastLoop = loop;
    }
    const bool ok = SeqMove(s, s.lastPos, pos);
    s.lastPos = pos;
    return ok;
}

bool Runner::SeqMove(TweenData& s, double a, double b) {
    const bool forward = b >= a;
    const size_t n = s.items.size();
    for (size_t k = 0; k < n; ++k) {
        if (s.dead || Root(&s)->dead) return true;
        // Going back, the order reverses, so where tweens overlap on one target the earliest
        // writes last.
        SeqItem& it = s.items[forward ? k : n - 1 - k];
        if (it.callback) {
            if (forward && !it.fired && it.at <= b) {
                it.fired = true;
                const auto fn = it.callback;  // the callback may change the sequence
                SafeRun(fn, "sequence callback");
            }
            continue;
        }
        TweenData& c = *it.tween;
        const double end = it.at + FullDuration(c);
        if (forward) {
            if (it.at > b) continue;
            if (c.completed && end <= a) continue;
        } else {
            if (!c.started || it.at > a || end < b) continue;
        }
        // For an item at 1 s with a 0.5 s delay and one 2 s loop, b = 2 gives 0.5, and b = 9 is
        // held to 2, its end.
        const double local = std::clamp(b - it.at, 0.0, end - it.at) - c.delay;
        // Still in its delay: don't start it yet. One already started goes on, so moving back puts
        // it at its beginning.
        if (local < 0.0 && !c.started) continue;
        const Step r = Goto(c, std::max(0.0, local), c.loops < 0 ? 1 : c.loops);
        if (r == Step::Lost) return false;
        SafeRun(c.onUpdate, "update callback");
        if (forward && r == Step::Finished && !c.completed) {
            c.completed = true;
            SafeRun(c.onComplete, "completion callback");
        }
    }
    return true;
}

}  // namespace engine::tween
