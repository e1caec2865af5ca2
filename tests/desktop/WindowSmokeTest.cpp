// Starts the real game window under a virtual X server and looks at what it drew.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Pixels as packed bytes, three per pixel. A file that could not be opened leaves both sizes at 0
// and rgb empty, which is why the tests check the width before anything else.
struct Image {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Image Load(const fs::path& file) {
    Image img;
    int channels = 0;
    // The last argument makes stb convert to three channels whatever the PNG holds, while channels
    // receives the file's own count. The buffer is therefore width * height * 3 bytes, 1,080,000
    // for a 450x800 shot.
    unsigned char* data = stbi_load(file.c_str(), &img.width, &img.height, &channels, 3);
    if (data) {
        img.rgb.assign(data, data + static_cast<size_t>(img.width) * img.height * 3);
        stbi_image_free(data);
    }
    return img;
}

// Compares each byte with the same channel of the first pixel: byte 7, the green of the third
// pixel, is held against byte 1. An image with no pixels or just one counts as one colour, so it
// fails the blank checks too.
bool OneColour(const Image& img) {
    for (size_t i = 3; i < img.rgb.size(); ++i)
        if (img.rgb[i] != img.rgb[i % 3]) return false;
    return true;
}

// Asks the shell, whose command -v exits with 0 when it finds the program. The name goes into the
// command line as it stands, so pass a plain program name.
bool OnPath(const char* program) {
    const std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// A file that cannot be opened gives an empty string, so a check for an empty result passes both
// for an empty file and for one that was never made.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(WindowSmokeTest, DrawsAMovingSceneIntoScreenshots) {
    // xvfb-run is a script that starts Xvfb itself, so having one without the other is not enough.
    if (!OnPath("xvfb-run") || !OnPath("Xvfb"))
        GTEST_SKIP() << "xvfb-run or Xvfb is not installed (scripts/install-deps.sh adds them)";
    const fs::path exe = fs::path(VANTREL_TEST_BINARY_DIR) / "app" / "vantrel";
    ASSERT_TRUE(fs::exists(exe)) << exe << " is not built";

    // The process id keeps test processes running at the same time apart, and the removal clears
    // what an earlier process with the same id may have left.
    const fs::path dir = fs::temp_directory_path() / ("vantrel-smoke-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path first = dir / "first.png", second = dir / "second.png";
    // The variable set in front of xvfb-run reaches the game through the inherited environment,
    // and -a picks a free server number so that parallel runs do not collide. Each --screenshot is
    // paired with its own --screenshot-at, and the quit at 1.3 must stay later than the second
    // shot at 1.2. The virtual screen is larger than the 450x800 window, so the window fits on it.
    const std::string cmd = "VANTREL_CONFIG_DIR='" + (dir / "config").string() +
                            "' xvfb-run -a -s '-screen 0 720x1280x24' '" + exe.string() +
                            "' --data-dir '" + (dir / "data").string() + "' --screenshot '" +
                            first.string() + "' --screenshot-at 0.4 --screenshot '" +
                            second.string() + "' --screenshot-at 1.2 --quit-after 1.3 > '" +
                            (dir / "out.txt").string() + "' 2>&1";
    // std::system returns a wait status, and 0 means a normal exit with code 0. If the assertion
    // below fails the test returns at once, leaving the folder and its out.txt on disk.
    const int rc = std::system(cmd.c_str());
    const std::string output = ReadFile(dir / "out.txt");
    ASSERT_EQ(rc, 0) << output;

    const Image a = Load(first), b = Load(second);
    ASSERT_GT(a.width, 0) << "first screenshot missing or unreadable\n" << output;
    ASSERT_GT(b.width, 0) << "second screenshot missing or unreadable\n" << output;
    // The default window is portrait.
    EXPECT_EQ(a.width, 450);
    EXPECT_EQ(a.height, 800);
    EXPECT_FALSE(OneColour(a)) << "the first frame is blank";
    EXPECT_FALSE(OneColour(b)) << "the second frame is blank";
    // Compares the whole pixel buffers, so one differing byte between the shots at 0.4 and 1.2 is
    // enough.
    EXPECT_NE(a.rgb, b.rgb) << "nothing moved between the two screenshots";
    EXPECT_TRUE(ReadFile(dir / "data" / "errors.log").empty());
    fs::remove_all(dir);
}

// The window opens while the tables are read: a broken one must still stop the start with its
// file and row named, before the data folder is made, and with no window shown.
TEST(WindowSmokeTest, ABrokenTableStopsTheWindowedStartBeforeAnythingIsWritten) {
    if (!OnPath("xvfb-run") || !OnPath("Xvfb"))
        GTEST_SKIP() << "xvfb-run or Xvfb is not installed (scripts/install-deps.sh adds them)";
    const fs::path exe = fs::path(VANTREL_TEST_BINARY_DIR) / "app" / "vantrel";
    const fs::path dir =
        fs::temp_directory_path() / ("vantrel-broken-window-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The table is damaged in a copy, so the content folder that other tests read stays as it was.
    fs::copy(fs::path(VANTREL_CONTENT_DIR), dir / "content", fs::copy_options::recursive);
    const fs::path table = dir / "content" / "config" / "Level.json";
    std::string text = ReadFile(table);
    // The quotes are part of the search, so longer keys that merely contain HP do not match. They
    // also make the match four characters long, the length replaced below.
    const size_t hp = text.find("\"HP\"");
    ASSERT_NE(hp, std::string::npos);
    text.replace(hp, 4, "\"Hp\"");  // the first wave row loses its hit points
    // The unnamed stream is closed at the end of this statement, so the whole text is on disk
    // before the game starts.
    std::ofstream(table, std::ios::trunc) << text;

    const std::string cmd = "VANTREL_CONFIG_DIR='" + (dir / "config").string() +
                            "' xvfb-run -a -s '-screen 0 450x800x24' '" + exe.string() +
                            "' --content '" + (dir / "content").string() + "' --data-dir '" +
                            (dir / "data").string() + "' --quit-after 1 > '" +
                            (dir / "out.txt").string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string output = ReadFile(dir / "out.txt");
    // The exit code sits inside the wait status: on Linux an exit with 1 comes back as 256, so rc
    // itself cannot be compared with 1.
    EXPECT_EQ(WEXITSTATUS(rc), 1) << output;
    EXPECT_NE(output.find("Cannot start: the content in " + (dir / "content").string()),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("config/Level"), std::string::npos) << output;
    EXPECT_NE(output.find("HP"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(dir / "data")) << output;
    fs::remove_all(dir);
}

// What --bench-frames prints of the start: the process's age can only be the longer figure.
TEST(WindowSmokeTest, BenchFramesSaysHowLongTheStartTookFromTheProcessStart) {
    if (!OnPath("xvfb-run") || !OnPath("Xvfb"))
        GTEST_SKIP() << "xvfb-run or Xvfb is not installed (scripts/install-deps.sh adds them)";
    const fs::path exe = fs::path(VANTREL_TEST_BINARY_DIR) / "app" / "vantrel";
    const fs::path dir = fs::temp_directory_path() / ("vantrel-start-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Error output is thrown away here instead of being merged, so out.txt holds just what the
    // game prints to standard output.
    const std::string cmd = "VANTREL_CONFIG_DIR='" + (dir / "config").string() +
                            "' xvfb-run -a -s '-screen 0 450x800x24' '" + exe.string() +
                            "' --data-dir '" + (dir / "data").string() + "' --bench-frames 1 > '" +
                            (dir / "out.txt").string() + "' 2>/dev/null";
    const int rc = std::system(cmd.c_str());
    const std::string output = ReadFile(dir / "out.txt");
    ASSERT_EQ(rc, 0) << output;
    int sinceStart = -1, sinceMain = -1, cpu = -1;
    const size_t at = output.find("start: first frame ");
    ASSERT_NE(at, std::string::npos) << output;
    // sscanf returns how many numbers it converted, so 3 means that the text matched as far as the
    // third figure. The -1 starting values can then no longer be in place.
    ASSERT_EQ(std::sscanf(output.c_str() + at,
                          "start: first frame %d ms after the process started, %d ms after main "
                          "(%d ms of the game thread's CPU)",
                          &sinceStart, &sinceMain, &cpu),
              3)
        << output;
    EXPECT_GE(sinceStart, sinceMain) << output;
    EXPECT_GT(sinceMain, 0) << output;
    EXPECT_GT(cpu, 0) << output;
    EXPECT_LT(sinceStart, 60000) << output;
    fs::remove_all(dir);
}

TEST(WindowSmokeTest, WithoutADisplaySaysHowToRunHeadless) {
    const fs::path exe = fs::path(VANTREL_TEST_BINARY_DIR) / "app" / "vantrel";
    ASSERT_TRUE(fs::exists(exe)) << exe << " is not built";
    const fs::path dir =
        fs::temp_directory_path() / ("vantrel-nodisplay-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // Both variables are removed so that the game finds neither an X nor a Wayland display, even
    // when the tests run from a desktop session. No virtual server is involved, so this test needs
    // no skip.
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + exe.string() +
                            "' --data-dir '" + (dir / "data").string() + "' > '" +
                            (dir / "out.txt").string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    const std::string output = ReadFile(dir / "out.txt");
    EXPECT_NE(rc, 0);
    EXPECT_NE(output.find("--headless"), std::string::npos) << output;
    // Both output streams go to out.txt, so one newline means the whole output is a single line.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    // Nothing was opened or written for a run that cannot start.
    EXPECT_FALSE(fs::exists(dir / "data"));
    fs::remove_all(dir);
}

}  // namespace
