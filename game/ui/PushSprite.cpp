/*
 * Runs a panel of timed tasks from saved values: a start stamp, the number of the running task and
 * a string with one done mark per task. StartTask writes the stamp and the number, then InitButton
 * reads them back and shows either a countdown with an animation or the collect button. When the
 * countdown ends, CoutTimeCall swaps the one for the other, and GetTaskReward pays, clears the
 * stamp and frees the start buttons. Start takes the same InitButton path, so a reopened panel
 * picks up a running task. A start stamp of 0 means that no task runs, and the animation checks it
 * before it repeats.
 */
#include "game/ui/PushSprite.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/DateTimeTicks.h"
#include "game/data/GameAllData.h"
#include "game/data/Prefs.h"
#include "game/services/NotificationManger.h"
#include "game/services/PrefsTask.h"
#include "game/ui/CommonManager.h"

#include <cmath>

namespace vantrel {

namespace tw = engine::tween;

namespace {

constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;

engine::GameObject* FirstChild(engine::GameObject* obj) {
    if (!obj || obj->transform().childCount() == 0) return nullptr;
    return obj->transform().GetChild(0);
}

engine::ui::Button* ButtonOf(engine::GameObject* obj) {
    return obj ? obj->GetComponent<engine::ui::Button>() : nullptr;
}

float WholeRandom(engine::World& world, int from, int toExclusive) {
    return static_cast<float>(world.random().Range(from, toExclusive));
}

}  // namespace

void PushSprite::Awake() {
    const engine::Ref<PushSprite> self(this);
    // The listeners keep handles and look up the panel and the row at the click, so a click after
    // either is gone does nothing.
    for (const engine::ObjectRef& rowRef : temps) {
        engine::GameObject* row = rowRef.Get();
        if (!row) continue;
        if (auto* go = ButtonOf(row->Find("go")))
            go->onClick.AddListener([self, rowRef] {
                PushSprite* p = self.Get();
                engine::GameObject* r = rowRef.Get();
                if (p && r) p->StartTask(*r);
            });
        if (auto* get = ButtonOf(row->Find("get")))
            get->onClick.AddListener([self, rowRef] {
                PushSprite* p = self.Get();
                engine::GameObject* r = rowRef.Get();
                if (p && r) p->GetTaskReward(*r);
            });
    }
    if (engine::ui::Button* close = closeButton.Get())
        close->onClick.AddListener([self] {
            if (PushSprite* p = self.Get()) p->CloseWindows();
        });
}

void PushSprite::Start() {
    // This has to come before InitButton, which draws the done markers from the string that a new
    // day resets.
    ResetDayMarks();
    SpritesWuqi = world().resources().Load<engine::ui::SpriteAtlas>("SpritesWuqi");
    zuanShiGouMai = &GameAllData::Instance().GetZuanShiGouMaiData();
    InitButton();
    if (engine::ui::Toggle* toggle = togglePush.Get()) {
        // The saved value is set before the listener is added, so restoring it does not reach
        // OnToggleClick.
        toggle->SetIsOn(PrefsTask::TaskPush(), false);
        const engine::Ref<PushSprite> self(this);
        toggle->onValueChanged.AddListener([self](bool on) {
            if (PushSprite* p = self.Get()) p->OnToggleClick(on);
        });
    }
    if (engine::GameObject* body = bg.Get()) {
        body->transform().SetLocalScale(glm::vec3(0.0f));
        tw::Scale(body->transform(), 1.0f, 0.3f).SetEase(tw::Ease::OutBack);
    }
}

void PushSprite::OnDestroy() {
    // The countdown was given a callback bound to this panel, so it must not outlive it.
    countBuffTimemin.reset();
    action_.Kill();
}

bool PushSprite::IsOtherDay(int64_t ticksA, int64_t ticksB) {
    // The stamps count local time, so whole days of ticks are calendar days.
    auto day = [](int64_t t) { return t >= 0 ? t / kTicksPerDay : (t + 1) / kTicksPerDay - 1; };
    return day(ticksA) != day(ticksB);
}

void PushSprite::ResetDayMarks() {
    const int64_t now = NowTicks();
    if (!IsOtherDay(Prefs::CheckInOldLoginTime(), now)) return;
    Prefs::SetCheckInOldLoginTime(now);
    // InitButton and GetTaskReward index this string by task number, so it needs one character per
    // task.
    PrefsTask::SetTypeTaskOver(std::string(PrefsTask::kTaskCount, '0'));
}

engine::GameObject* PushSprite::Row(int task) const {
    // A task of -1 from CurrentTask, or a list shorter than the task count, yields null here; Part
    // passes the null on and Show then does nothing.
    if (task < 0 || task >= static_cast<int>(temps.size())) return nullptr;
    return temps[static_cast<size_t>(task)].Get();
}

engine::GameObject* PushSprite::Part(int task, const char* name) const {
    engine::GameObject* row = Row(task);
    return row ? row->Find(name) : nullptr;
}

void PushSprite::Show(int task, const char* name, bool shown) const {
    if (engine::GameObject* part = Part(task, name)) part->SetActive(shown);
}

void PushSprite::SetGoClickable(bool clickable) const {
    for (int i = 0; i < PrefsTask::kTaskCount; ++i)
        if (auto* go = ButtonOf(Part(i, "go"))) go->SetInteractable(clickable);
}

int PushSprite::TaskOf(const engine::GameObject& row) {
    const std::string& name = row.name();
    if (name.size() == 1 && name[0] >= '0' && name[0] < '0' + PrefsTask::kTaskCount)
        return name[0] - '0';
    engine::log::Error().error("task panel: row '{}' is not named after a task (0-3)", name);
    return -1;
}

int PushSprite::CurrentTask() {
    const int task = PrefsTask::TypeTask();
    if (task >= 0 && task < PrefsTask::kTaskCount) return task;
    engine::log::Error().error("saved value 'TypeTask' is not a task (0-3): {}", task);
    return -1;
}

void PushSprite::InitButton() {
    const int64_t started = PrefsTask::CountTimeToTask();
    // CurrentTask reports a bad number as an error, so it is asked only when the stamp says that a
    // task runs.
    const int task = started != 0 ? CurrentTask() : -1;
    if (task >= 0) {
        SetGoClickable(false);
        const int64_t now = NowTicks();
        const double elapsed =
            std::fabs(static_cast<double>(now - started)) / static_cast<double>(kTicksPerSecond);
        const int taskTime = TaskTime[static_cast<size_t>(task)];
        if (elapsed > taskTime) {
            Show(task, "get", true);
        } else {
            Show(task, "in", true);
            // The fraction is cut off, so the countdown runs up to a second long rather than
            // short: with task 0 and 120.7 s gone, it gets 300 - 120 = 180 s.
            InitChallengeTime(taskTime - static_cast<int>(elapsed));
            TaskAction();
        }
    }
    const std::string over = PrefsTask::TypeTaskOver();
    for (int i = 0; i < PrefsTask::kTaskCount; ++i)
        Show(i, "done", over[static_cast<size_t>(i)] == '1');
}

void PushSprite::StartTask(engine::GameObject& row) {
    const int task = TaskOf(row);
    if (task < 0) return;
    // Both values must be saved before InitButton runs, as it takes the task and its start from
    // there and not from an argument.
    PrefsTask::SetCountTimeToTask(NowTicks());
    PrefsTask::SetTypeTask(task);
    InitButton();
    if (!PrefsTask::TaskPush()) return;
    NotificationManger* notifications = NotificationManger::instance.Get();
    if (!notifications) {
        engine::log::Error().error("task panel: no notification scheduler for task {}", task);
        return;
    }
    // For task 0 this passes 300 - 5 = 295 s.
    notifications->TaskNotification(TaskTime[static_cast<size_t>(task)] - kNotifyEarlySec);
}

void PushSprite::InitChallengeTime(int countTime) {
    countBuffTimemin.reset();
    const int task = CurrentTask();
    engine::GameObject* label = Part(task, "time");
    countBuffTimemin = std::make_unique<CountDownManager>(
        countTime, TimeFormat::None_H_M_S, MakeTimeCallBack(this, &PushSprite::CoutTimeCall),
        CountDownManager::TextRef(label ? label->GetComponent<engine::ui::Text>() : nullptr));
    countBuffTimemin->RegisterTriggerTime(1.0f);
}

// Puts the label back to the task's full time and offers the reward. The start stamp stays set, so
// a reward not yet collected is offered again when the panel is reopened.
void PushSprite::CoutTimeCall() {
    const int task = CurrentTask();
    if (task < 0) return;
    if (engine::GameObject* label = Part(task, "time"))
        if (auto* text = label->GetComponent<engine::ui::Text>())
            text->SetText(TaskTimeString[static_cast<size_t>(task)]);
    Show(task, "in", false);
    Show(task, "get", true);
}

void PushSprite::GetTaskReward(engine::GameObject& row) {
    const int task = TaskOf(row);
    if (task < 0) return;
    // With the stamp at 0, InitButton sees no running task and the animation's closing callback
    // does not start another round.
    PrefsTask::SetCountTimeToTask(0);
    const int reward = TaskReward[static_cast<size_t>(task)];
    if (CommonManager* common = CommonManager::instance.Get())
        common->AddMoneyZSEffect(reward);
    else
        Prefs::SetUserZS(Prefs::UserZS() + reward);
    std::string over = PrefsTask::TypeTaskOver();
    // Only this task's character changes: collecting task 2 turns "0100" into "0110".
    over[static_cast<size_t>(task)] = '1';
    PrefsTask::SetTypeTaskOver(over);
    Show(task, "done", true);
    SetGoClickable(true);
    action_.Kill();
    for (int i = 0; i < PrefsTask::kTaskCount; ++i) {
        Show(i, "in", false);
        Show(i, "get", false);
        if (i < static_cast<int>(actions.size()))
            if (engine::GameObject* a = actions[static_cast<size_t>(i)].Get()) a->SetActive(false);
    }
}

void PushSprite::OnToggleClick(bool isOn) {
    PrefsTask::SetTaskPush(isOn);
    if (engine::ui::Toggle* toggle = togglePush.Get()) toggle->SetIsOn(isOn, false);
}

void PushSprite::CloseWindows() {
    if (gameObject().destroyRequested()) return;
    Destroy(&gameObject());
}

void PushSprite::TaskAction() {
    const int task = CurrentTask();
    if (task < 0 || task >= static_cast<int>(actions.size())) return;
    if (engine::GameObject* a = actions[static_cast<size_t>(task)].Get()) a->SetActive(true);
    ActionLoop(task);
}

void PushSprite::ShowBestWeapon(engine::GameObject& child) const {
    auto* image = child.GetComponent<engine::ui::Image>();
    // The atlas and the table are filled in Start; without them, or when no row matches the level,
    // the image keeps its sprite.
    if (!image || !SpritesWuqi || !zuanShiGouMai) return;
    const auto row = zuanShiGouMai->find(Prefs::UserWeaponLevel());
    if (row == zuanShiGouMai->end()) return;
    image->SetSprite(*SpritesWuqi, std::to_string(row->second.TuXiang));
}

// Builds one round and lets its last callback start the next, instead of repeating one sequence,
// because random positions and the weapon sprite are chosen anew in each round.
void PushSprite::ActionLoop(int task) {
    action_.Kill();
    engine::GameObject* holder = task < static_cast<int>(actions.size())
                                     ? actions[static_cast<size_t>(task)].Get()
                                     : nullptr;
    engine::GameObject* child = FirstChild(holder);
    if (!child) return;
    engine::Transform& t = child->transform();
    tw::Sequence seq = tw::MakeSequence();
    seq.SetTarget(*child);
    switch (task) {
        case 0: {
            // The upper bound is exclusive, so each coordinate is a whole number from -140 to 139.
            t.SetLocalPosition(
                {WholeRandom(world(), -140, 140), WholeRandom(world(), -140, 140), 0.0f});
            auto* image = child->GetComponent<engine::ui::Image>();
            if (!image) return;
            image->SetAlpha(0.0f);
            auto alpha = [image] { return image->alpha(); };
            auto setAlpha = [image](float a) { image->SetAlpha(a); };
            seq.Append(tw::Fade(*image, alpha, setAlpha, 1.0f, 0.5f))
                .AppendInterval(1.0f)
                .Append(tw::Fade(*image, alpha, setAlpha, 0.0f, 0.5f))
                .AppendInterval(1.0f);
            break;
        }
        case 1:
        case 3: {
            t.SetLocalPosition(glm::vec3(0.0f));
            // Looked up in each round, so a better weapon gained meanwhile appears at the next
            // one.
            if (task == 1) ShowBestWeapon(*child);
            seq.Append(tw::LocalMove(t, {0.0f, 50.0f, 0.0f}, 1.0f).SetEase(tw::Ease::InOutSine))
                .Append(tw::LocalMove(t, glm::vec3(0.0f), 1.0f).SetEase(tw::Ease::InOutSine));
            break;
        }
        case 2: {
            t.SetLocalPosition({-700.0f, 0.0f, 0.0f});
            engine::GameObject* mark = FirstChild(child);
            // The mark stays hidden until the child reaches the middle; the callback then shows it
            // at a new spot. Being a child object, it travels along to the right.
            if (mark) mark->SetActive(false);
            const engine::ObjectRef markRef(mark);
            const engine::Ref<PushSprite> self(this);
            seq.Append(tw::LocalMove(t, glm::vec3(0.0f), 2.0f).SetEase(tw::Ease::Linear))
                .AppendCallback([self, markRef] {
                    PushSprite* p = self.Get();
                    engine::GameObject* m = markRef.Get();
                    if (!p || !m) return;
                    m->transform().SetLocalPosition(
                        {WholeRandom(p->world(), -80, 80), WholeRandom(p->world(), -80, 80), 0.0f});
                    m->SetActive(true);
                })
                .Append(tw::LocalMove(t, {700.0f, 0.0f, 0.0f}, 2.0f).SetEase(tw::Ease::Linear))
                .AppendInterval(1.0f);
            break;
        }
        default:
            return;
    }
    const engine::Ref<PushSprite> self(this);
    seq.AppendCallback([self, task] {
        PushSprite* p = self.Get();
        if (!p) return;
        p->action_ = tw::Sequence();  // this one is ending; it is not killed from inside
        // Collecting sets the stamp to 0 and so ends the chain; a finished but uncollected task
        // keeps moving.
        if (PrefsTask::CountTimeToTask() != 0) p->ActionLoop(task);
    });
    action_ = seq;
}

}  // namespace vantrel
