/*
 * Turns the UI's draw items into one vertex stream and draws it with alpha blending. Draw gathers
 * the world's items between the two outside lists, and DrawItems works in two passes: first it
 * resolves each item to an atlas image id, making missing pictures and texts on the way, then it
 * builds vertices from the regions of those ids. The passes must not be mixed, since adding an
 * image can move others and make earlier regions stale. Pictures and texts are cached by content
 * and size, stamped with the frame counter, and evicted after the drawing once unused for long
 * enough.
 */
#include "desktop/UiPass.h"

#include "desktop/AdOverlayPass.h"
#include "desktop/FontFile.h"
#include "desktop/Gl.h"
#include "desktop/Shader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <future>
#include <thread>
#include <utility>

namespace engine::desktop {
namespace {

// Maps screen pixels to clip space: on a screen 1920 wide, x = 0 gives -1, 960 gives 0 and 1920
// gives 1. The colour can be flat because the vertices of an item share one colour.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One shader serves each kind of item: the atlas's white region leaves the plain colour, and text
// is rendered white so that this product tints it.
const char* kFragment = R"(#version 330 core
in vec2 vUv;
flat in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

constexpr int64_t kTextKeepFrames = 120;  // a label that changes every frame does not pile up

// A point of the widget given in its own 0..1 coordinates (u right, v up).
glm::vec2 At(const ui::UiDrawItem& item, float u, float v) {
    const auto& c = item.corners;  // BL, TL, TR, BR
    // Starts at the bottom-left corner and walks along the bottom and left edges, so a rotated
    // widget works too. The top-right corner is not read: the shape is taken to be a
    // parallelogram.
    return c[0] + u * (c[3] - c[0]) + v * (c[1] - c[0]);
}

// Angles run counter-clockwise from the right, with v pointing up.
float OriginAngle(ui::FillOrigin origin) {
    switch (origin) {
        case ui::FillOrigin::Bottom:
            return -glm::half_pi<float>();
        case ui::FillOrigin::Right:
            return 0.0f;
        case ui::FillOrigin::Top:
            return glm::half_pi<float>();
        case ui::FillOrigin::Left:
            return glm::pi<float>();
    }
    return 0.0f;
}

// The scissor of a clipped item, as GL takes it.
UiDrawStream::Scissor ScissorOf(const ui::UiDrawItem& item) {
    if (!item.clipped) return std::nullopt;
    // Floor comes before the conversion because the conversion alone rounds towards zero: -0.5 has
    // to become -1, not 0.
    const glm::ivec2 lo = glm::ivec2(glm::floor(item.clipRect.min));
    // GL rejects a negative scissor size, so an inverted clip becomes an empty one.
    const glm::ivec2 size = glm::max(glm::ivec2(glm::ceil(item.clipRect.size)), glm::ivec2(0));
    return glm::ivec4(lo, size);
}

}  // namespace

// Fonts must be closed while SDL_ttf is still running. The atlas deletes its own textures after
// this body, so the context has to outlive the whole object.
UiPass::~UiPass() {
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (program_) gl::DeleteProgram(program_);
}

// Fails only when the shader program cannot be built. A missing font or a failed SDL_ttf start is
// logged and leaves ttfReady_ false, which makes Resolve skip texts.
bool UiPass::Init(std::string& error) {
    program_ = CompileProgram(kVertex, kFragment, error);
    if (!program_) return false;
    uScreen_ = gl::GetUniformLocation(program_, "uScreen");
    uTexture_ = gl::GetUniformLocation(program_, "uTexture");
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    using Vertex = UiDrawStream::Vertex;
    // The locations and component counts must match the inputs of kVertex. The vertex array
    // remembers vbo_ for each attribute, so the buffer has to be bound before these calls.
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(offsetof(Vertex, position)));
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    gl::EnableVertexAttribArray(2);
    gl::VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                            reinterpret_cast<const void*>(offsetof(Vertex, color)));
    gl::BindVertexArray(0);
    atlas_.Init();

    fontFile_ = FindUiFont();
    if (fontFile_.empty()) {
        log::Error().error("no UI font found (install fonts-wqy-microhei): text is not drawn");
    } else if (TTF_Init() != 0) {
        log::Error().error("SDL_ttf: {}: text is not drawn", TTF_GetError());
    } else {
        ttfReady_ = true;
        log::Dev().info("UI font {}", fontFile_.string());
    }
    return true;
}

