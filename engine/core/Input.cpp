/*
 * Turns the events queued since the last frame into this frame's pointer and key state. down_, up_
 * and keysDown_ last one frame, while held_, position_ and keysHeld_ carry over until an event
 * changes them.
 */
#include "engine/core/Input.h"

namespace engine {

void Input::BeginFrame() {
    down_ = up_ = false;
    keysDown_.clear();
    frameEvents_.swap(queued_);
    queued_.clear();
    for (const Event& e : frameEvents_) {
        switch (e.kind) {
            case EventKind::Press:
                down_ = held_ = true;
                position_ = e.position;
                break;
            case EventKind::Move:
                position_ = e.position;
                break;
            case EventKind::Release:
                // down_ is left alone, so a press and release in one frame report both, with held_
                // false.
                up_ = true;
                held_ = false;
                position_ = e.position;
                break;
            case EventKind::KeyDown:
                keysDown_.insert(e.key);
                keysHeld_.insert(e.key);
                break;
            case EventKind::KeyUp:
                keysHeld_.erase(e.key);
                break;
            case EventKind::Scroll:  // for the UI alone; the pointer stays where it is
                break;
        }
    }
}

}  // namespace engine
