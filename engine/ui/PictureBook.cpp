/*
 * Maps picture ids to drawing callbacks and runs the matching one on a new Picture of the
 * requested size. Exact ids live in a map, while numbered families are searched in the order they
 * were added, so the first matching prefix wins.
 */
#include "engine/ui/PictureBook.h"

namespace engine::ui {

namespace {

// The number after prefix, 1 or more; 0 when id is not prefix and digits only.
int NumberAfter(const std::string& id, const std::string& prefix) {
    if (id.size() <= prefix.size() || id.compare(0, prefix.size(), prefix) != 0) return 0;
    int number = 0;
    for (size_t i = prefix.size(); i < id.size(); ++i) {
        // The limit is tested before the next digit is added, so 99999 is the largest result and a
        // longer number gives 0 instead of overflowing.
        if (id[i] < '0' || id[i] > '9' || number > 9999) return 0;
        number = number * 10 + (id[i] - '0');
    }
    return number;
}

}  // namespace

void PictureBook::Add(std::string id, Drawing drawing) {
    drawings_[std::move(id)] = std::move(drawing);
}

void PictureBook::AddNumbered(std::string prefix, std::function<void(Picture&, int)> drawing) {
    numbered_.emplace_back(std::move(prefix), std::move(drawing));
}

const std::function<void(Picture&, int)>* PictureBook::Numbered(const std::string& id,
                                                                int& number) const {
    for (const auto& [prefix, drawing] : numbered_)
        if ((number = NumberAfter(id, prefix)) > 0) return &drawing;
    return nullptr;
}

bool PictureBook::Knows(const std::string& id) const {
    int number = 0;
    return drawings_.count(id) > 0 || Numbered(id, number);
}

std::vector<uint8_t> PictureBook::Draw(const std::string& id, int width, int height) const {
    if (width <= 0 || height <= 0 || !Knows(id)) return {};
    Picture pic(width, height);
    int number = 0;
    // A numbered match takes precedence over an exact id. Otherwise Knows has already found the id
    // in drawings_, so at() does not throw.
    if (const auto* numbered = Numbered(id, number))
        (*numbered)(pic, number);
    else
        drawings_.at(id)(pic);
    return pic.Pixels();
}

}  // namespace engine::ui