UiPass::UiPass() : ownPictures_(AdOverlayPictures()) {}

void UiPass::Draw(World& world, glm::ivec2 screenSize, const std::vector<ui::UiDrawItem>& under,
                  const std::vector<ui::UiDrawItem>& over) {
    // Advanced before any cache lookup, so that whatever is used below carries this frame's
    // number.
    ++frame_;
    // Checked again each frame until a book is loaded, so the resource may turn up after the first
    // frames.
    if (!worldPictures_ && world.resources().Exists("Pictures"))
        worldPictures_ = world.resources().Load<ui::PictureBook>("Pictures");
    ui::CollectDrawList(world, items_);
    DrawItems({&under, &items_, &over}, screenSize);
    EvictUnused();
}

void UiPass::DrawItems(std::initializer_list<const std::vector<ui::UiDrawItem>*> lists,
                       glm::ivec2 screenSize) {
    // Every picture and text of the frame goes into the atlas first: a repack moves images,
    // and an upload to a texture that earlier draws of the frame sample makes the driver
    // finish those draws first.
    DrawNewPictures(lists);
    // Holds one entry per item in list order, blank ones included. The loop below walks the lists
    // in the same order and relies on that to pair them by index.
    sources_.clear();
    for (const auto* items : lists)
        for (const ui::UiDrawItem& item : *items) sources_.push_back(Resolve(item));
    stream_.Clear();
    size_t i = 0;
    for (const auto* items : lists) {
        for (const ui::UiDrawItem& item : *items) {
            if (item.kind == ui::UiDrawItem::Kind::Image)
                AddImage(item, sources_[i++]);
            else
                AddText(item, sources_[i++]);
        }
    }
    if (stream_.draws().empty()) return;

    // The shader divides by this size, so a zero-sized window must not reach it.
    screen_ = glm::max(screenSize, glm::ivec2(1));
    gl::UseProgram(program_);
    gl::Uniform2f(uScreen_, static_cast<float>(screen_.x), static_cast<float>(screen_.y));
    gl::Uniform1i(uTexture_, 0);
    gl::ActiveTexture(GL_TEXTURE0);
    gl::Enable(GL_BLEND);
    gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl::BindVertexArray(vao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::vector<UiDrawStream::Vertex>& vertices = stream_.vertices();
    // Specifying the whole store anew each time lets the driver hand out fresh memory instead of
    // waiting for draws that still read the old contents.
    gl::BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(vertices.size() * sizeof(UiDrawStream::Vertex)),
                   vertices.data(), GL_STREAM_DRAW);
    for (const UiDrawStream::Draw& d : stream_.draws()) {
        if (d.scissor) {
            gl::Enable(GL_SCISSOR_TEST);
            gl::Scissor(d.scissor->x, d.scissor->y, d.scissor->z, d.scissor->w);
        }
        gl::BindTexture(GL_TEXTURE_2D, d.texture);
        gl::DrawArrays(GL_TRIANGLES, d.first, d.count);
        ++drawCalls_;
        // Switched off again at once, so an unclipped draw that follows does not inherit this
        // rectangle.
        if (d.scissor) gl::Disable(GL_SCISSOR_TEST);
    }
    gl::BindVertexArray(0);
    gl::Disable(GL_BLEND);
}

