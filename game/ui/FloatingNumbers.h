#pragma once
// Short texts that rise and fade where something happened: "+amount" over a soldier each
// second it earns, over a sale and over a kill's coins, "-price" over a purchase. Labels are
// copies of one text template, reused once they have faded. Lives on a canvas, so positions
// are screen pixels (a widget's world position); world points go through the main camera.
#include "engine/core/Component.h"
#include "engine/core/FreshOnCopy.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldInstance.h"
#include "game/core/GoldCount.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace vantrel {

// What a copy of FloatingNumbers carries.
struct FloatingNumbersSettings {
    engine::ObjectRef labelTemplate;  // an inactive widget with a Text
    float lifeSec = 1.1f;
    float risePx = 70.0f;  // screen pixels at the reference height of 1280
};

// FloatingNumbers's own run-time bookkeeping; a copy starts from these values.
struct FloatingNumbersOwnState {
    struct Live {
        engine::ObjectRef label;
        glm::vec2 from{0.0f};
        float age = 0.0f;
    };
    std::vector<Live> live_;
    std::vector<engine::ObjectRef> idle_;
};

class FloatingNumbers : public engine::Component,
                        public FloatingNumbersSettings,
                        private engine::FreshOnCopy<FloatingNumbersOwnState> {
  public:
    static engine::WorldInstance<FloatingNumbers> instance;

    static constexpr glm::vec4 kGain{1.0f, 0.88f, 0.3f, 1.0f};
    static constexpr glm::vec4 kCost{1.0f, 0.42f, 0.35f, 1.0f};

    FloatingNumbers() = default;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // `size` scales the label (1: the template's font size).
    void ShowOnScreen(const std::string& text, glm::vec4 colour, glm::vec2 screenPoint,
                      float size = 1.0f);
    // Over a world point; nothing when it is behind the camera.
    void ShowOverWorld(const std::string& text, glm::vec4 colour, glm::vec3 worldPoint,
                       float size = 1.0f);
    void ShowOverWidget(const std::string& text, glm::vec4 colour, const engine::GameObject& widget,
                        glm::vec2 offsetPx = glm::vec2(0.0f));

    // "+1,234K" / "-100".
    static std::string Signed(char sign, const GoldCount& amount);

    size_t LiveCount() const { return live_.size(); }
    // Texts of the labels on screen now, oldest first (tests).
    std::vector<std::string> LiveTexts() const;
};

}  // namespace vantrel
