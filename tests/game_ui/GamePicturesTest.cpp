// The generated pictures behind the game's sprite atlases.
#include "content/ui/Atlases.h"
#include "content/ui/GamePictures.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/PictureBook.h"
#include "engine/ui/SpriteAtlas.h"

#include <gtest/gtest.h>

#include <set>

namespace vantrel::content {
namespace {

using engine::World;
namespace ui = engine::ui;

// Share of the picture that is at least half covered.
double Coverage(const std::vector<uint8_t>& rgba) {
    size_t covered = 0;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4. Two pixels
    // with alphas 255 and 100 give a share of 0.5. An empty buffer would divide zero by zero, so
    // callers check the size first.
    for (size_t i = 3; i < rgba.size(); i += 4) covered += rgba[i] >= 128;
    return static_cast<double>(covered) / static_cast<double>(rgba.size() / 4);
}

TEST(GamePictures, EveryPictureTheGameAtlasesNameIsDrawnByTheBookRegisteredWithThem) {
    World world;
    RegisterAtlases(world);
    const auto book = world.resources().Load<ui::PictureBook>("Pictures");
    ASSERT_NE(book, nullptr);
    std::set<std::string> ids;
    for (const char* name : {"Sprites", "SpritesWuqi"}) {
        auto atlas = world.resources().Load<ui::SpriteAtlas>(name);
        ASSERT_NE(atlas, nullptr) << name;
        // The atlas has no listing; the content's names are known from the sprites it
        // hands out, so walk the weapon levels and the general names the HUD uses.
        if (std::string(name) == "SpritesWuqi") {
            for (int lv = 1; lv <= 30; ++lv)
                if (auto s = atlas->GetSprite(std::to_string(lv))) ids.insert(s->pictureId);
        } else {
            for (const char* s : {"m_jinbi", "m_zuanshi", "tips1", "luckjl1", "luckjl2", "luckjl3",
                                  "luckjl4", "luckjl5", "luckjl6", "button1", "panel", "lock",
                                  "delect", "level", "boss", "guang", "hand"})
                if (auto sprite = atlas->GetSprite(s)) ids.insert(sprite->pictureId);
        }
    }
    // Thirty levels and seventeen general names give at most 47 ids. Names without a sprite are
    // skipped above and shared pictures count once in the set, so this bound is what catches an
    // atlas that hands out too little.
    ASSERT_GT(ids.size(), 40u);
    for (const std::string& id : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(book->Knows(id));
        const auto square = book->Draw(id, 64, 64);
        ASSERT_EQ(square.size(), 64u * 64u * 4u);
        const double c = Coverage(square);
        EXPECT_GT(c, 0.08) << "hardly anything drawn";
        // Of 4,096 pixels, a shape must cover at least 328 and at most 3,973. The rounded
        // rectangle may come closer to full, but its cut corners still have to leave something
        // open.
        EXPECT_LT(c, id == "shape:roundrect" ? 1.0 : 0.97) << "a plain block, not a shape";
    }
}

TEST(GamePictures, WeaponLevelsLookDifferentAndUnknownIdsFallBackToTheColour) {
    const auto book = MakeGamePictures();
    std::set<std::vector<uint8_t>> looks;
    for (int lv = 1; lv <= 30; ++lv)
        looks.insert(book->Draw("weapon" + std::to_string(lv), 48, 48));
    // The set compares whole pixel buffers, so two levels drawn alike would merge into one entry
    // and bring the count below 30.
    EXPECT_EQ(looks.size(), 30u);

    // Near misses of valid ids: no id, an unknown shape, a weapon without a level, level 0 and a
    // level that is not a number. Knows and Draw must agree on them.
    for (const char* id : {"", "shape:teapot", "weapon", "weapon0", "weaponx1"}) {
        EXPECT_FALSE(book->Knows(id)) << id;
        EXPECT_TRUE(book->Draw(id, 32, 32).empty()) << id;
    }
    EXPECT_TRUE(book->Draw("shape:coin", 0, 32).empty());
}

TEST(GamePictures, ARoundedPanelFillsItsWideRectAndACoinStaysRoundInIt) {
    const auto book = MakeGamePictures();
    const int w = 128, h = 32;
    const auto panel = book->Draw("shape:roundrect", w, h);
    const auto coin = book->Draw("shape:coin", w, h);
    auto alphaAt = [&](const std::vector<uint8_t>& p, int x, int y) {
        // Row first, then column, four bytes a pixel, alpha last: the point (8, 16) in a picture
        // 128 wide is byte (16 * 128 + 8) * 4 + 3 = 8227.
        return p[(static_cast<size_t>(y) * w + x) * 4 + 3];
    };
    EXPECT_GT(alphaAt(panel, 8, h / 2), 200) << "the panel reaches its ends";
    EXPECT_LT(alphaAt(panel, 0, 0), 60) << "with rounded corners";
    EXPECT_GT(alphaAt(coin, w / 2, h / 2), 200);
    // A disc 32 high in the middle of 128 spans about x 48 to 80, so x = 8 is clear of it.
    // Stretched to the full width it would cover this point.
    EXPECT_EQ(alphaAt(coin, 8, h / 2), 0) << "the coin is a disc in the middle, not stretched";
}

}  // namespace
}  // namespace vantrel::content