UiPass::Source UiPass::Resolve(const ui::UiDrawItem& item) {
    Source source;
    if (item.kind == ui::UiDrawItem::Kind::Image) {
        // An image with no sprite or no picture id keeps id 0, which AddImage draws as plain
        // colour.
        if (item.sprite && !item.sprite->pictureId.empty())
            source.image = PictureFor(item.sprite->pictureId, item.screenRect.size);
        return source;
    }
    if (!ttfReady_ || item.text.empty()) return source;
    // Rounding makes the cache keys stable: wrap widths of 199.6 and 200.4 both become 200 and
    // share one rendered text.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(item.pixelFontSize)));
    const int wrap = std::max(0, static_cast<int>(std::lround(item.screenRect.size.x)));
    if (const TextTexture* t = TextureFor(item.text, pixelSize, wrap)) {
        source.image = t->image;
        source.textSize = t->size;
    }
    return source;
}

void UiPass::AddImage(const ui::UiDrawItem& item, const Source& source) {
    glm::vec4 color = item.color;
    if (item.sprite) color *= item.sprite->color;
    const UiAtlas::Region region = source.image ? atlas_.Where(source.image) : atlas_.White();
    stream_.Begin(region.texture, ScissorOf(item));
    // A point in the widget's own 0..1 space (v up); pictures are stored top row first.
    auto add = [&](glm::vec2 p) {
        // The v axis is flipped, so p.y = 1, the widget's top, lands on uv0, the picture's first
        // row. For the white region both corners are equal and the point does not matter.
        const glm::vec2 uv = region.uv0 + glm::vec2(p.x, 1.0f - p.y) * (region.uv1 - region.uv0);
        stream_.Add(At(item, p.x, p.y), uv, color);
    };
    auto quad = [&](float u0, float v0, float u1, float v1) {
        for (glm::vec2 p : {glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u1, v1),
                            glm::vec2(u0, v0), glm::vec2(u1, v1), glm::vec2(u0, v1)})
            add(p);
    };
    const float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
    // A partial fill cuts the picture rather than squeezing it: at f = 0.25 from the right, the
    // quad covers u from 0.75 to 1 and samples just that quarter.
    if (item.imageType != ui::Image::Type::Filled || f >= 1.0f) {
        quad(0, 0, 1, 1);
    } else if (item.fillMethod == ui::FillMethod::Horizontal) {
        if (item.fillOrigin == ui::FillOrigin::Right)
            quad(1 - f, 0, 1, 1);
        else
            quad(0, 0, f, 1);
    } else if (item.fillMethod == ui::FillMethod::Vertical) {
        if (item.fillOrigin == ui::FillOrigin::Top)
            quad(0, 1 - f, 1, 1);
        else
            quad(0, 0, 1, f);
    } else {
        // A pie from the centre, swept from the origin side; points ride the widget's edge.
        const int steps = std::max(2, static_cast<int>(std::ceil(f * 72.0f)));
        const float start = OriginAngle(item.fillOrigin);
        // Clockwise is negative because the angles grow counter-clockwise.
        const float sweep = f * glm::two_pi<float>() * (item.fillClockwise ? -1.0f : 1.0f);
        // Stretches the direction until its larger component reaches 0.5, which is the square's
        // edge: 0 degrees gives (1, 0.5), 45 degrees the corner (1, 1). That component is at least
        // about 0.7 for any angle, so the division is never by zero.
        auto edge = [&](float a) {
            const glm::vec2 d(std::cos(a), std::sin(a));
            return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
        };
        // A full turn would take 72 slices of 5 degrees. At f = 0.25 there are 18, each a triangle
        // from the centre to two neighbouring edge points.
        for (int i = 0; i < steps; ++i) {
            add(glm::vec2(0.5f));
            add(edge(start + sweep * static_cast<float>(i) / steps));
            add(edge(start + sweep * static_cast<float>(i + 1) / steps));
        }
    }
}

