/*
 * Draws the game's icons and guns from simple shapes and files them by id in a PictureBook. Each
 * drawing function paints fills in order, later ones over earlier ones, mostly in coordinates from
 * about -1 to 1 with y pointing up. The shade passed to each fill runs from dark near 0 to light
 * at 1. MakeGamePictures ties the ids to these functions, and one function draws the whole range
 * of weapons from the level number alone.
 */
#include "content/ui/GamePictures.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace vantrel::content {

namespace {

using engine::ui::Box;
using engine::ui::Capsule;
using engine::ui::Circle;
using engine::ui::Cut;
using engine::ui::Grow;
using engine::ui::Picture;
using engine::ui::Polygon;
using engine::ui::Ring;
using engine::ui::Shape;
using engine::ui::Union;
using glm::vec2;

// Every measure is a share of r, so the single coin and the small ones in a heap look alike. The
// dark disc goes first and the 0.9 disc over it leaves a rim a tenth of r wide: 0.095 for r =
// 0.95.
void Coin(Picture& pic, vec2 c, float r) {
    pic.Fill(Circle(c, r), 0.2f);
    pic.Fill(Circle(c, r * 0.9f), 0.82f);
    pic.Fill(Ring(c, r * 0.68f, r * 0.05f), 0.6f);
    pic.Fill(Box(c, vec2(r * 0.1f, r * 0.38f), r * 0.08f), 0.62f);
    pic.Fill(Circle(c + vec2(-0.35f, 0.35f) * r, r * 0.12f), 1.0f, 0.7f);
}

// The dark outline is the gem's own polygon grown by 0.06 of s, and the same polygon is then
// filled on top. The two point lists must stay equal, or the rim turns uneven; the facets painted
// afterwards reuse those corners.
void Gem(Picture& pic, vec2 c, float s) {
    auto at = [&](float x, float y) { return c + vec2(x, y) * s; };
    pic.Fill(Grow(Polygon({at(-0.9f, 0.3f), at(0, -0.9f), at(0.9f, 0.3f), at(0.5f, 0.75f),
                           at(-0.5f, 0.75f)}),
                  0.06f * s),
             0.18f);
    pic.Fill(
        Polygon({at(-0.9f, 0.3f), at(0, -0.9f), at(0.9f, 0.3f), at(0.5f, 0.75f), at(-0.5f, 0.75f)}),
        0.85f);
    pic.Fill(Polygon({at(-0.9f, 0.3f), at(0.9f, 0.3f), at(0.5f, 0.75f), at(-0.5f, 0.75f)}), 1.0f);
    pic.Fill(Polygon({at(-0.9f, 0.3f), at(0, -0.9f), at(0, 0.3f)}), 0.68f);
    pic.Fill(Polygon({at(-0.25f, 0.3f), at(0, 0.75f), at(-0.5f, 0.75f)}), 0.8f);
}

void Flame(Picture& pic, vec2 c, float s) {
    // k shrinks the flame while its round base stays centred at the same place. The tip drops by 1
    // - k: at k = 1 it stands at 0.95, at k = 0.55 at 0.5, so the bright core keeps inside the
    // outer flame.
    auto flame = [&](float k) {
        return Union({Circle(c + vec2(0, -0.3f) * s, 0.55f * s * k),
                      Polygon({c + vec2(-0.5f * k, -0.15f) * s, c + vec2(0.5f * k, -0.15f) * s,
                               c + vec2(0.0f, 0.95f - (1 - k)) * s})});
    };
    pic.Outlined(flame(1.0f), 0.85f);
    pic.Fill(flame(0.55f), 1.0f);
}

void Box3d(Picture& pic) {
    pic.Outlined(Box({0, -0.1f}, {0.8f, 0.7f}, 0.08f), 0.78f);
    pic.Fill(Box({0, 0.42f}, {0.8f, 0.12f}), 0.55f);
    pic.Fill(Box({0, -0.1f}, {0.13f, 0.7f}), 1.0f);
}

void Multiplier(Picture& pic) {
    pic.Outlined(Circle({0, 0}, 0.9f), 0.7f);
    pic.Fill(Capsule({-0.45f, -0.45f}, {0.45f, 0.45f}, 0.14f), 1.0f);
    pic.Fill(Capsule({-0.45f, 0.45f}, {0.45f, -0.45f}, 0.14f), 1.0f);
}

void RoundRect(Picture& pic) {
    // Takes the picture's real half size instead of a fixed square, so a wide button fills its
    // whole area and keeps round corners of radius 0.35.
    const vec2 h = pic.half();
    const float r = 0.35f;
    pic.Fill(Box({0, 0}, h, r), 0.62f);
    // The half size and the corner radius shrink by the same 0.06, which keeps the darker edge
    // equally wide along the sides and round the corners.
    pic.Fill(Box({0, 0}, h - 0.06f, r - 0.06f), 0.9f);
    // A lighter upper half, as if lit from above.
    pic.Fill(
        [=](vec2 p) {
            // A shape is a signed distance, negative inside, and the larger of two distances is
            // their overlap. -p.y is negative only above the middle, so the light stays in the
            // upper half of the inner box.
            return std::max(Box({0, 0}, h - 0.06f, r - 0.06f)(p), -p.y);
        },
        1.0f, 0.5f);
}

void Lock(Picture& pic) {
    // The shackle: a box whose corner radius equals its half width becomes an arch, and the
    // smaller one cut from it leaves a bar 0.16 thick. Its lower end, at -0.2, vanishes behind the
    // body drawn next, whose top is at 0.12.
    pic.Outlined(Cut(Box({0, 0.3f}, {0.42f, 0.5f}, 0.42f), Box({0, 0.3f}, {0.26f, 0.36f}, 0.26f)),
                 0.7f);
    pic.Outlined(Box({0, -0.38f}, {0.66f, 0.5f}, 0.12f), 0.88f);
    pic.Fill(Union({Circle({0, -0.28f}, 0.13f), Capsule({0, -0.3f}, {0, -0.6f}, 0.06f)}), 0.25f);
}

// Eight teeth round a wheel with a hole: the settings button.
void Gear(Picture& pic) {
    std::vector<Shape> parts{Circle({0, 0}, 0.62f)};
    for (int i = 0; i < 8; ++i) {
        // 0.785398 is an eighth of a full turn in radians, so the eight teeth close the circle
        // evenly. Each tooth starts at the centre and reaches 0.82 + 0.15 = 0.97, just inside the
        // picture's edge.
        const float a = static_cast<float>(i) * 0.785398f;
        parts.push_back(Capsule({0, 0}, {0.82f * std::cos(a), 0.82f * std::sin(a)}, 0.15f));
    }
    // The hole is cut after the union; cut from the wheel alone, it would be filled again by the
    // teeth, which start at the centre.
    pic.Outlined(Cut(Union(std::move(parts)), Circle({0, 0}, 0.26f)), 0.9f);
}

void Pause(Picture& pic) {
    pic.Outlined(
        Union({Box({-0.3f, 0}, {0.16f, 0.66f}, 0.06f), Box({0.3f, 0}, {0.16f, 0.66f}, 0.06f)}),
        0.9f);
}

void Bin(Picture& pic) {
    pic.Outlined(Polygon({{-0.6f, 0.4f}, {-0.48f, -0.9f}, {0.48f, -0.9f}, {0.6f, 0.4f}}), 0.85f);
    pic.Outlined(Box({0, 0.55f}, {0.78f, 0.1f}, 0.04f), 0.85f);
    pic.Outlined(Box({0, 0.72f}, {0.2f, 0.08f}, 0.04f), 0.85f);
    // The lower end of each rib is pulled in to 0.9 of its x, so the outer ribs lean with the
    // bin's tapering sides.
    for (float x : {-0.25f, 0.0f, 0.25f})
        pic.Fill(Capsule({x, 0.2f}, {x * 0.9f, -0.7f}, 0.05f), 0.5f);
}

void Skull(Picture& pic) {
    pic.Outlined(Union({Circle({0, 0.15f}, 0.7f), Box({0, -0.5f}, {0.4f, 0.28f}, 0.08f)}), 0.95f);
    pic.Fill(Circle({-0.28f, 0.1f}, 0.18f), 0.12f);
    pic.Fill(Circle({0.28f, 0.1f}, 0.18f), 0.12f);
    pic.Fill(Polygon({{-0.09f, -0.25f}, {0.09f, -0.25f}, {0.0f, -0.08f}}), 0.12f);
    for (float x : {-0.2f, 0.0f, 0.2f}) pic.Fill(Box({x, -0.62f}, {0.03f, 0.12f}), 0.3f);
}

void Glow(Picture& pic) {
    pic.Fill(Circle({0, 0}, 0.95f), 1.0f, 0.25f);
    pic.Fill(Ring({0, 0}, 0.72f, 0.12f), 1.0f);
}

void Hand(Picture& pic) {
    // The upright capsule is the pointing finger. BuildFeedback works out the guide's fingertip
    // from its upper end, (-0.12, 0.82), so moving it here calls for the same change there.
    const Shape hand = Union({Box({0.05f, -0.4f}, {0.42f, 0.42f}, 0.2f),
                              Capsule({-0.12f, -0.1f}, {-0.12f, 0.82f}, 0.15f),
                              Capsule({-0.35f, -0.3f}, {-0.65f, 0.05f}, 0.13f)});
    pic.Outlined(hand, 0.95f, 0.08f);
    pic.Fill(Capsule({0.12f, -0.05f}, {0.12f, 0.2f}, 0.02f), 0.6f);
    pic.Fill(Capsule({0.32f, -0.05f}, {0.32f, 0.15f}, 0.02f), 0.6f);
}

// A gun seen from the side, muzzle to the right, in the six families of the board models
// (pistol, rifle, shotgun, minigun, rocket launcher, energy cannon); each level of a family
// adds parts, and one pip per level within the family sits under the gun.
void Weapon(Picture& pic, int level) {
    // Five levels to a family: level 12 gives 11 / 5 = 2, the shotgun, and step 11 % 5 = 1, its
    // second form. The clamp keeps levels past 30 in the last family.
    const int family = std::clamp((level - 1) / 5, 0, 5);
    // Past level 30 the step stays at 4. The remainder would start again at 0 and give level 31
    // the plain look of level 26.
    const int step = level > 30 ? 4 : (level - 1) % 5;
    // Parts are sorted by shade, not painted at once, so the outline can be taken round the whole
    // gun before any part is filled.
    std::vector<Shape> body, dark, light;
    switch (family) {
        case 0:
            body = {Box({-0.05f, 0.22f}, {0.42f, 0.13f}, 0.04f),
                    Capsule({-0.3f, 0.1f}, {-0.42f, -0.45f}, 0.13f)};
            dark.push_back(Box({0.42f, 0.22f}, {0.08f, 0.06f}));
            // The steps add up: each test is "at least", so a higher level keeps the parts of the
            // levels before it. The other families follow the same rule.
            if (step >= 1) dark.push_back(Box({0.3f, 0.38f}, {0.03f, 0.04f}));
            if (step >= 2) body.push_back(Box({0.55f, 0.22f}, {0.08f, 0.12f}, 0.02f));
            if (step >= 3) dark.push_back(Box({0.2f, 0.0f}, {0.18f, 0.06f}));
            if (step >= 4) light.push_back(Box({-0.46f, -0.62f}, {0.1f, 0.12f}, 0.03f));
            break;
        case 1:
            body = {Box({-0.1f, 0.15f}, {0.4f, 0.13f}, 0.03f),
                    Polygon({{-0.5f, 0.25f}, {-0.95f, 0.1f}, {-0.95f, -0.15f}, {-0.5f, 0.02f}}),
                    Box({0.1f, -0.12f}, {0.07f, 0.18f}, 0.02f)};
            dark.push_back(Box({0.6f, 0.18f}, {0.32f, 0.04f}));
            if (step >= 1) dark.push_back(Capsule({-0.25f, 0.4f}, {0.15f, 0.4f}, 0.08f));
            if (step >= 2) body.push_back(Box({0.45f, 0.17f}, {0.17f, 0.08f}));
            if (step >= 3)
                dark.push_back(Union({Capsule({0.6f, 0.1f}, {0.5f, -0.35f}, 0.025f),
                                      Capsule({0.6f, 0.1f}, {0.72f, -0.35f}, 0.025f)}));
            if (step >= 4) light.push_back(Box({0.92f, 0.18f}, {0.06f, 0.08f}));
            break;
        case 2:
            body = {Box({-0.2f, 0.1f}, {0.25f, 0.15f}, 0.03f),
                    Polygon({{-0.4f, 0.2f}, {-0.95f, 0.0f}, {-0.95f, -0.25f}, {-0.4f, -0.05f}}),
                    Box({0.4f, -0.04f}, {0.2f, 0.06f}, 0.03f)};
            dark = {Box({0.45f, 0.2f}, {0.45f, 0.05f}), Box({0.45f, 0.08f}, {0.45f, 0.05f})};
            if (step >= 1)
                for (float x : {-0.75f, -0.62f, -0.49f})
                    light.push_back(Box({x, -0.02f}, {0.04f, 0.08f}));
            if (step >= 2) dark.push_back(Box({0.45f, 0.32f}, {0.42f, 0.045f}));
            if (step >= 3) body.push_back(Circle({-0.12f, -0.2f}, 0.2f));
            if (step >= 4)
                for (float x : {0.3f, 0.7f}) light.push_back(Box({x, 0.2f}, {0.03f, 0.17f}));
            break;
        case 3: {
            body = {Box({-0.45f, 0.1f}, {0.3f, 0.25f}, 0.06f),
                    Capsule({-0.55f, 0.45f}, {-0.1f, 0.45f}, 0.05f)};
            const int barrels = 2 + step;
            for (int i = 0; i < barrels; ++i) {
                // Spreads the barrels evenly about y = 0.1, 0.09 apart: two lie at 0.055 and
                // 0.145, six run from -0.125 to 0.325.
                const float y = 0.1f + (static_cast<float>(i) - (barrels - 1) * 0.5f) * 0.09f;
                dark.push_back(Box({0.35f, y}, {0.5f, 0.03f}));
            }
            // The two clamps grow with the barrel count so that they always reach past the
            // outermost barrels: with six, the half height is 0.34 against the 0.255 the barrels
            // need.
            body.push_back(Box({0.2f, 0.1f}, {0.04f, 0.07f + 0.045f * barrels}));
            body.push_back(Box({0.75f, 0.1f}, {0.04f, 0.07f + 0.045f * barrels}));
            if (step >= 2) body.push_back(Box({-0.45f, -0.3f}, {0.22f, 0.14f}, 0.03f));
            if (step >= 4) light.push_back(Box({0.2f, 0.1f}, {0.02f, 0.05f + 0.045f * barrels}));
            break;
        }
        case 4: {
            // One tube up to step 2, two at step 3, three at step 4. They are stacked 0.3 apart
            // with a half height of 0.15, so neighbours touch without a gap.
            const int tubes = step >= 4 ? 3 : step >= 3 ? 2 : 1;
            for (int i = 0; i < tubes; ++i) {
                const float y = 0.05f + 0.3f * static_cast<float>(i);
                body.push_back(Box({-0.1f, y}, {0.65f, 0.15f}, 0.03f));
                light.push_back(
                    Union({Circle({0.62f, y}, 0.14f),
                           Polygon({{0.55f, y - 0.14f}, {0.9f, y}, {0.55f, y + 0.14f}})}));
                if (step >= 1) dark.push_back(Box({-0.78f, y}, {0.05f, 0.19f}));
            }
            dark.push_back(Capsule({-0.2f, -0.1f}, {-0.28f, -0.5f}, 0.08f));
            if (step >= 2) dark.push_back(Polygon({{0.3f, 0.2f}, {0.45f, 0.2f}, {0.35f, 0.38f}}));
            break;
        }
        // Reached for family 5 alone, since the clamp allows nothing higher.
        default: {
            body = {Circle({-0.55f, 0.1f}, 0.3f), Capsule({-0.6f, -0.05f}, {-0.7f, -0.5f}, 0.09f)};
            dark.push_back(Box({0.15f, 0.1f}, {0.55f, 0.06f}));
            const int rings = 2 + step;
            // The rings share a fixed stretch of barrel, so more of them stand closer: two sit at
            // -0.1 and 0.25, while six are about 0.117 apart.
            for (int i = 0; i < rings; ++i)
                light.push_back(
                    Box({-0.1f + 0.7f * static_cast<float>(i) / rings, 0.1f}, {0.03f, 0.17f}));
            light.push_back(Circle({0.78f, 0.1f}, 0.1f + 0.02f * step));
            if (step >= 3) dark.push_back(Box({0.0f, 0.3f}, {0.3f, 0.03f}));
            break;
        }
    }
    // A copy, because body is still needed by itself for its own fill below.
    std::vector<Shape> all = body;
    all.insert(all.end(), dark.begin(), dark.end());
    all.insert(all.end(), light.begin(), light.end());
    // Growing the union of all parts gives one dark line round the whole gun. Outlining the parts
    // one by one would draw lines across the places where they join.
    pic.Fill(Grow(Union(all), 0.06f), 0.18f);
    // Body, dark, then light: where parts overlap, the details stay visible on top of the body.
    pic.Fill(Union(body), 0.82f);
    if (!dark.empty()) pic.Fill(Union(dark), 0.45f);
    // A list can be empty, as light is for the level 1 pistol, which has no light part yet; it is
    // then passed over.
    if (!light.empty()) pic.Fill(Union(light), 1.0f);
    // Step 0 already has one pip, hence the <=. Level 12, at step 1, gets two, at x = -0.4 and
    // -0.2; at step 4 the fifth lands on 0.4, which centres the full row.
    for (int i = 0; i <= step; ++i)
        pic.Outlined(Circle({-0.4f + 0.2f * static_cast<float>(i), -0.8f}, 0.08f), 1.0f, 0.04f);
}

// A film frame with a play triangle: this button starts an advert.
void Video(Picture& pic) {
    pic.Outlined(Box({0, 0}, {0.9f, 0.68f}, 0.18f), 0.95f);
    pic.Fill(Polygon({{-0.28f, -0.4f}, {0.45f, 0.0f}, {-0.28f, 0.4f}}), 0.3f);
}

// The two strokes share the corner at (-0.15, -0.4), so they join without a notch. Their thickness
// scales with s along with their length.
Shape Tick(vec2 c, float s) {
    return Union({Capsule(c + vec2(-0.55f, 0.05f) * s, c + vec2(-0.15f, -0.4f) * s, 0.14f * s),
                  Capsule(c + vec2(-0.15f, -0.4f) * s, c + vec2(0.6f, 0.5f) * s, 0.14f * s)});
}

// Done: a filled disc with a tick cut out of it.
void Done(Picture& pic) {
    pic.Outlined(Circle({0, 0}, 0.9f), 0.85f);
    // The tick is a brighter fill laid over the disc, scaled to 0.8 to stay within its edge.
    pic.Fill(Tick({0, 0}, 0.8f), 1.0f);
}

// A switch that is on: a tick alone (drawn over its box).
void Check(Picture& pic) {
    pic.Outlined(Tick({0, 0}, 1.0f), 1.0f, 0.08f);
}

// An open place waiting for a weapon: a plus in a dashed ring.
void Open(Picture& pic) {
    for (int i = 0; i < 12; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 12.0f;
        const vec2 d(std::cos(a), std::sin(a));
        // The dashes start about 0.524 radians apart and each spans 0.3. The round ends use up
        // most of the rest: about 0.174 lies between neighbouring end points and the caps take
        // 0.14, so a radius of 0.087 or more would close the ring.
        pic.Fill(Capsule(d * 0.78f, vec2(std::cos(a + 0.3f), std::sin(a + 0.3f)) * 0.78f, 0.07f),
                 0.9f);
    }
    pic.Outlined(Union({Box({0, 0}, {0.45f, 0.1f}, 0.05f), Box({0, 0}, {0.1f, 0.45f}, 0.05f)}),
                 1.0f);
}

// Something waits: a disc with an exclamation mark.
void Alert(Picture& pic) {
    pic.Outlined(Circle({0, 0}, 0.88f), 0.85f);
    pic.Fill(Union({Capsule({0, 0.45f}, {0, -0.1f}, 0.13f), Circle({0, -0.45f}, 0.14f)}), 1.0f);
}

}  // namespace

