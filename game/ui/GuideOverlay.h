#pragma once
// The tutorial as a newcomer sees it: one short line saying what to do and a hand that shows
// it, over the tutorial's own steps (tap the start hint, drag the weapon on slot 2 onto the
// one on slot 3, drag the merged weapon onto the first firing position). It only shows; the
// steps and their rules stay with the board and the HUD.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine::ui {
class Text;
}

namespace vantrel {

class GuideOverlay : public engine::Component {
  public:
    engine::Ref<engine::ui::Text> line;
    engine::ObjectRef strip;              // behind the text
    engine::ObjectRef hand;               // a picture whose fingertip is at fingertipPx
    glm::vec2 fingertipPx{-5.0f, 37.0f};  // from the hand's centre, reference pixels
    float cycleSec = 2.2f;

    GuideOverlay() = default;
    GuideOverlay(const GuideOverlay& other) = default;

    void LateUpdate() override;

    // What the overlay shows now, in screen pixels (tests, and a scripted player who follows
    // only the text and the hand): empty text when there is nothing to do.
    const std::string& Text() const { return text_; }
    bool HandTaps() const { return taps_; }
    glm::vec2 HandFrom() const { return from_; }
    glm::vec2 HandTo() const { return to_; }

    static const char* StepText(int step);
    static const char* kTakeText;

  private:
    void Hide();
    bool Target(int step);
    std::string text_;
    bool taps_ = false;
    bool taking_ = false;  // the new-weapon panel is open over the tutorial
    glm::vec2 from_{0.0f};
    glm::vec2 to_{0.0f};
    float clock_ = 0.0f;
    int shownStep_ = -1;
};

}  // namespace vantrel
