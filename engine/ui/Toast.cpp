/*
 * Shows short messages through a single view that is built on first use and reused afterwards.
 * ShowToast finds or makes the view, Show fills the label and sets a deadline, and Update hides
 * the panel once that deadline has passed. Only the panel is switched on and off; the view sits on
 * the root above it, so hiding a message leaves the view's own object active.
 */
#include "engine/ui/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

void ToastView::Show(std::string text, float seconds) {
    if (Text* t = label.Get()) t->SetText(std::move(text));
    // An absolute deadline: shown at 10.0 for 2 seconds, the toast goes in the first Update at or
    // after 12.0. Another Show overwrites it, so the new message gets its full time.
    hideAt_ = world().time().unscaledTime + static_cast<double>(seconds);
    if (GameObject* p = panel.Get()) p->SetActive(true);
}

std::string ToastView::current() const {
    GameObject* p = panel.Get();
    Text* t = label.Get();
    // The label keeps its text after hiding, so the panel's active flag decides whether that text
    // counts as shown.
    return p && t && p->activeSelf() ? t->text() : std::string();
}

void ToastView::Update() {
    GameObject* p = panel.Get();
    if (p && p->activeSelf() && world().time().unscaledTime >= hideAt_) p->SetActive(false);
}

namespace {

ToastView* MakeToast(World& world) {
    ToastView* view = nullptr;
    world.Build([&] {
        // Height matching keeps the toast readable on wide screens as well as tall ones.
        GameObject* root = CreateCanvas(world, "Toast", kToastSortOrder, 0.5f);
        // The canvas survives scene loads, so later calls can find this view again.
        root->DontDestroyOnLoad();
        GameObject* panel = CreateWidget(world, "panel", root, {640.0f, 90.0f}, {0.0f, -300.0f});
        auto* bg = panel->AddComponent<Image>();
        bg->SetColor({0.0f, 0.0f, 0.0f, 0.7f});
        bg->SetRaycastTarget(false);
        GameObject* textObj = CreateWidget(world, "Text", panel);
        textObj->GetComponent<RectTransform>()->StretchToParent();
        auto* text = textObj->AddComponent<Text>();
        text->SetRaycastTarget(false);
        text->SetFontSize(32);
        view = root->AddComponent<ToastView>();
        view->panel = panel;
        view->label = Ref<Text>(text);
        panel->SetActive(false);
    });
    return view;
}

}  // namespace

void ShowToast(World& world, std::string text, float seconds) {
    ToastView* view = world.FindObjectOfType<ToastView>();
    if (!view) view = MakeToast(world);
    view->Show(std::move(text), seconds);
}

std::string CurrentToast(const World& world) {
    const ToastView* view = world.FindObjectOfType<ToastView>();
    return view ? view->current() : std::string();
}

}  // namespace engine::ui
