/*
 * Builds two canvases that outlive level loads: one for floating amounts, one for the tutorial's
 * line and hand. Each has a component on its root, FloatingNumbers or GuideOverlay, which receives
 * references to widgets built hidden here and shown later. The guide has the higher order, so it
 * lies over the floating amounts.
 */
#include "content/ui/FeedbackContent.h"

#include "content/ui/LayoutKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/DonotDestroy.h"
#include "game/ui/FloatingNumbers.h"
#include "game/ui/GuideOverlay.h"

namespace vantrel::content {

namespace {
namespace eui = engine::ui;
// Over the HUD and the counters, under the panels.
constexpr int kFeedbackOrder = 15;
constexpr int kGuideOrder = 25;
}  // namespace

// The check on FloatingNumbers stands for the guide too: both canvases come from the same call, so
// they must stay together here.
void BuildFeedback(engine::World& world) {
    if (FloatingNumbers::instance) return;
    const auto atlas = kit::LoadAtlas(world, "Sprites");
    world.Build([&] {
        engine::GameObject* root = eui::CreateCanvas(world, "Feedback", kFeedbackOrder);
        root->AddComponent<DonotDestroy>();

        auto* floats = root->AddComponent<FloatingNumbers>();
        engine::GameObject* label = kit::Widget(*root, "float", {260, 44});
        // Anchored to the canvas's bottom-left corner, so the label's position counts from that
        // corner and not from the centre.
        label->GetComponent<eui::RectTransform>()->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        auto* text = label->AddComponent<eui::Text>("");
        text->SetFontSize(34);
        text->SetRaycastTarget(false);
        label->SetActive(false);
        floats->labelTemplate = label->ref();

        // The tutorial's line of text above the board, and its hand, over the panels: the
        // first merge opens one, and the hand then shows its button.
        engine::GameObject* guideRoot = eui::CreateCanvas(world, "Guide", kGuideOrder);
        guideRoot->AddComponent<DonotDestroy>();
        auto* guide = guideRoot->AddComponent<GuideOverlay>();
        engine::GameObject* strip = kit::Widget(*guideRoot, "guideLine", {560, 70}, {0, 180});
        kit::Picture(*strip, atlas.get(), "panel");
        guide->line = kit::Label(*strip, "Text", {540, 70}, {0, 0}, "", 30);
        strip->SetActive(false);
        guide->strip = strip->ref();
        engine::GameObject* hand = kit::Widget(*guideRoot, "guideHand", {96, 96});
        hand->GetComponent<eui::RectTransform>()->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        kit::Picture(*hand, atlas.get(), "hand");
        hand->SetActive(false);
        guide->hand = hand->ref();
        // The fingertip's offset from the hand's centre: 48 is half the widget's 96, and (-0.12,
        // 0.82) is the upper end of the pointing finger in the "shape:hand" drawing, giving
        // (-5.76, 39.36). A change to the widget's size or to that drawing must be repeated here,
        // or the hand points beside its target.
        guide->fingertipPx = {-0.12f * 48.0f, 0.82f * 48.0f};
    });
}

}  // namespace vantrel::content
