// The logs stay small whatever the game is fed: long lines are cut, files rotate.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// The limit counts bytes of the text itself; the dots and the note come on top. A text of exactly
// the limit stays whole. In the last case a cut at 10 would fall between the two bytes of one
// character, so only 9 are kept, while the note gives the full 12.
TEST(Log, QuotedInputIsCutOnACharacterBoundaryAndSaysHowLongItWas) {
    struct Case {
        std::string text;
        std::size_t max;
        std::string cut;
    };
    const Case cases[] = {
        {"short", 10, "short"},
        {"0123456789", 10, "0123456789"},
        {"0123456789X", 10, "0123456789... (11 bytes)"},
        // "\xc3\xbc" is one character: never split in the middle.
        {"abcdefghi\xc3\xbcz", 10, "abcdefghi... (12 bytes)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::log::Cut(c.text, c.max), c.cut) << c.text;
    }
    // The closing quote comes before the length note, so the note cannot be taken for part of the
    // text.
    EXPECT_EQ(engine::log::Quote("0123456789X", 10), "\"0123456789...\" (11 bytes)");
}

TEST(Log, AHugeLineReachesEverySinkCut) {
    // Keeps the line off the console while the capture still receives it; the level is put back
    // below.
    engine::log::SetConsoleLevel(spdlog::level::off);
    engine::log::Capture capture;
    const std::string tenMegabytes(10 * 1024 * 1024, 'x');
    engine::log::Error().error("bad price text {}", tenMegabytes);
    engine::log::SetConsoleLevel(spdlog::level::trace);
    ASSERT_EQ(capture.ErrorLines().size(), 1u);
    const std::string& line = capture.ErrorLines()[0];
    // The slack of 32 bytes leaves room for the dots and the length note, 20 bytes here.
    EXPECT_LT(line.size(), engine::log::kMaxLineBytes + 32);
    EXPECT_EQ(line.rfind("bad price text xxx", 0), 0u);
    // The 15 bytes of "bad price text " plus 10485760 bytes of x: the length is that of the whole
    // message.
    EXPECT_NE(line.find("(10485775 bytes)"), std::string::npos) << line.substr(line.size() - 40);
}

TEST(Log, FilesRotateInsteadOfGrowing) {
    const fs::path dir = fs::temp_directory_path() / ("vantrel-logs-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    ASSERT_TRUE(engine::log::OpenFiles(dir));
    engine::log::SetConsoleLevel(spdlog::level::off);
    // Short enough not to be cut, so the number of bytes written can be worked out. Three files'
    // worth forces the log to rotate.
    const std::string line(engine::log::kMaxLineBytes - 100, 'y');
    const std::size_t lines = 3 * engine::log::kMaxFileBytes / line.size();
    for (std::size_t i = 0; i < lines; ++i) engine::log::Dev().info("{}", line);
    // Buffered lines must reach the disk before the sizes are read.
    engine::log::Dev().flush();
    engine::log::SetConsoleLevel(spdlog::level::trace);

    EXPECT_LE(fs::file_size(dir / "vantrel.log"), engine::log::kMaxFileBytes);
    EXPECT_TRUE(fs::exists(dir / "vantrel.1.log"));
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("vantrel.", 0) == 0) ++files;
    EXPECT_EQ(files, 1 + engine::log::kKeptFiles);
    fs::remove_all(dir);
}

}  // namespace
