/*
 * Every handle call looks its tween up again by id in the current world's system, so a call on an
 * ended tween, or with no current world, changes nothing, and getters return false or 0. Setters
 * write straight into the tween's data. Pause, play and kill act on the outermost sequence, since
 * only top-level tweens are advanced. The sequence builders check that a tween may join, then nest
 * it and insert it into a list sorted by start time.
 */
#include "engine/tween/TweenData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine::tween {

namespace {

// Ids start at 1 and are never reused, so 0 means no tween and an old handle can't reach recycled
// data.
TweenData* Live(uint64_t id) {
    TweenSystem* sys = TweenSystem::Current();
    return sys && id ? sys->Find(id) : nullptr;
}

}  // namespace

bool Tween::IsActive() const {
    return Live(id_) != nullptr;
}
bool Tween::IsPlaying() const {
    const TweenData* d = Live(id_);
    return d && !Root(d)->paused;
}
float Tween::Duration() const {
    const TweenData* d = Live(id_);
    return d ? d->duration : 0.0f;
}
float Tween::Elapsed() const {
    const TweenData* d = Live(id_);
    // Elapsed counts the delay too: 1.5 s with a 0.5 s delay gives 1.0, and during the delay the
    // result stays 0.
    return d ? static_cast<float>(std::max(0.0, d->elapsed - d->delay)) : 0.0f;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenData* d = Live(id_)) d->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (TweenData* d = Live(id_)) d->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (TweenData* d = Live(id_)) {
        // A negative count becomes -1, endless; 0 is raised to one loop.
        d->loops = count < 0 ? -1 : std::max(1, count);
        d->loopType = type;
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (TweenData* d = Live(id_)) d->unscaled = unscaledTime;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (TweenData* d = Live(id_)) d->relative = relative;
    return *this;
}
Tween& Tween::SetTarget(const GameObject& target) {
    if (TweenData* d = Live(id_)) d->targetObj = target.handle();
    return *this;
}
Tween& Tween::SetTarget(const Component& target) {
    if (TweenData* d = Live(id_)) d->targetComp = target.handle();
    return *this;
}
Tween& Tween::SetId(std::string id) {
    if (TweenData* d = Live(id_)) d->stringId = std::move(id);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (TweenData* d = Live(id_)) d->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (TweenData* d = Live(id_)) d->onUpdate = std::move(fn);
    return *this;
}
void Tween::Kill(bool complete) {
    if (TweenData* d = Live(id_)) TweenSystem::Current()->Kill(*d, complete);
}
void Tween::Pause() {
    if (TweenData* d = Live(id_)) Root(d)->paused = true;
}
void Tween::Play() {
    if (TweenData* d = Live(id_)) Root(d)->paused = false;
}

// ---- sequences

namespace {

TweenData* SeqData(uint64_t id) {
    TweenData* d = Live(id);
    return d && d->kind == kSequence ? d : nullptr;
}

// A tween can join one sequence, before it has run on its own.
TweenData* Adoptable(TweenData& seq, Tween t) {
    TweenData* c = Live(t.id());
    if (!c) return nullptr;
    // A tween waiting out its delay has elapsed time but isn't started, so both are checked.
    // Adopting the sequence itself or its root would close the parent chain into a ring, and Root
    // would never return.
    if (c->parent || c->started || c->elapsed > 0.0 || c == &seq || Root(&seq) == c) {
        log::Error().error("tween {}: cannot join a sequence after it ran or joined another",
                           t.id());
        return nullptr;
    }
    return c;
}

void AddItem(TweenData& seq, SeqItem item) {
    // upper_bound puts an item after those with the same time, so equal times keep the order they
    // were added in.
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                                [](double at, const SeqItem& it) { return at < it.at; });
    // A tween at 1 s with a 0.5 s delay and three 2 s loops ends at 7.5; an endless one counts as
    // one loop. The length is read now, so set delay and loops before adding.
    const double end = item.at + (item.tween ? FullDuration(*item.tween) : 0.0);
    seq.duration = std::max(seq.duration, static_cast<float>(end));
    seq.items.insert(pos, std::move(item));
}

Sequence& Place(Sequence& s, double at, Tween t, bool join) {
    TweenData* seq = SeqData(s.id());
    if (!seq) return s;
    TweenData* c = Adoptable(*seq, t);
    if (!c) return s;
    TweenSystem::Current()->SetNested(*c, *seq);
    // Joins leave this mark alone, so several in a row all start with the last appended or
    // inserted tween.
    if (!join) seq->lastJoinAt = at;
    AddItem(*seq, SeqItem{at, c, {}, false});
    return s;
}

}  // namespace

Sequence& Sequence::Append(Tween t) {
    TweenData* seq = SeqData(id_);
    return seq ? Place(*this, seq->duration, t, false) : *this;
}
Sequence& Sequence::Join(Tween t) {
    TweenData* seq = SeqData(id_);
    return seq ? Place(*this, seq->lastJoinAt, t, true) : *this;
}
Sequence& Sequence::Insert(float atSec, Tween t) {
    return Place(*this, std::max(0.0f, atSec), t, false);
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenData* seq = SeqData(id_)) seq->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenData* seq = SeqData(id_))
        AddItem(*seq, SeqItem{seq->duration, nullptr, std::move(fn)});
    return *this;
}
Sequence& Sequence::InsertCallback(float atSec, std::function<void()> fn) {
    if (TweenData* seq = SeqData(id_))
        AddItem(*seq, SeqItem{std::max(0.0f, atSec), nullptr, std::move(fn)});
    return *this;
}

}  // namespace engine::tween