// Makes a new book on every call; the caller shares ownership of it.
std::shared_ptr<engine::ui::PictureBook> MakeGamePictures() {
    auto book = std::make_shared<engine::ui::PictureBook>();
    // Drawings that need a place and a size, such as Coin and Gem, are wrapped in a lambda that
    // supplies them. Functions that take just the picture go in directly.
    const std::pair<const char*, engine::ui::Drawing> drawings[] = {
        {"shape:coin",
         [](Picture& p) {
             Coin(p, {0, 0}, 0.95f);
         }},
        {"shape:coins",
         [](Picture& p) {
             // The two lower coins are 0.8 apart with a radius of 0.55, so they overlap. The upper
             // one is drawn last and lies over both, which makes the heap.
             Coin(p, {-0.4f, -0.35f}, 0.55f);
             Coin(p, {0.4f, -0.35f}, 0.55f);
             Coin(p, {0.0f, 0.35f}, 0.55f);
         }},
        {"shape:diamond",
         [](Picture& p) {
             Gem(p, {0, 0}, 1.0f);
         }},
        {"shape:diamonds",
         [](Picture& p) {
             Gem(p, {-0.45f, -0.35f}, 0.5f);
             Gem(p, {0.45f, -0.35f}, 0.5f);
             Gem(p, {0.0f, 0.4f}, 0.5f);
         }},
        {"shape:flame",
         [](Picture& p) {
             Flame(p, {0, 0}, 1.0f);
         }},
        {"shape:box", Box3d},
        {"shape:multiplier", Multiplier},
        {"shape:roundrect", RoundRect},
        {"shape:lock", Lock},
        {"shape:bin", Bin},
        {"shape:gear", Gear},
        {"shape:pause", Pause},
        {"shape:circle",
         [](Picture& p) {
             p.Fill(Circle({0, 0}, 0.95f), 0.65f);
             p.Fill(Circle({0, 0}, 0.85f), 0.9f);
         }},
        {"shape:skull", Skull},
        {"shape:ring", Glow},
        {"shape:hand", Hand},
        {"shape:video", Video},
        {"shape:done", Done},
        {"shape:check", Check},
        {"shape:open", Open},
        {"shape:alert", Alert},
    };
    for (const auto& [id, drawing] : drawings) book->Add(id, drawing);
    // The number behind the prefix reaches Weapon as its level, so "weapon12" is drawn with level
    // 12 and no table of guns is needed.
    book->AddNumbered("weapon", Weapon);
    return book;
}

}  // namespace vantrel::content
