/*
 * Draws short-lived text labels and animates them each frame. ShowOverWorld and ShowOverWidget
 * convert their point to screen pixels and pass it to ShowOnScreen, which takes a label from idle_
 * or instantiates one and appends it to live_. Update ages the entries and hands finished labels
 * back to idle_. Entries stay in order of appearance, which the eviction at the cap and LiveTexts
 * rely on.
 */
#include "game/ui/FloatingNumbers.h"
#include "game/ui/UiLinks.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace vantrel {

engine::WorldInstance<FloatingNumbers> FloatingNumbers::instance;

namespace {
// More than this many at once is noise, and each is a text texture.
constexpr size_t kMaxLive = 24;
}  // namespace

void FloatingNumbers::Awake() {
    instance = engine::Ref<FloatingNumbers>(this);
    InstallUiLinks(world());
}

void FloatingNumbers::OnDestroy() {
    // Cleared only while it still points here, so an instance that has since taken over in Awake
    // is kept.
    if (instance.Get() == this) instance.Reset();
}

std::string FloatingNumbers::Signed(char sign, const GoldCount& amount) {
    return std::string(1, sign) + amount.ToShowString();
}

void FloatingNumbers::ShowOnScreen(const std::string& text, glm::vec4 colour, glm::vec2 screenPoint,
                                   float size) {
    engine::GameObject* templ = labelTemplate.Get();
    if (!templ) return;
    // With 24 labels live, the next one evicts the front entry. That label goes to the back of
    // idle_, where the search below looks first, so it is reused at once.
    if (live_.size() >= kMaxLive) {
        // The oldest goes first.
        if (engine::GameObject* old = live_.front().label.Get()) {
            old->SetActive(false);
            idle_.push_back(old->ref());
        }
        live_.erase(live_.begin());
    }
    engine::GameObject* label = nullptr;
    // Idle labels may have been destroyed meanwhile; dead references are dropped until a usable
    // one turns up or the list is empty.
    while (!label && !idle_.empty()) {
        label = idle_.back().Get();
        idle_.pop_back();
    }
    if (!label) label = world().Instantiate(*templ, &gameObject());
    if (auto* t = label->GetComponent<engine::ui::Text>()) {
        t->SetText(text);
        t->SetColor(colour);
    }
    // A reused label still has its old place and scale, so both are set before it becomes visible.
    label->transform().SetPosition({screenPoint.x, screenPoint.y, 0.0f});
    label->transform().SetLocalScale(glm::vec3(size));
    label->SetActive(true);
    live_.push_back({label->ref(), screenPoint, 0.0f});
}

void FloatingNumbers::ShowOverWorld(const std::string& text, glm::vec4 colour, glm::vec3 worldPoint,
                                    float size) {
    engine::Camera* cam = engine::Camera::Main(world());
    if (!cam) return;
    const glm::vec3 s = cam->WorldToScreenPoint(worldPoint);
    if (s.z <= 0.0f) return;
    ShowOnScreen(text, colour, {s.x, s.y}, size);
}

void FloatingNumbers::ShowOverWidget(const std::string& text, glm::vec4 colour,
                                     const engine::GameObject& widget, glm::vec2 offsetPx) {
    const glm::vec3 p = widget.transform().position();
    // Offsets are given for a height of 1280: on a screen 1920 high the scale is 1.5, and an
    // offset of 10 becomes 15 pixels.
    const float scale = static_cast<float>(world().screenSize().y) / 1280.0f;
    ShowOnScreen(text, colour, glm::vec2(p) + offsetPx * scale);
}

void FloatingNumbers::Update() {
    if (live_.empty()) return;
    const float dt = world().time().deltaTime;
    const float scale = static_cast<float>(world().screenSize().y) / 1280.0f;
    // Survivors are packed to the front in place. kept never passes the entry being read, so
    // nothing unread is overwritten and the order holds; the resize at the end cuts off the
    // leftovers.
    size_t kept = 0;
    for (Live& l : live_) {
        engine::GameObject* label = l.label.Get();
        if (!label) continue;
        l.age += dt;
        if (l.age >= lifeSec) {
            label->SetActive(false);
            idle_.push_back(l.label);
            continue;
        }
        // Halfway through, k is 0.5 and the label has risen 0.75 of the way, 52.5 of 70 pixels at
        // height 1280, still fully opaque. At k = 0.8 its alpha is down to 0.5.
        const float k = l.age / lifeSec;
        // Quick rise that settles; fades over the last 40 %.
        const float rise = risePx * scale * (1.0f - (1.0f - k) * (1.0f - k));
        label->transform().SetPosition({l.from.x, l.from.y + rise, 0.0f});
        if (auto* t = label->GetComponent<engine::ui::Text>())
            t->SetAlpha(std::clamp((1.0f - k) / 0.4f, 0.0f, 1.0f));
        live_[kept++] = l;
    }
    live_.resize(kept);
}

std::vector<std::string> FloatingNumbers::LiveTexts() const {
    std::vector<std::string> out;
    for (const Live& l : live_)
        if (engine::GameObject* label = l.label.Get())
            if (auto* t = label->GetComponent<engine::ui::Text>()) out.push_back(t->text());
    return out;
}

}  // namespace vantrel
