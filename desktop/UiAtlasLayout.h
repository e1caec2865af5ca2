#pragma once
// Where each of the UI's pictures and text lines sits in one shared square texture, so a run of
// widgets draws in one call. Every image keeps a one-pixel border of its own edge pixels
// around it, so linear filtering at its edge never picks up a neighbour.
//
// The packer cannot free a single place: a removed image's room comes back when the atlas is
// repacked, which happens when an image finds no room and enough has been removed since the
// last repack to be worth moving every image once. An image that still finds no room (or is
// too large for the atlas) is not placed; its owner draws it from a texture of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace engine::desktop {

class UiAtlasLayout {
  public:
    static constexpr int kBorder = 1;  // pixels on each side
    struct Place {
        int x = 0, y = 0;  // the image's first pixel, inside its border
    };

    explicit UiAtlasLayout(int size);
    UiAtlasLayout(const UiAtlasLayout&) = delete;
    UiAtlasLayout& operator=(const UiAtlasLayout&) = delete;
    ~UiAtlasLayout();

    // A new image of width x height pixels (an id not yet added). After a repack every image
    // may have moved: compare repacks() before and after.
    void Add(uint32_t id, int width, int height);
    void Remove(uint32_t id);
    // Null when the image is not in the atlas.
    const Place* Find(uint32_t id) const;
    // How many times every image was placed anew.
    uint64_t repacks() const { return repacks_; }
    int size() const { return size_; }
    // The largest image the atlas takes: wider or taller ones always live on their own.
    bool Fits(int width, int height) const;

  private:
    struct Image {
        int width = 0, height = 0;
        std::optional<Place> place;
    };
    struct Packer;

    bool PlaceOne(Image& image);
    void Repack();

    int size_;
    std::unique_ptr<Packer> packer_;
    std::unordered_map<uint32_t, Image> images_;
    int64_t removedArea_ = 0;  // since the last repack
    uint64_t repacks_ = 0;
};

}  // namespace engine::desktop