UiPass::PictureKey UiPass::PictureKeyFor(const std::string& pictureId, glm::vec2 screenSize) const {
    // Sizes come in steps (powers of two tall, quarter octaves wide) so a widget that grows
    // in a tween reuses a few pictures instead of drawing a new one every frame.
    const float h = std::max(screenSize.y, 1.0f), w = std::max(screenSize.x, 1.0f);
    // For a widget 100 by 40, the height rounds up to 64. The aspect 2.5 snaps to 2^1.25, about
    // 2.38, and the width becomes 152.
    const int height = std::clamp(static_cast<int>(std::exp2(std::ceil(std::log2(h)))), 32, 256);
    const float aspect = std::exp2(std::round(std::log2(w / h) * 4.0f) / 4.0f);
    const int width = std::clamp(static_cast<int>(std::lround(height * aspect)), 8, 1024);
    return {pictureId, width, height};
}

// The world's book wins when it knows the id. Any other id goes to the pass's own book, which may
// have no drawing for it either.
const ui::PictureBook& UiPass::BookFor(const std::string& pictureId) const {
    return worldPictures_ && worldPictures_->Knows(pictureId) ? *worldPictures_ : ownPictures_;
}

void UiPass::DrawNewPictures(std::initializer_list<const std::vector<ui::UiDrawItem>*> lists) {
    // Drops what an earlier frame drew, even when nothing new is needed now.
    drawnAhead_.clear();
    std::vector<PictureKey> keys;
    for (const auto* items : lists)
        for (const ui::UiDrawItem& item : *items) {
            if (item.kind != ui::UiDrawItem::Kind::Image || !item.sprite ||
                item.sprite->pictureId.empty())
                continue;
            PictureKey key = PictureKeyFor(item.sprite->pictureId, item.screenRect.size);
            // Two widgets often want the same picture at the same size, so a key is queued only
            // once.
            if (!pictures_.count(key) && std::find(keys.begin(), keys.end(), key) == keys.end())
                keys.push_back(std::move(key));
        }
    // One is drawn where it is asked for. Many come at once when a screen opens (the first
    // frame above all), a millisecond or so each: drawn on a few threads, they hold up the
    // frame for the longest of them instead of their sum. The drawings only read their book.
    if (keys.size() < 2) return;
    // hardware_concurrency may return 0 when the count is unknown; the floor of two covers that,
    // and there are never more workers than pictures.
    const size_t workers =
        std::min<size_t>(keys.size(), std::max(2u, std::thread::hardware_concurrency()));
    std::vector<std::vector<uint8_t>> drawn(keys.size());
    std::vector<std::future<void>> running;
    for (size_t w = 0; w < workers; ++w)
        running.push_back(std::async(std::launch::async, [&, w] {
            // Workers take keys in strides: with 4 workers and 10 keys, worker 1 draws 1, 5 and 9.
            // Each element of drawn has a single writer, so no lock is needed. Only pixels are
            // made here; the GL upload waits for PictureFor on the calling thread.
            for (size_t i = w; i < keys.size(); i += workers) {
                const auto& [id, width, height] = keys[i];
                drawn[i] = BookFor(id).Draw(id, width, height);
            }
        }));
    // Waits for each worker and passes on an exception it threw. In that case the remaining
    // futures still wait as they are destroyed, before the vectors the workers use go away.
    for (std::future<void>& f : running) f.get();
    for (size_t i = 0; i < keys.size(); ++i) drawnAhead_[keys[i]] = std::move(drawn[i]);
}

uint32_t UiPass::PictureFor(const std::string& pictureId, glm::vec2 screenSize) {
    const PictureKey key = PictureKeyFor(pictureId, screenSize);
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.image;
    }
    // The entry is stored before the drawing is tried. If none comes back it stays with image 0,
    // so later frames neither retry nor warn again until it is evicted.
    PictureTexture& p = pictures_[key];
    p.lastUsedFrame = frame_;
    std::vector<uint8_t> rgba;
    if (auto ahead = drawnAhead_.find(key); ahead != drawnAhead_.end())
        rgba = std::move(ahead->second);
    else
        rgba = BookFor(pictureId).Draw(pictureId, std::get<1>(key), std::get<2>(key));
    if (rgba.empty()) {
        log::Dev().warn("no drawing for sprite picture '{}': drawn as its colour", pictureId);
        return 0;
    }
    p.image = atlas_.Add(std::get<1>(key), std::get<2>(key), std::move(rgba));
    return p.image;
}

