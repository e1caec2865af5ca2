// The UI pass in batches, without GL: where the atlas puts the images, and how a pass's items
// become draws.
#include "desktop/UiAtlasLayout.h"
#include "desktop/UiDrawStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace engine::desktop {
namespace {

// The size is the image's own, without the border the atlas puts round it.
struct Box {
    uint32_t id;
    int w, h;
};

// Every placed image, with its border, inside the atlas and apart from every other.
void ExpectApart(const UiAtlasLayout& layout, const std::vector<Box>& boxes) {
    constexpr int b = UiAtlasLayout::kBorder;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const UiAtlasLayout::Place* p = layout.Find(boxes[i].id);
        // An image without a place is skipped, so this check alone does not show that anything was
        // placed; the callers test Find for that.
        if (!p) continue;
        ASSERT_GE(p->x - b, 0);
        ASSERT_GE(p->y - b, 0);
        ASSERT_LE(p->x + boxes[i].w + b, layout.size());
        ASSERT_LE(p->y + boxes[i].h + b, layout.size());
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const UiAtlasLayout::Place* q = layout.Find(boxes[j].id);
            if (!q) continue;
            // Two bordered boxes are apart when one ends at or before the other's start on either
            // axis. Touching borders are allowed.
            const bool apart =
                p->x + boxes[i].w + b <= q->x - b || q->x + boxes[j].w + b <= p->x - b ||
                p->y + boxes[i].h + b <= q->y - b || q->y + boxes[j].h + b <= p->y - b;
            ASSERT_TRUE(apart) << "images " << boxes[i].id << " and " << boxes[j].id << " overlap";
        }
    }
}

TEST(UiAtlasLayout, TextThatKeepsChangingAlwaysFindsRoomAndNeverOverlaps) {
    // Labels come and go as the counters change; the live ones take a third of the atlas.
    UiAtlasLayout layout(256);
    // The fixed seed repeats the same run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> width(4, 70), height(6, 24);
    std::deque<Box> live;
    int64_t liveArea = 0;
    for (uint32_t id = 1; id <= 3000; ++id) {
        const Box box{id, width(random), height(random)};
        layout.Add(box.id, box.w, box.h);
        // Checked before the oldest labels are dropped, so the new image has to fit while the live
        // area may be slightly over its limit.
        ASSERT_NE(layout.Find(box.id), nullptr) << "image " << id << " found no room";
        live.push_back(box);
        liveArea += static_cast<int64_t>(box.w) * box.h;
        // Keeps the live images to a third of 65536 pixels, about 21845 without borders, by
        // dropping the oldest first.
        while (liveArea * 3 > 256 * 256) {
            layout.Remove(live.front().id);
            liveArea -= static_cast<int64_t>(live.front().w) * live.front().h;
            live.pop_front();
        }
        // Comparing each pair is quadratic in the live images, so it is done only at every
        // hundredth step.
        if (id % 100 == 0) ExpectApart(layout, {live.begin(), live.end()});
    }
    // The images add up to many times the atlas's area, so the test means something only if freed
    // room was really won back.
    EXPECT_GT(layout.repacks(), 0u);
}

TEST(UiAtlasLayout, RoomFreedComesBackAtTheNextRepackAlsoForImagesOnTheirOwn) {
    // With a border of 1 on each side, 62 x 30 takes 64 x 32, and two of those fill 64 x 64
    // exactly.
    UiAtlasLayout layout(64);
    layout.Add(1, 62, 30);  // with their borders, these two fill the atlas
    layout.Add(2, 62, 30);
    layout.Add(3, 10, 10);
    EXPECT_EQ(layout.Find(3), nullptr);
    EXPECT_EQ(layout.repacks(), 0u) << "nothing was removed: a repack would not help";

    layout.Remove(1);
    // Adding image 4 finds no free room, but a removal has happened since the last packing, so the
    // atlas is repacked. Image 2 keeps half the area, and the other half now takes both 4 and
    // image 3, which had been left out earlier.
    layout.Add(4, 10, 10);
    EXPECT_EQ(layout.repacks(), 1u);
    for (uint32_t id : {2u, 3u, 4u}) EXPECT_NE(layout.Find(id), nullptr) << id;
    EXPECT_EQ(layout.Find(1), nullptr);
    ExpectApart(layout, {{2, 62, 30}, {3, 10, 10}, {4, 10, 10}});
}

