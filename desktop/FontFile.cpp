/*
 * Picks one font file by trying an environment variable, then fixed paths, then fontconfig; the
 * first path that exists wins.
 */
#include "desktop/FontFile.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::desktop {
namespace {

// The pattern sits between single quotes in a shell command, so it must not contain one itself. A
// failed popen or no output gives an empty path.
std::filesystem::path AskFontconfig(const char* pattern) {
    const std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return {};
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    pclose(pipe);
    return out;
}

}  // namespace

std::filesystem::path FindUiFont() {
    std::error_code ec;
    if (const char* own = std::getenv("VANTREL_FONT"); own && std::filesystem::exists(own, ec))
        return own;
    // fonts-wqy-microhei carries Latin too; DejaVu is the fallback without Chinese glyphs.
    for (const char* known : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        if (std::filesystem::exists(known, ec)) return known;
    // fc-match answers with its nearest font when the family is absent, so the first pattern can
    // already yield another one.
    for (const char* pattern : {"WenQuanYi Micro Hei", "sans-serif"})
        if (auto p = AskFontconfig(pattern); !p.empty() && std::filesystem::exists(p, ec)) return p;
    return {};
}

}  // namespace engine::desktop
