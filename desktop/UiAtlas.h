#pragma once
// The UI pass's pictures and text lines as GL textures: one shared atlas for all that fit, a
// texture of its own for the rest (see UiAtlasLayout). Each image keeps its pixels, so a repack
// can lay the atlas out anew without drawing anything again.
#include "desktop/UiAtlasLayout.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::desktop {

class UiAtlas {
  public:
    static constexpr int kSize = 1024;
    // Where to sample an image: uv0 is its top-left corner (its first pixel row), uv1 its
    // bottom-right one. Valid until the next Add.
    struct Region {
        unsigned texture = 0;
        glm::vec2 uv0{0.0f}, uv1{1.0f};
    };

    UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;
    ~UiAtlas();

    // Needs a current context.
    void Init();
    // An image from RGBA pixels, top row first; its id is never 0.
    uint32_t Add(int width, int height, std::vector<uint8_t> rgba);
    void Remove(uint32_t id);
    Region Where(uint32_t id) const;
    // Pure white: texture times colour is the colour.
    Region White() const;

  private:
    struct Image {
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        unsigned ownTexture = 0;  // while it is not in the atlas
    };
    void Upload(uint32_t id, Image& image);

    UiAtlasLayout layout_;
    std::unordered_map<uint32_t, Image> images_;
    unsigned texture_ = 0;
    uint32_t lastId_ = 0, white_ = 0;
    std::vector<uint8_t> bordered_;
};

}  // namespace engine::desktop
