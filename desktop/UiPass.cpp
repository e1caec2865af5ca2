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
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine::desktop {
namespace {

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * uColor; }
)";

constexpr int64_t kTextKeepFrames = 120;  // a label that changes every frame does not pile up

// A point of the widget given in its own 0..1 coordinates (u right, v up).
glm::vec2 At(const ui::UiDrawItem& item, float u, float v) {
    const auto& c = item.corners;  // BL, TL, TR, BR
    return c[0] + u * (c[3] - c[0]) + v * (c[1] - c[0]);
}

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

unsigned MakeTexture(int width, int height, const void* rgba) {
    unsigned tex = 0;
    gl::GenTextures(1, &tex);
    gl::BindTexture(GL_TEXTURE_2D, tex);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

}  // namespace

UiPass::~UiPass() {
    for (auto& [key, t] : texts_) gl::DeleteTextures(1, &t.texture);
    for (auto& [key, p] : pictures_)
        if (p.texture) gl::DeleteTextures(1, &p.texture);
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    if (ttfReady_) TTF_Quit();
    if (whiteTexture_) gl::DeleteTextures(1, &whiteTexture_);
    if (vbo_) gl::DeleteBuffers(1, &vbo_);
    if (vao_) gl::DeleteVertexArrays(1, &vao_);
    if (program_) gl::DeleteProgram(program_);
}

bool UiPass::Init(std::string& error) {
    program_ = CompileProgram(kVertex, kFragment, error);
    if (!program_) return false;
    uScreen_ = gl::GetUniformLocation(program_, "uScreen");
    uColor_ = gl::GetUniformLocation(program_, "uColor");
    uTexture_ = gl::GetUniformLocation(program_, "uTexture");
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    gl::EnableVertexAttribArray(1);
    gl::VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                            reinterpret_cast<const void*>(2 * sizeof(float)));
    gl::BindVertexArray(0);
    const uint32_t white = 0xffffffffu;
    whiteTexture_ = MakeTexture(1, 1, &white);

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

void UiPass::Draw(World& world, glm::ivec2 screenSize) {
    ++frame_;
    if (!worldPictures_ && world.resources().Exists("Pictures"))
        worldPictures_ = world.resources().Load<ui::PictureBook>("Pictures");
    ui::CollectDrawList(world, items_);
    DrawItems(items_, screenSize);
    EvictUnused();
}

void UiPass::DrawItems(const std::vector<ui::UiDrawItem>& items, glm::ivec2 screenSize) {
    if (!items.empty()) {
        screen_ = glm::max(screenSize, glm::ivec2(1));
        gl::UseProgram(program_);
        gl::Uniform2f(uScreen_, static_cast<float>(screen_.x), static_cast<float>(screen_.y));
        gl::Uniform1i(uTexture_, 0);
        gl::ActiveTexture(GL_TEXTURE0);
        gl::Enable(GL_BLEND);
        gl::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        gl::BindVertexArray(vao_);
        gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
        for (const ui::UiDrawItem& item : items) {
            if (item.clipped) {
                gl::Enable(GL_SCISSOR_TEST);
                const glm::ivec2 lo = glm::ivec2(glm::floor(item.clipRect.min));
                const glm::ivec2 size = glm::ivec2(glm::ceil(item.clipRect.size));
                gl::Scissor(lo.x, lo.y, std::max(size.x, 0), std::max(size.y, 0));
            }
            if (item.kind == ui::UiDrawItem::Kind::Image)
                DrawImage(item);
            else
                DrawText(item);
            if (item.clipped) gl::Disable(GL_SCISSOR_TEST);
        }
        gl::BindVertexArray(0);
        gl::Disable(GL_BLEND);
    }
}

void UiPass::DrawImage(const ui::UiDrawItem& item) {
    glm::vec4 color = item.color;
    unsigned texture = whiteTexture_;
    if (item.sprite) {
        color *= item.sprite->color;
        if (!item.sprite->pictureId.empty())
            texture = PictureFor(item.sprite->pictureId, item.screenRect.size);
    }
    std::vector<glm::vec2> pos, uv;
    // A point in the widget's own 0..1 space (v up); pictures are stored top row first.
    auto add = [&](glm::vec2 p) {
        pos.push_back(At(item, p.x, p.y));
        uv.push_back({p.x, 1.0f - p.y});
    };
    auto quad = [&](float u0, float v0, float u1, float v1) {
        for (glm::vec2 p : {glm::vec2(u0, v0), glm::vec2(u1, v0), glm::vec2(u1, v1),
                            glm::vec2(u0, v0), glm::vec2(u1, v1), glm::vec2(u0, v1)})
            add(p);
    };
    const float f = std::clamp(item.fillAmount, 0.0f, 1.0f);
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
        const float sweep = f * glm::two_pi<float>() * (item.fillClockwise ? -1.0f : 1.0f);
        auto edge = [&](float a) {
            const glm::vec2 d(std::cos(a), std::sin(a));
            return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
        };
        for (int i = 0; i < steps; ++i) {
            add(glm::vec2(0.5f));
            add(edge(start + sweep * static_cast<float>(i) / steps));
            add(edge(start + sweep * static_cast<float>(i + 1) / steps));
        }
    }
    DrawTriangles(pos, uv, color, texture);
}

