/*
 * Encodes the pixels to PNG in memory first and touches the disk only once that has worked, so a
 * failed encoding leaves an existing file as it was.
 */
#include "desktop/Png.h"

// stb_image_write is a single-header library: its implementation is compiled here, once, with
// its own warnings left to its authors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <fstream>

namespace engine::desktop {
namespace {

// The encoder may hand over its output in several pieces; each is added to the vector passed as
// context.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<char>*>(context);
    out->insert(out->end(), static_cast<char*>(data), static_cast<char*>(data) + size);
}

}  // namespace

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error) {
    // The buffer must match exactly, as the encoder reads by width and height alone: 2 x 3 pixels
    // need 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        error = "no pixels to write";
        return false;
    }
    std::vector<char> png;
    if (!stbi_write_png_to_func(Append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "PNG encoding failed";
        return false;
    }
    if (file.has_parent_path()) {
        std::error_code ec;
        // The error is not looked at here: without the folder, opening the file fails and the
        // flush below reports it.
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Pushes buffered bytes out so that a late write error is seen; a failed open ends here too.
    if (!out.flush()) {
        error = "cannot write the file";
        return false;
    }
    return true;
}

}  // namespace engine::desktop
