/*
 * Keeps UI images in GL textures and reports where to sample each one. Adding an image asks the
 * layout for a place and then uploads the pixels, either into the shared atlas or into a texture
 * of the image's own. When the layout has repacked, the stored images are all uploaded again from
 * their kept pixels, and some may switch between atlas and own texture. Init has to come before
 * the first Add, and the context must still be current at destruction.
 */
#include "desktop/UiAtlas.h"

#include "desktop/Gl.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine::desktop {
namespace {

void SetFiltering() {
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Null pixels only reserve storage. The new texture stays bound on return.
unsigned MakeTexture(int width, int height, const void* rgba) {
    unsigned tex = 0;
    gl::GenTextures(1, &tex);
    gl::BindTexture(GL_TEXTURE_2D, tex);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetFiltering();
    return tex;
}

}  // namespace

UiAtlas::UiAtlas() : layout_(kSize) {}

UiAtlas::~UiAtlas() {
    for (auto& [id, image] : images_)
        if (image.ownTexture) gl::DeleteTextures(1, &image.ownTexture);
    if (texture_) gl::DeleteTextures(1, &texture_);
}

void UiAtlas::Init() {
    // Never sampled outside the images and their borders, so it is left undefined.
    texture_ = MakeTexture(kSize, kSize, nullptr);
    // Four pixels, so a sample at its centre is white whatever the filter does.
    white_ = Add(4, 4, std::vector<uint8_t>(4 * 4 * 4, 255));
}

uint32_t UiAtlas::Add(int width, int height, std::vector<uint8_t> rgba) {
    const uint32_t id = ++lastId_;
    Image& image = images_[id];
    image = {width, height, std::move(rgba), 0};
    // The layout reports a repack only through this counter. Unchanged means the other images
    // stayed where they were, so uploading the new one is enough.
    const uint64_t repacks = layout_.repacks();
    layout_.Add(id, width, height);
    if (layout_.repacks() == repacks) {
        Upload(id, image);
    } else {
        int own = 0;
        for (auto& [otherId, other] : images_) {
            Upload(otherId, other);
            if (other.ownTexture) ++own;
        }
        log::Dev().info("UI atlas laid out anew: {} images, {} of them on their own",
                        images_.size(), own);
    }
    return id;
}

void UiAtlas::Remove(uint32_t id) {
    auto it = images_.find(id);
    if (it == images_.end()) return;
    if (it->second.ownTexture) gl::DeleteTextures(1, &it->second.ownTexture);
    images_.erase(it);
    layout_.Remove(id);
}

UiAtlas::Region UiAtlas::Where(uint32_t id) const {
    auto it = images_.find(id);
    if (it == images_.end()) return {};
    // An image 4 pixels wide placed at x = 1 spans u from 1/1024 to 5/1024, which leaves its
    // border outside the region.
    if (const UiAtlasLayout::Place* p = layout_.Find(id)) {
        const float size = static_cast<float>(kSize);
        return {texture_, glm::vec2(p->x, p->y) / size,
                glm::vec2(p->x + it->second.width, p->y + it->second.height) / size};
    }
    return {it->second.ownTexture, glm::vec2(0.0f), glm::vec2(1.0f)};
}

UiAtlas::Region UiAtlas::White() const {
    Region r = Where(white_);
    // Both corners collapse to the middle of the image, so the whole shape samples one point. With
    // x from 1 to 5 that is pixel 3, two pixels from either edge.
    r.uv0 = r.uv1 = (r.uv0 + r.uv1) * 0.5f;
    return r;
}

void UiAtlas::Upload(uint32_t id, Image& image) {
    const UiAtlasLayout::Place* p = layout_.Find(id);
    // Without a place the image needs its own texture. One that already has it is left alone,
    // because its pixels never change after Add.
    if (!p) {
        if (!image.ownTexture)
            image.ownTexture = MakeTexture(image.width, image.height, image.rgba.data());
        return;
    }
    if (image.ownTexture) {
        gl::DeleteTextures(1, &image.ownTexture);
        image.ownTexture = 0;
    }
    // The border repeats the edge pixels: what clamping to the edge gave a texture of its own.
    constexpr int b = UiAtlasLayout::kBorder;
    const int w = image.width + 2 * b, h = image.height + 2 * b;
    bordered_.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        // For a 4-pixel-high image h is 6: y = 0 reads row 0, y = 1 to 4 read rows 0 to 3, and y =
        // 5 reads row 3 again.
        const int sy = std::clamp(y - b, 0, image.height - 1);
        const uint8_t* src = image.rgba.data() + static_cast<size_t>(sy) * image.width * 4;
        uint8_t* dst = bordered_.data() + static_cast<size_t>(y) * w * 4;
        const uint8_t* last = src + static_cast<size_t>(image.width - 1) * 4;
        for (int x = 0; x < b; ++x) {
            std::copy_n(src, 4, dst + static_cast<size_t>(x) * 4);
            std::copy_n(last, 4, dst + static_cast<size_t>(w - 1 - x) * 4);
        }
        std::copy_n(src, static_cast<size_t>(image.width) * 4, dst + static_cast<size_t>(b) * 4);
    }
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, p->x - b, p->y - b, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                      bordered_.data());
}

}  // namespace engine::desktop