unsigned UiPass::PictureFor(const std::string& pictureId, glm::vec2 screenSize) {
    // Sizes come in steps (powers of two tall, quarter octaves wide) so a widget that grows
    // in a tween reuses a few textures instead of drawing a new one every frame.
    const float h = std::max(screenSize.y, 1.0f), w = std::max(screenSize.x, 1.0f);
    const int height = std::clamp(static_cast<int>(std::exp2(std::ceil(std::log2(h)))), 32, 256);
    const float aspect = std::exp2(std::round(std::log2(w / h) * 4.0f) / 4.0f);
    const int width = std::clamp(static_cast<int>(std::lround(height * aspect)), 8, 1024);
    const PictureKey key{pictureId, width, height};
    if (auto it = pictures_.find(key); it != pictures_.end()) {
        it->second.lastUsedFrame = frame_;
        return it->second.texture ? it->second.texture : whiteTexture_;
    }
    PictureTexture& p = pictures_[key];
    p.lastUsedFrame = frame_;
    const ui::PictureBook& book =
        worldPictures_ && worldPictures_->Knows(pictureId) ? *worldPictures_ : ownPictures_;
    const std::vector<uint8_t> rgba = book.Draw(pictureId, width, height);
    if (rgba.empty()) {
        log::Dev().warn("no drawing for sprite picture '{}': drawn as its colour", pictureId);
        return whiteTexture_;
    }
    p.texture = MakeTexture(width, height, rgba.data());
    return p.texture;
}

void UiPass::DrawText(const ui::UiDrawItem& item) {
    if (!ttfReady_ || item.text.empty()) return;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(item.pixelFontSize)));
    const int wrap = std::max(0, static_cast<int>(std::lround(item.screenRect.size.x)));
    TextTexture* t = TextureFor(item.text, pixelSize, wrap);
    if (!t) return;
    const ui::Rect& r = item.screenRect;
    const glm::vec2 size(t->size);
    const int a = static_cast<int>(item.alignment);
    const float col = static_cast<float>(a % 3) * 0.5f;  // 0 left, 0.5 centre, 1 right
    const float row = static_cast<float>(a / 3) * 0.5f;  // 0 upper, 0.5 middle, 1 lower
    const glm::vec2 lo(std::round(r.min.x + (r.size.x - size.x) * col),
                       std::round(r.max().y - size.y - (r.size.y - size.y) * row));
    const glm::vec2 hi = lo + size;
    DrawTriangles(
        {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}},
        {{0, 1}, {1, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 0}}, item.color, t->texture);
}

void UiPass::DrawTriangles(const std::vector<glm::vec2>& positions,
                           const std::vector<glm::vec2>& uvs, glm::vec4 color, unsigned texture) {
    if (positions.empty()) return;
    vertexData_.clear();
    for (size_t i = 0; i < positions.size(); ++i)
        vertexData_.insert(vertexData_.end(), {positions[i].x, positions[i].y, uvs[i].x, uvs[i].y});
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData_.size() * sizeof(float)),
                   vertexData_.data(), GL_STREAM_DRAW);
    gl::Uniform4fv(uColor_, 1, glm::value_ptr(color));
    gl::BindTexture(GL_TEXTURE_2D, texture);
    gl::DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(positions.size()));
    ++drawCalls_;
}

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
        return it->second.texture ? &it->second : nullptr;
    }
    TextTexture& t = texts_[key];
    t.lastUsedFrame = frame_;
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255},
                                                           static_cast<Uint32>(wrapWidth));
    if (!rendered) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    // Rows are packed for the upload; SDL pads them to its own pitch.
    std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
            static_cast<size_t>(rgba->w) * 4, pixels.data() + static_cast<size_t>(y) * rgba->w * 4);
    t.size = {rgba->w, rgba->h};
    t.texture = MakeTexture(rgba->w, rgba->h, pixels.data());
    SDL_FreeSurface(rgba);
    return &t;
}

void UiPass::EvictUnused() {
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        if (frame_ - it->second.lastUsedFrame > kTextKeepFrames) {
            if (it->second.texture) gl::DeleteTextures(1, &it->second.texture);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (frame_ - it->second.lastUsedFrame > kTextKeepFrames) {
            if (it->second.texture) gl::DeleteTextures(1, &it->second.texture);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::desktop