TEST(UiAtlasLayout, ImagesTooLargeForTheAtlasLiveOnTheirOwn) {
    // With borders an image may be as wide as the atlas but only half as high: 126 + 2 = 128 and
    // 62 + 2 = 64 still fit, one pixel more either way does not. An empty image gets no place.
    const struct {
        int w, h;
        bool placed;
    } cases[] = {{126, 62, true}, {127, 10, false}, {10, 63, false}, {0, 10, false}};
    for (const auto& c : cases) {
        UiAtlasLayout layout(128);
        layout.Add(1, c.w, c.h);
        EXPECT_EQ(layout.Find(1) != nullptr, c.placed) << c.w << " x " << c.h;
        EXPECT_EQ(layout.Fits(c.w, c.h), c.placed);
    }
}

TEST(UiDrawStream, ItemsJoinTheDrawBeforeThemOnlyWithTheSameTextureAndScissor) {
    using Scissor = UiDrawStream::Scissor;
    // The two clips differ only in height, so a comparison that looked at less than the whole
    // rectangle would join their draws.
    const Scissor none, a = glm::ivec4(0, 0, 10, 10), b = glm::ivec4(0, 0, 10, 20);
    struct Item {
        unsigned texture;
        Scissor scissor;
        int vertices;
    };
    // The range is counted in vertices: the two items clipped by a in the third case join into one
    // draw that starts at 6 and holds 12.
    struct Draw {
        unsigned texture;
        Scissor scissor;
        int first, count;
    };
    const struct {
        std::string what;
        std::vector<Item> items;
        std::vector<Draw> draws;
    } cases[] = {
        {"one texture, no clip: one draw",
         {{1, none, 6}, {1, none, 6}, {1, none, 3}},
         {{1, none, 0, 15}}},
        {"a texture between two of another keeps the order",
         {{1, none, 6}, {2, none, 6}, {1, none, 6}},
         {{1, none, 0, 6}, {2, none, 6, 6}, {1, none, 12, 6}}},
        {"a clip starts and ends draws",
         {{1, none, 6}, {1, a, 6}, {1, a, 6}, {1, b, 6}, {1, none, 6}},
         {{1, none, 0, 6}, {1, a, 6, 12}, {1, b, 18, 6}, {1, none, 24, 6}}},
        {"an item that draws nothing does not split a run",
         {{1, none, 6}, {2, a, 0}, {1, none, 6}, {3, none, 0}},
         {{1, none, 0, 12}}},
        {"nothing drawn, no draws", {{1, none, 0}}, {}},
    };
    // One stream serves all the cases, so Clear must also bring the next draw's first vertex back
    // to 0.
    UiDrawStream stream;
    for (const auto& c : cases) {
        stream.Clear();
        float x = 0.0f;
        for (const Item& item : c.items) {
            // Begin alone must not end a run. In the fourth case the item with texture 2 adds no
            // vertices, so the items around it still form one draw of 12.
            stream.Begin(item.texture, item.scissor);
            // x goes up by one per vertex and so records the order of adding, which the last loop
            // reads back.
            for (int v = 0; v < item.vertices; ++v) stream.Add({x++, 0.0f}, {}, glm::vec4(1.0f));
        }
        // Stops here on a wrong count, since the loop below indexes the stream's draws by the
        // expected number.
        ASSERT_EQ(stream.draws().size(), c.draws.size()) << c.what;
        for (size_t i = 0; i < c.draws.size(); ++i) {
            const UiDrawStream::Draw& d = stream.draws()[i];
            EXPECT_EQ(d.texture, c.draws[i].texture) << c.what << ", draw " << i;
            EXPECT_EQ(d.scissor, c.draws[i].scissor) << c.what << ", draw " << i;
            EXPECT_EQ(d.first, c.draws[i].first) << c.what << ", draw " << i;
            EXPECT_EQ(d.count, c.draws[i].count) << c.what << ", draw " << i;
        }
        // Vertices stay in the order they were added: the painter's order.
        for (size_t v = 0; v < stream.vertices().size(); ++v)
            EXPECT_EQ(stream.vertices()[v].position.x, static_cast<float>(v)) << c.what;
    }
}

}  // namespace
}  // namespace engine::desktop
