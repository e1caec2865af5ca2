/*
 * Turns a monster's big-integer hit points into a share from 0 to 1 and shows it by resizing,
 * shifting and colouring the fill quad. LateUpdate takes the share from a cache, settles
 * visibility, then faces the camera and touches the fill when the share has changed.
 */
#include "game/ui/HpBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/monsters/MonsterBase.h"

#include <algorithm>

namespace vantrel {

float HpBar::Share(const MonsterBase& m) {
    const double maxHp = m.MaxHp().convert_to<double>();
    if (maxHp <= 0.0) return 0.0f;
    return static_cast<float>(std::clamp(m.Hp().convert_to<double>() / maxHp, 0.0, 1.0));
}

float HpBar::CurrentShare(const MonsterBase& m) {
    if (m.Hp() != seenHp_ || m.MaxHp() != seenMaxHp_) {
        seenHp_ = m.Hp();
        seenMaxHp_ = m.MaxHp();
        seenShare_ = Share(m);
    }
    return seenShare_;
}

void HpBar::Show(bool on) {
    // Only the bar switches its meshes: three look-ups and three cold components a bar and
    // frame when nothing changed.
    if (shown_ == static_cast<int>(on)) return;
    shown_ = on ? 1 : 0;
    for (engine::MeshRenderer* mesh : {frame.Get(), back.Get(), fill.Get()})
        if (mesh) mesh->SetEnabled(on);
}

void HpBar::LateUpdate() {
    MonsterBase* m = monster.Get();
    if (!m) return;
    const float share = CurrentShare(*m);
    const bool shown = m->state != MonsterState::Die && share > 0.0f &&
                       (m->type == MonsterType::Boss || share < 1.0f);
    Show(shown);
    if (!shown) {
        // Outside the 0 to 1 range, so the fill is redrawn when the bar next appears.
        shownShare_ = -1.0f;
        return;
    }
    // Done before the unchanged-share return, because the camera can turn while the hit points
    // stay the same.
    if (engine::Camera* cam = engine::Camera::Main(world()))
        transform().SetRotation(cam->transform().rotation());
    if (share == shownShare_) return;
    shownShare_ = share;
    if (engine::MeshRenderer* f = fill.Get()) {
        const glm::vec3 s = f->meshScale();
        f->SetMeshScale({width * share, s.y, s.z});
        const glm::vec3 o = f->meshOffset();
        // Scaling works about the quad's centre, so the fill moves left by half of what it lost.
        // At width 1.2 and share 0.5 it is 0.6 wide and shifted by -0.3, which keeps its left edge
        // at -0.6.
        f->SetMeshOffset({-width * (1.0f - share) * 0.5f, o.y, o.z});
        // Green while healthy, through yellow to red.
        const glm::vec4 colour = share > 0.5f    ? glm::vec4(0.3f, 0.9f, 0.3f, 1.0f)
                                 : share > 0.25f ? glm::vec4(0.95f, 0.8f, 0.2f, 1.0f)
                                                 : glm::vec4(0.95f, 0.25f, 0.2f, 1.0f);
        f->SetColor(colour);
    }
}

}  // namespace vantrel
