#pragma once
// The drawings behind sprite picture ids, put in the resources as "Pictures" by whoever owns
// the art; the renderer draws an id it finds here and any other id as the sprite's colour.
#include "engine/ui/VectorPicture.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine::ui {

using Drawing = std::function<void(Picture&)>;

class PictureBook {
  public:
    // Replaces a drawing of the same id.
    void Add(std::string id, Drawing drawing);
    // Every id made of prefix and a number of 1 or more ("weapon12"), drawn with the number.
    void AddNumbered(std::string prefix, std::function<void(Picture&, int)> drawing);

    bool Knows(const std::string& id) const;
    // RGBA, top row first, width x height; empty when the id is unknown or the size is not
    // positive.
    std::vector<uint8_t> Draw(const std::string& id, int width, int height) const;

  private:
    // The numbered drawing for id and its number, or null.
    const std::function<void(Picture&, int)>* Numbered(const std::string& id, int& number) const;

    std::map<std::string, Drawing> drawings_;
    std::vector<std::pair<std::string, std::function<void(Picture&, int)>>> numbered_;
};

}  // namespace engine::ui