void UiPass::AddText(const ui::UiDrawItem& item, const Source& source) {
    if (!source.image) return;
    const UiAtlas::Region region = atlas_.Where(source.image);
    const ui::Rect& r = item.screenRect;
    const glm::vec2 size(source.textSize);
    // The alignment counts row by row from the upper left: 5 gives column 5 % 3 = 2, right, and
    // row 5 / 3 = 1, middle.
    const int a = static_cast<int>(item.alignment);
    const float col = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float row = static_cast<float>(a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
    // Whole-pixel corners keep one texel on one screen pixel, so the glyphs stay sharp. A text 80
    // wide centred in a rectangle from x = 100 to 300 starts at 160. Text larger than its
    // rectangle gives a negative gap and sticks out instead of shrinking.
    const glm::vec2 lo(std::round(r.min.x + (r.size.x - size.x) * col),
                       std::round(r.max().y - size.y - (r.size.y - size.y) * row));
    const glm::vec2 hi = lo + size;
    // The text's first row is its top: the region's uv0 row goes to the top edge.
    const glm::vec2 t0 = region.uv0, t1 = region.uv1;
    stream_.Begin(region.texture, ScissorOf(item));
    for (const auto& [p, uv] : {std::pair{lo, glm::vec2(t0.x, t1.y)},
                                {{hi.x, lo.y}, t1},
                                {hi, glm::vec2(t1.x, t0.y)},
                                {lo, glm::vec2(t0.x, t1.y)},
                                {hi, glm::vec2(t1.x, t0.y)},
                                {{lo.x, hi.y}, t0}})
        stream_.Add(p, uv, item.color);
}

// Keeps one open font per pixel size until the pass is destroyed.
TTF_Font* UiPass::Font(int pixelSize) {
    if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(fontFile_.c_str(), pixelSize);
    if (!font) log::Error().error("font {}: {}", fontFile_.string(), TTF_GetError());
    fonts_[pixelSize] = font;  // a failure is remembered, not retried every frame
    return font;
}

UiPass::TextTexture* UiPass::TextureFor(const std::string& text, int pixelSize, int wrapWidth) {
    const TextKey key{text, pixelSize, wrapWidth};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.lastUsedFrame = frame_;
        // An entry without an image is an earlier failure, so the text is skipped without being
        // rendered again.
        return it->second.image ? &it->second : nullptr;
    }
    TextTexture& t = texts_[key];
    t.lastUsedFrame = frame_;
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                           static_cast<Uint32>(wrapWidth));
    if (!rendered) return nullptr;
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, as the atlas upload
    // expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    // Rows are packed for the upload; SDL pads them to its own pitch.
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4, pixels.data() + static_cast<size_t>(y) * rgba->w * 4);
    // The size has to be read before the surface is freed, and AddText needs it later to place the
    // quad.
    t.size = {rgba->w, rgba->h};
    SDL_FreeSurface(rgba);
    t.image = atlas_.Add(t.size.x, t.size.y, std::move(pixels));
    return &t;
}

void UiPass::EvictUnused() {
    auto evict = [this](auto& cache) {
        std::erase_if(cache, [this](auto& entry) {
            // An entry last used in frame 10 survives through frame 130 and goes in 131. Entries
            // with image 0 have nothing in the atlas to remove, but erasing them allows a new
            // attempt later.
            if (frame_ - entry.second.lastUsedFrame <= kTextKeepFrames) return false;
            if (entry.second.image) atlas_.Remove(entry.second.image);
            return true;
        });
    };
    evict(pictures_);
    evict(texts_);
}

}  // namespace engine::desktop
