#pragma once
// Draws the UI canvases over the 3D view from the UI's draw list: rectangles with colour and
// fill, generated pictures for sprites that name one, and text rendered with SDL2_ttf, the
// pictures and text cached in one atlas. The toast's canvas sorts last, so it lands on top.
// A pass is one vertex stream, drawn in as few calls as the painter's order allows.
#include "desktop/UiAtlas.h"
#include "desktop/UiDrawStream.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/PictureBook.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {
class World;
}

namespace engine::desktop {

class UiPass {
  public:
    UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    ~UiPass();

    // Needs a current context. Text is left out (and said once) when no font is found.
    bool Init(std::string& error);
    // The world's UI between items made outside it (the advert overlay): `under` first, `over`
    // last, all in one stream.
    void Draw(World& world, glm::ivec2 screenSize, const std::vector<ui::UiDrawItem>& under = {},
              const std::vector<ui::UiDrawItem>& over = {});
    // GL draw calls made since the start.
    uint64_t drawCalls() const { return drawCalls_; }

  private:
    struct TextTexture {
        uint32_t image = 0;  // in the atlas; 0: nothing to draw
        glm::ivec2 size{0};
        int64_t lastUsedFrame = 0;
    };
    using TextKey = std::tuple<std::string, int, int>;  // text, pixel size, wrap width
    struct PictureTexture {
        uint32_t image = 0;  // in the atlas; 0: no drawing for the id, the plain colour is drawn
        int64_t lastUsedFrame = 0;
    };
    using PictureKey = std::tuple<std::string, int, int>;  // picture id, width, height
    // What an item samples, found before any vertex is made: adding an image may move others.
    struct Source {
        uint32_t image = 0;  // 0: plain colour (an image) or nothing (a text)
        glm::ivec2 textSize{0};
    };

    void DrawItems(std::initializer_list<const std::vector<ui::UiDrawItem>*> lists,
                   glm::ivec2 screenSize);
    Source Resolve(const ui::UiDrawItem& item);
    void AddImage(const ui::UiDrawItem& item, const Source& source);
    void AddText(const ui::UiDrawItem& item, const Source& source);
    TTF_Font* Font(int pixelSize);
    TextTexture* TextureFor(const std::string& text, int pixelSize, int wrapWidth);
    // The generated picture for a widget of that size on screen; 0 when there is no drawing.
    uint32_t PictureFor(const std::string& pictureId, glm::vec2 screenSize);
    PictureKey PictureKeyFor(const std::string& pictureId, glm::vec2 screenSize) const;
    const ui::PictureBook& BookFor(const std::string& pictureId) const;
    // Draws the pictures the lists need that are not in the atlas yet, side by side.
    void DrawNewPictures(std::initializer_list<const std::vector<ui::UiDrawItem>*> lists);
    void EvictUnused();

    unsigned program_ = 0, vao_ = 0, vbo_ = 0;
    int uScreen_ = -1, uTexture_ = -1;
    glm::ivec2 screen_{1};
    std::filesystem::path fontFile_;
    bool ttfReady_ = false;
    std::map<int, TTF_Font*> fonts_;
    std::map<TextKey, TextTexture> texts_;
    std::map<PictureKey, PictureTexture> pictures_;
    std::map<PictureKey, std::vector<uint8_t>> drawnAhead_;  // by DrawNewPictures, this frame
    // The world's "Pictures" (the game's art, from its content), then the overlay's own.
    std::shared_ptr<ui::PictureBook> worldPictures_;
    ui::PictureBook ownPictures_;
    int64_t frame_ = 0;
    std::vector<ui::UiDrawItem> items_;
    UiAtlas atlas_;
    std::vector<Source> sources_;
    UiDrawStream stream_;
    uint64_t drawCalls_ = 0;
};

}  // namespace engine::desktop
