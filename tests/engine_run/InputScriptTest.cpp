/*
 * Tests input scripts, which hold one JSON object per line, from parsing through playback to
 * recording. Bad text must make ParseInputScript fail with a line number and a short message. Good
 * text becomes events that a ScriptPlayer feeds into a world, with BeforeFrame called ahead of
 * each Step. A ScriptRecorder works on the other side of the step, and its output has to parse and
 * replay on the same frames.
 */
#include "engine/core/KeyNames.h"
#include "engine/core/World.h"
#include "engine/run/InputScript.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace engine;

namespace {

TEST(InputScript, MalformedLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // The large slot numbers are chosen for what a narrowing cast would make of them: 4294967299
    // is 2^32 + 3 and would pass as slot 3, while 18446744073709551615 would become -1. Slot 0 is
    // refused as well.
    const Case cases[] = {
        {"{\"t\": 1, \"press\": [1, 2]}\n{\"t\": 2, \"press\": [1]}\n", 2,
         "\"press\" needs [x, y]"},
        {"\n{\"t\": 1, \"tap\": {\"slot\": \"3\"}}\n", 2, "\"tap\" needs {\"slot\": N}"},
        {"{\"press\": [1, 2]}\n", 1, "missing number \"t\""},
        {"{\"t\": 1, \"jump\": true}\n", 1, "no event"},
        {"{\"t\": 1, \"press\": [1, 2]}\nnot json\n", 2, "not JSON"},
        {"{\"t\": -1, \"key\": \"Escape\"}\n", 1, "negative"},
        // Numbers beyond a double used to escape as an uncaught exception.
        {"{\"t\": 1e400, \"key\": \"Escape\"}\n", 1, "number overflow"},
        {"{\"t\": 1, \"press\": [1e400, 2]}\n", 1, "number overflow"},
        // Slot numbers that would wrap to a small int.
        {"{\"t\": 1, \"tap\": {\"slot\": 18446744073709551615}}\n", 1, "slot number"},
        {"{\"t\": 1, \"tap\": {\"slot\": 4294967299}}\n", 1, "slot number"},
        {"{\"t\": 1, \"drag\": {\"from\": -2147483648, \"to\": 3}}\n", 1, "slot numbers"},
        {"{\"t\": 1, \"drag\": {\"from\": 2, \"to\": 0}}\n", 1, "slot numbers"},
        {"{\"t\": 1, \"press\": [1e30, 2]}\n", 1, "\"press\" needs [x, y]"},
        {"{\"t\": 1, \"key\": \"Escpae\"}\n", 1, "unknown key name \"Escpae\""},
        {"{\"t\": 1, \"key\": \"\"}\n", 1, "unknown key name"},
        {"{\"t\": 1, \"scroll\": [1, 2]}\n", 1, "\"scroll\" needs [x, y] and \"by\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        std::vector<ScriptEvent> events;
        ScriptError error;
        EXPECT_FALSE(ParseInputScript(in, events, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.message.find(c.message), std::string::npos) << error.message;
    }
}

// A name is either a listed word or a single character. The last good one is two bytes long but
// one UTF-8 character, and its first byte alone is refused below.
TEST(InputScript, KeyNamesAreTheOnesTheDesktopSends) {
    for (const char* name :
         {"Escape", "Return", "Space", "F11", "Left Shift", "Keypad 5", "A", "7", "/", "\xc3\x9c"})
        EXPECT_TRUE(IsKeyName(name)) << name;
    // Matching is case sensitive, and the space bar goes by its word, not by the character itself.
    for (const char* name : {"escape", "Esc", "AB", "\t", " ", "\xc3", "F99", "Keypad"})
        EXPECT_FALSE(IsKeyName(name)) << name;
}

TEST(InputScript, AHugeBadLineIsQuotedShort) {
    // 1 << 20 is 1048576, the length of the key name that the message has to give in place of the
    // whole text.
    std::istringstream in("{\"t\": 1, \"key\": \"" + std::string(1 << 20, 'x') + "\"}\n");
    std::vector<ScriptEvent> events;
    ScriptError error;
    ASSERT_FALSE(ParseInputScript(in, events, error));
    // The failure output is cut too, so a broken limit does not print a megabyte.
    EXPECT_LT(error.message.size(), 200u) << error.message.substr(0, 300);
    EXPECT_NE(error.message.find("1048576 bytes"), std::string::npos) << error.message;
}

// Records what a component sees during Update, which is where game code reads input. Within one
// frame a press is noted before a release, whatever order they arrived in.
struct PointerLog : Component {
    std::vector<std::string> seen;
    void Update() override {
        const Input& in = world().input();
        if (in.PointerDown()) seen.push_back("down");
        if (in.PointerUp()) seen.push_back("up");
        if (in.KeyDown("Escape")) seen.push_back("esc");
    }
};

TEST(InputScript, TapAndDragBecomePressMoveReleaseOnSeparateFrames) {
    World world;
    auto* log = world.CreateObject("log")->AddComponent<PointerLog>();
    std::istringstream in(
        "{\"t\": 0.5, \"tap\": {\"slot\": 3}}\n{\"t\": 1.0, \"drag\": {\"from\": 2, \"to\": 3}}\n"
        "{\"t\": 2.0, \"key\": \"Escape\"}\n");
    std::vector<ScriptEvent> events;
    ScriptError error;
    ASSERT_TRUE(ParseInputScript(in, events, error));
    std::vector<int> asked;
    // Turns a slot into a screen point when the player needs it, here slot 3 into (300, 50), and
    // logs each request so that the test can check their order.
    ScriptPlayer player(events, {[&](int slot) -> std::optional<glm::vec2> {
                                     asked.push_back(slot);
                                     return glm::vec2(100.0f * slot, 50.0f);
                                 },
                                 {}});
    glm::vec2 releasedAt{0.0f};
    // 150 frames of 1/45 s cover about 3.3 s, well past the last event at 2.0 s.
    for (int i = 0; i < 150; ++i) {
        player.BeforeFrame(world);
        world.Step(1.0f / 45.0f);
        // The frame's input can still be read after Step. Later releases overwrite earlier ones,
        // so the end of the drag is what remains.
        if (world.input().PointerUp()) releasedAt = world.input().PointerPosition();
    }
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(log->seen, (std::vector<std::string>{"down", "up", "down", "up", "esc"}));
    // The tap looks up its slot once; the drag looks up its start and then its end.
    EXPECT_EQ(asked, (std::vector<int>{3, 2, 3}));
    EXPECT_EQ(releasedAt, glm::vec2(300.0f, 50.0f));
}

TEST(InputScript, ARecordingReplaysTheSameInputOnTheSameFrames) {
    std::ostringstream recorded;
    // Each entry pairs a frame number with a value, so an event replayed one frame late fails even
    // if its position is right.
    std::vector<std::pair<int64_t, glm::vec2>> original, replayed;
    std::vector<std::pair<int64_t, float>> wheel, wheelReplayed;
    auto wheelOf = [](World& world, std::vector<std::pair<int64_t, float>>& out) {
        for (const Input::Event& e : world.input().FrameEvents())
            if (e.kind == Input::EventKind::Scroll)
                out.emplace_back(world.time().frameCount, e.wheel);
    };
    {
        World world;
        // The recorder goes out of scope with this block, before the recorded text is read back.
        ScriptRecorder recorder(recorded);
        for (int i = 0; i < 40; ++i) {
            if (i == 5) world.input().QueuePress({100.0f, 200.0f});
            if (i == 9) world.input().QueueMove({150.0f, 250.0f});
            if (i == 12) world.input().QueueRelease({160.0f, 260.0f});
            if (i == 20) world.input().QueueScroll({300.0f, 400.0f}, -2.0f);
            world.Step(1.0f / 45.0f);
            // Must follow Step, since the queued events become the frame's input there.
            recorder.AfterInput(world);
            if (world.input().PointerDown() || world.input().PointerUp())
                original.emplace_back(world.time().frameCount, world.input().PointerPosition());
            wheelOf(world, wheel);
        }
    }
    // Without this, two empty wheel lists would compare equal and prove nothing.
    ASSERT_EQ(wheel.size(), 1u);
    World world;
    std::istringstream in(recorded.str());
    std::vector<ScriptEvent> events;
    ScriptError error;
    ASSERT_TRUE(ParseInputScript(in, events, error)) << error.message;
    // No slot lookup is passed, so the replay has to manage with the recorded positions alone.
    ScriptPlayer player(events, {});
    // Same frame count and step length as the recording, which makes the frame numbers comparable.
    for (int i = 0; i < 40; ++i) {
        player.BeforeFrame(world);
        world.Step(1.0f / 45.0f);
        if (world.input().PointerDown() || world.input().PointerUp())
            replayed.emplace_back(world.time().frameCount, world.input().PointerPosition());
        wheelOf(world, wheelReplayed);
    }
    EXPECT_EQ(wheelReplayed, wheel);
    // Stops here on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(replayed.size(), original.size());
    for (size_t i = 0; i < original.size(); ++i) {
        EXPECT_EQ(replayed[i].first, original[i].first);
        EXPECT_NEAR(replayed[i].second.x, original[i].second.x, 0.1f);
        EXPECT_NEAR(replayed[i].second.y, original[i].second.y, 0.1f);
    }
}

}  // namespace
