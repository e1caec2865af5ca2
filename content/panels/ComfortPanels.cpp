/*
 * Builds the widget trees of two panels and wires them to the panel component on the root. Row
 * helpers create captions, sliders, toggles and buttons; they return the control or write it into
 * a reference the caller passes, which is how many of the panel's fields get filled. The component
 * therefore has to be added before the rows that write to it. Texts that show a current value
 * start blank, and the panel receives references to them.
 */
#include "content/panels/ComfortPanels.h"

#include "content/ui/LayoutKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/services/GameStats.h"
#include "game/ui/SettingsSprite.h"
#include "game/ui/StatisticsSprite.h"

#include <string>

namespace vantrel::content {

namespace {

using engine::GameObject;
namespace eui = engine::ui;

using kit::Label;
using kit::Picture;
using kit::Press;
using kit::Widget;

// The position is still the middle of the label's box, not where the text starts: a box 260 wide
// at x -140 starts its text at -270, the left edge of a 540 wide row.
eui::Text* LeftLabel(GameObject& parent, const std::string& name, glm::vec2 size, glm::vec2 pos,
                     const std::string& text, int fontSize) {
    eui::Text* label = Label(parent, name, size, pos, text, fontSize);
    label->SetAlignment(eui::TextAlign::MiddleLeft);
    return label;
}

// A check box with its caption to the right; the whole row takes the tap.
eui::Toggle* CheckRow(GameObject& parent, const eui::SpriteAtlas& atlas, const std::string& name,
                      const std::string& caption, glm::vec2 pos, float width = 540.0f) {
    GameObject* row = Widget(parent, name, {width, 64}, pos);
    // Fully transparent, but hit testing is on, so a tap between the box and the caption still
    // lands on the row that owns the toggle.
    Picture(*row, nullptr, "", true)->SetColor({0, 0, 0, 0});
    GameObject* box = Widget(*row, "box", {56, 56}, {-width * 0.5f + 30.0f, 0});
    Picture(*box, atlas, "level");
    GameObject* check = Widget(*box, "check", {44, 44}, {0, 0});
    auto* mark = Picture(*check, atlas, "tips1");
    // Box and caption both follow the width. For 540 the box is centred at -240 and the caption
    // spans -190 to 270, ending at the row's right edge; for 170 it spans -5 to 85.
    LeftLabel(*row, "Text", {width - 80.0f, 50}, {40, 0}, caption, 28);
    auto* toggle = row->AddComponent<eui::Toggle>();
    toggle->graphic = mark;
    return toggle;
}

eui::Slider* VolumeSlider(GameObject& parent, const eui::SpriteAtlas& atlas,
                          const std::string& name, glm::vec2 pos) {
    GameObject* bar = Widget(parent, name, {360, 36}, pos);
    Picture(*bar, atlas, "button4", true);
    GameObject* fill = Widget(*bar, "fill", {360, 36});
    Picture(*fill, atlas, "bar");
    auto* fillRect = fill->GetComponent<eui::RectTransform>();
    // Stretching replaces the fixed size above, so the fill follows the bar; the slider then works
    // on this same rectangle.
    fillRect->StretchToParent();
    auto* slider = bar->AddComponent<eui::Slider>();
    slider->fillRect = fillRect;
    return slider;
}

// One sound: caption and value on a line, the slider and its mute below.
void SoundRows(GameObject& bg, const eui::SpriteAtlas& atlas, const std::string& name,
               const std::string& caption, float y, engine::Ref<eui::Slider>& slider,
               engine::Ref<eui::Toggle>& mute, engine::Ref<eui::Text>& value) {
    GameObject* group = Widget(bg, name, {560, 140}, {0, y});
    LeftLabel(*group, "caption", {300, 50}, {-130, 35}, caption, 30);
    value = Label(*group, "value", {120, 50}, {220, 35}, "", 28);
    slider = VolumeSlider(*group, atlas, "volume", {-90, -30});
    // At 170 wide and centred on 195 the mute row ends at 280, the group's right edge, and starts
    // at 110, 20 past the slider's end at 90.
    mute = CheckRow(*group, atlas, "mute", "MUTE", {195, -30}, 170.0f);
}

// "FROM [-] 22:00 [+]": an hour earlier or later.
void ClockRow(GameObject& parent, const eui::SpriteAtlas& atlas, const std::string& name,
              const std::string& caption, glm::vec2 pos, engine::Ref<eui::Button>& earlier,
              engine::Ref<eui::Button>& later, engine::Ref<eui::Text>& clock) {
    // The four parts touch without overlapping: caption to -65, minus button to -15, clock to 75,
    // plus button to 125. Widening one means moving its neighbours.
    GameObject* row = Widget(parent, name, {270, 60}, pos);
    Label(*row, "caption", {70, 50}, {-100, 0}, caption, 24);
    earlier = Press(*row, "earlier", atlas, "button4", {50, 50}, {-40, 0}, "-", 28);
    clock = Label(*row, "clock", {90, 50}, {30, 0}, "", 26);
    later = Press(*row, "later", atlas, "button4", {50, 50}, {100, 0}, "+", 28);
}

void BuildSettings(GameObject& root) {
    engine::World& world = root.world();
    const auto atlas = kit::LoadAtlas(world, "Sprites");
    kit::DimRoot(root);
    const glm::vec2 size{640, 1060};
    GameObject* bg = kit::Window(root, "bg", atlas.get(), size, "SETTINGS", 60.0f, 40);
    auto* panel = root.AddComponent<SettingsSprite>();
    panel->closeButton = kit::CloseButton(*bg, atlas.get(), size);

    SoundRows(*bg, *atlas, "music", "MUSIC", 350, panel->music, panel->musicMute,
              panel->musicValue);
    SoundRows(*bg, *atlas, "effects", "EFFECTS", 190, panel->effects, panel->effectsMute,
              panel->effectsValue);
    panel->notifications = CheckRow(*bg, *atlas, "notifications", "NOTIFICATIONS", {0, 60});
    panel->quietHours = CheckRow(*bg, *atlas, "quietHours", "QUIET HOURS (none inside)", {0, -20});
    ClockRow(*bg, *atlas, "from", "FROM", {-140, -95}, panel->fromEarlier, panel->fromLater,
             panel->quietFrom);
    ClockRow(*bg, *atlas, "to", "TO", {150, -95}, panel->toEarlier, panel->toLater, panel->quietTo);
    panel->keepPlaying =
        CheckRow(*bg, *atlas, "keepPlaying", "KEEP PLAYING WHILE HIDDEN", {0, -185});

    GameObject* mode = Widget(*bg, "windowMode", {540, 70}, {0, -275});
    LeftLabel(*mode, "caption", {260, 50}, {-140, 0}, "WINDOW MODE", 28);
    eui::Button* modeButton = Press(*mode, "mode", atlas.get(), "button1", {240, 70}, {150, 0}, "");
    // The button's own caption is left empty; this separate label lets the panel keep a reference
    // to the text and change it.
    panel->windowMode = Label(modeButton->gameObject(), "Text", {240, 70}, {0, 0}, "", 26);
    panel->windowButton = modeButton;

    panel->statsButton =
        Press(*bg, "statistics", atlas.get(), "button2", {320, 90}, {0, -395}, "STATISTICS", 30);
}

void BuildStatistics(GameObject& root) {
    engine::World& world = root.world();
    const auto atlas = kit::LoadAtlas(world, "Sprites");
    kit::DimRoot(root);
    const glm::vec2 size{600, 960};
    GameObject* bg = kit::Window(root, "bg", atlas.get(), size, "STATISTICS", 60.0f, 40);
    auto* panel = root.AddComponent<StatisticsSprite>();
    panel->closeButton = kit::CloseButton(*bg, atlas.get(), size);
    // A default snapshot is enough here, since only the captions and the number of rows are used;
    // the figures in it are dropped.
    const auto rows = StatisticsSprite::Rows(StatsSnapshot{});
    for (size_t i = 0; i < rows.size(); ++i) {
        const float y = 340.0f - 70.0f * static_cast<float>(i);
        GameObject* row = Widget(*bg, "row" + std::to_string(i), {520, 60}, {0, y});
        LeftLabel(*row, "name", {300, 50}, {-110, 0}, rows[i].first, 28);
        eui::Text* value = Label(*row, "value", {220, 50}, {150, 0}, "", 28);
        value->SetAlignment(eui::TextAlign::MiddleRight);
        // Entries go in row order, so values[i] belongs to the caption of rows[i]; code that fills
        // them must keep that order.
        panel->values.emplace_back(value);
    }
}

}  // namespace

void RegisterComfortPanels(engine::World& world) {
    world.resources().RegisterTemplate("UI/Settings", BuildSettings);
    world.resources().RegisterTemplate("UI/Statistics", BuildStatistics);
}

}  // namespace vantrel::content
