#pragma once
// Pointer and key input of one frame. Front ends (desktop, scripts) queue raw events; the
// world applies them at the start of a frame, so scripted and mouse input behave the same.
#include <glm/vec2.hpp>

#include <set>
#include <string>
#include <vector>

namespace engine {

class Input {
  public:
    enum class EventKind { Press, Move, Release, KeyDown, KeyUp, Scroll };
    struct Event {
        EventKind kind;
        glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
        std::string key;
        float wheel = 0.0f;  // Scroll: notches of the wheel, positive away from the player
    };

    void Queue(Event e) { queued_.push_back(std::move(e)); }
    void QueuePress(glm::vec2 p) { Queue({EventKind::Press, p, {}}); }
    void QueueMove(glm::vec2 p) { Queue({EventKind::Move, p, {}}); }
    void QueueRelease(glm::vec2 p) { Queue({EventKind::Release, p, {}}); }
    void QueueScroll(glm::vec2 p, float notches) { Queue({EventKind::Scroll, p, {}, notches}); }
    void QueueKey(const std::string& key) {
        Queue({EventKind::KeyDown, {}, key});
        Queue({EventKind::KeyUp, {}, key});
    }

    // Pointer state of this frame.
    bool PointerDown() const { return down_; }  // pressed this frame
    bool PointerHeld() const { return held_; }  // held (including the press frame)
    bool PointerUp() const { return up_; }      // released this frame
    glm::vec2 PointerPosition() const { return position_; }
    bool KeyDown(const std::string& key) const { return keysDown_.count(key) > 0; }
    bool KeyHeld(const std::string& key) const { return keysHeld_.count(key) > 0; }

    // Applies the queued events; called by the world at the start of a frame.
    void BeginFrame();

    // Events of this frame, in order (for recording and the UI event system).
    const std::vector<Event>& FrameEvents() const { return frameEvents_; }

    // The front end's window is minimised or has lost the focus (never in headless runs).
    bool WindowHidden() const { return windowHidden_; }
    void SetWindowHidden(bool hidden) { windowHidden_ = hidden; }

  private:
    std::vector<Event> queued_;
    std::vector<Event> frameEvents_;
    bool down_ = false, held_ = false, up_ = false;
    glm::vec2 position_{0.0f};
    std::set<std::string> keysDown_, keysHeld_;
    bool windowHidden_ = false;
};

}  // namespace engine
