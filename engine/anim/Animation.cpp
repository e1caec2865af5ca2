/*
 * Plays named clips by advancing a clock; it holds no pose data, only times. Play picks a clip by
 * index, Update moves that clip's time by the scaled frame time and its speed, then wraps it or
 * stops. Whenever playing_ is not -1 it is a valid index, since clips are only ever appended.
 */
#include "engine/anim/Animation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

void Animation::AddClip(std::string name, float length, WrapMode wrap) {
    // Adding a known name again changes its length and wrap but keeps its speed, time and index,
    // so a playing clip carries on.
    if (Clip* c = Find(name)) {
        c->length = std::max(0.0f, length);
        c->wrap = wrap;
        return;
    }
    clips_.push_back(Clip{std::move(name), std::max(0.0f, length), wrap});
}

const Animation::Clip* Animation::Find(const std::string& name) const {
    for (const Clip& c : clips_)
        if (c.name == name) return &c;
    return nullptr;
}

Animation::Clip* Animation::Find(const std::string& name) {
    // as_const picks the const overload; without it this would call itself.
    return const_cast<Clip*>(std::as_const(*this).Find(name));
}

bool Animation::Play(const std::string& name) {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name != name) continue;
        Stop();
        playing_ = static_cast<int>(i);
        clips_[i].time = 0.0f;
        return true;
    }
    log::Error().error("Animation on '{}': no clip '{}'", gameObject().name(), name);
    return false;
}

void Animation::Stop() {
    if (playing_ >= 0) clips_[static_cast<size_t>(playing_)].time = 0.0f;
    playing_ = -1;
}

bool Animation::IsPlaying(const std::string& name) const {
    return playing_ >= 0 && clips_[static_cast<size_t>(playing_)].name == name;
}

const std::string& Animation::PlayingClip() const {
    static const std::string kNone;
    return playing_ >= 0 ? clips_[static_cast<size_t>(playing_)].name : kNone;
}

void Animation::SetSpeed(const std::string& name, float speed) {
    if (Clip* c = Find(name)) c->speed = speed;
}

float Animation::Speed(const std::string& name) const {
    const Clip* c = Find(name);
    return c ? c->speed : 0.0f;
}

float Animation::Time(const std::string& name) const {
    const Clip* c = Find(name);
    return c && IsPlaying(name) ? c->time : 0.0f;
}

void Animation::Update() {
    if (playing_ < 0) return;
    Clip& c = clips_[static_cast<size_t>(playing_)];
    c.time += time().deltaTime * c.speed;
    if (c.wrap == WrapMode::Loop) {
        // Floor wraps in both directions: with length 2, a time of 5 becomes 1, and at negative
        // speed -0.5 becomes 1.5.
        if (c.length > 0.0f) c.time -= std::floor(c.time / c.length) * c.length;
        return;
    }
    // The test below zero ends a clip that runs backwards.
    if (c.time >= c.length || c.time < 0.0f) Stop();
}

}  // namespace engine
