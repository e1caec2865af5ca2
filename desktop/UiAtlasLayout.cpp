#include "desktop/UiAtlasLayout.h"

// stb_rect_pack is a single-header library: its implementation is compiled here, once.
#define STB_RECT_PACK_IMPLEMENTATION
#define STBRP_STATIC
#include <stb/stb_rect_pack.h>

#include <algorithm>

namespace engine::desktop {

struct UiAtlasLayout::Packer {
    explicit Packer(int size) : nodes(static_cast<size_t>(size)) { Reset(size); }
    void Reset(int size) { stbrp_init_target(&context, size, size, nodes.data(), size); }

    stbrp_context context{};
    std::vector<stbrp_node> nodes;  // one per column: the packer then never rounds widths up
};

UiAtlasLayout::UiAtlasLayout(int size) : size_(size), packer_(std::make_unique<Packer>(size)) {}

UiAtlasLayout::~UiAtlasLayout() = default;

bool UiAtlasLayout::Fits(int width, int height) const {
    // Half the atlas at most, so one large picture cannot crowd out every line of text.
    return width > 0 && height > 0 && width + 2 * kBorder <= size_ &&
           height + 2 * kBorder <= size_ / 2;
}

void UiAtlasLayout::Add(uint32_t id, int width, int height) {
    Image& image = images_[id];
    image = {width, height, std::nullopt};
    if (!Fits(width, height) || PlaceOne(image)) return;
    // Moving every image costs one upload of the atlas: worth it only once an eighth of it
    // has been freed. Until then the image lives on its own.
    if (removedArea_ * 8 >= static_cast<int64_t>(size_) * size_) Repack();
}

void UiAtlasLayout::Remove(uint32_t id) {
    auto it = images_.find(id);
    if (it == images_.end()) return;
    if (it->second.place)
        removedArea_ += static_cast<int64_t>(it->second.width + 2 * kBorder) *
                        (it->second.height + 2 * kBorder);
    images_.erase(it);
}

const UiAtlasLayout::Place* UiAtlasLayout::Find(uint32_t id) const {
    auto it = images_.find(id);
    return it != images_.end() && it->second.place ? &*it->second.place : nullptr;
}

bool UiAtlasLayout::PlaceOne(Image& image) {
    stbrp_rect r{};
    r.w = image.width + 2 * kBorder;
    r.h = image.height + 2 * kBorder;
    if (!stbrp_pack_rects(&packer_->context, &r, 1)) return false;
    image.place = Place{r.x + kBorder, r.y + kBorder};
    return true;
}

void UiAtlasLayout::Repack() {
    ++repacks_;
    removedArea_ = 0;
    packer_->Reset(size_);
    // In id order, so the same images always pack the same way.
    std::vector<uint32_t> ids;
    for (auto& [id, image] : images_) {
        image.place.reset();
        if (Fits(image.width, image.height)) ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    std::vector<stbrp_rect> rects(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        const Image& image = images_[ids[i]];
        rects[i].id = static_cast<int>(i);
        rects[i].w = image.width + 2 * kBorder;
        rects[i].h = image.height + 2 * kBorder;
    }
    stbrp_pack_rects(&packer_->context, rects.data(), static_cast<int>(rects.size()));
    for (const stbrp_rect& r : rects)
        if (r.was_packed)
            images_[ids[static_cast<size_t>(r.id)]].place = Place{r.x + kBorder, r.y + kBorder};
}

}  // namespace engine::desktop
