#pragma once
// Scripted input for headless runs: JSON lines, one event each, `t` in seconds of game time.
//   {"t": 0.5, "press": [360, 900]}  {"t": 0.6, "move": [380, 700]}  {"t": 0.7, "release": [380,
//   700]}
//   {"t": 1.0, "tap": {"slot": 3}}   {"t": 2.0, "drag": {"from": 2, "to": 3}}
//   {"t": 3.0, "click": "GameSprite/buy"}   {"t": 4.0, "key": "Escape"}
//   {"t": 5.0, "drag": {"from": 4, "toWidget": "GameSprite/delect"}}  (onto a widget shown by the
//   drag)
// Screen points are pixels of the 720 x 1280 reference screen, origin at the top-left as a
// tester reads a screenshot; they are turned into the engine's bottom-left pixels on play.
// Slots and widgets are resolved by the game through the hooks, at the moment they play.
#include <glm/vec2.hpp>

#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace engine {

class World;

struct ScriptEvent {
    enum class Kind { Press, Move, Release, Key, Tap, Drag, Click, Scroll };
    double t = 0.0;
    Kind kind = Kind::Press;
    glm::vec2 point{0.0f};  // reference-screen pixels, top-left origin
    int slot = 0, from = 0, to = 0;
    std::string text;    // key name, widget path, or a drag's target widget
    float wheel = 0.0f;  // Scroll: notches, positive away from the player
    int line = 0;        // in the script it came from
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses a whole script; the first malformed line stops it with its line number.
bool ParseInputScript(std::istream& in, std::vector<ScriptEvent>& out, ScriptError& error);

struct ScriptHooks {
    // Engine screen point (bottom-left pixels) of a board slot, or none.
    std::function<std::optional<glm::vec2>(int slot)> slotPoint;
    // Engine screen point of the widget at the object path, or none. A click is a press and
    // a release there, through the real input, so it is recorded and blocked like a finger.
    std::function<std::optional<glm::vec2>(const std::string& path)> widgetPoint;
};

// Feeds due events into the world's input before each frame.
class ScriptPlayer {
  public:
    // A tester's script reports what it cannot find; a bot that acts on what it sees and
    // simply tries again later does not (reportMissing false).
    ScriptPlayer(std::vector<ScriptEvent> events, ScriptHooks hooks, bool reportMissing = true);
    void BeforeFrame(World& world);
    bool finished() const { return next_ >= events_.size() && pending_.empty(); }

  private:
    struct Raw {
        double t;
        int kind;  // Input::EventKind
        glm::vec2 point;
        std::string key;
        std::string widget;  // when set, the point is the widget's, found as the event plays
        float wheel = 0.0f;
    };
    void Expand(World& world, const ScriptEvent& e);

    std::vector<ScriptEvent> events_;
    ScriptHooks hooks_;
    bool reportMissing_ = true;
    size_t next_ = 0;
    std::vector<Raw> pending_;  // taps and drags spread over the following frames
};

// Writes the pointer and key events of a run in the script format.
class ScriptRecorder {
  public:
    explicit ScriptRecorder(std::ostream& out) : out_(out) {}
    // Call after each frame's input was applied (the events of World::input().FrameEvents()).
    void AfterInput(const World& world);

  private:
    std::ostream& out_;
};

glm::vec2 ReferenceToScreen(const World& world, glm::vec2 referenceTopLeft);
glm::vec2 ScreenToReference(const World& world, glm::vec2 screenBottomLeft);

}  // namespace engine
