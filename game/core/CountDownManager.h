#pragma once
// A whole-second countdown (or count-up) on the timer registry that writes the time into text
// labels in one of the display formats and calls back at its end. Owned by the panel that
// shows it; the panel unregisters it before replacing it and when it closes.
#include "game/core/TimeManager.h"

#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace vantrel {

enum class TimeFormat : int32_t {
    None_H_M_S = 0,
    None_M_S = 1,
    None_S = 2,
    D_H_M_S = 3,
    D_H = 4,
    H_M = 5,
    H_M_S = 6,
    M_S = 7,
    ZM_M_S = 8,
    ZMH_M_S = 9,
    ZMD_H_M_S = 10,
};

struct TimeUnitWords {
    std::string StrDay = "天";
    std::string StrHour = "时";
    std::string StrMinute = "分";
    std::string StrSecond = "秒";
    std::string StrZMDay = "d ";
    std::string StrZMHours = "h ";
    std::string StrZMMinute = "m ";
    std::string StrZMSecond = "s ";
};

// t seconds in the given format; the letter formats end with one space. None_S gives plain t.
std::string FormatTime(TimeFormat format, int t, const TimeUnitWords& words = {});

class CountDownManager {
  public:
    using TextRef = engine::Ref<engine::ui::Text>;

    CountDownManager(int time, TimeFormat timeformat, TimeCallBack callback, TextRef text,
                     int isUpDown = 0);
    CountDownManager(int time, TimeFormat timeformat, TimeCallBack callback, TextRef text,
                     std::string strFormat, int isUpDown = 0);
    CountDownManager(int time, TimeFormat timeformat, TimeCallBack callback, TextRef text,
                     int endtime, int isUpDown);
    CountDownManager(int time, TimeFormat timeformat, TimeCallBack callback,
                     std::vector<TextRef> textList, std::string strFormat, int isUpDown = 0);
    // Its tick is registered with `this` as receiver: the countdown stays where it was made.
    CountDownManager(const CountDownManager&) = delete;
    CountDownManager& operator=(const CountDownManager&) = delete;
    ~CountDownManager();

    // Shows the current value at once, then ticks every intervalTime seconds of game time.
    void RegisterTriggerTime(float intervalTime);
    void RegisterTriggerTime(const std::string& key, float intervalTime);
    void UnRegisterTriggerTime();
    void UnRegisterTriggerTime(const std::string& key);
    // Called on every tick of a downward count.
    void RegisterCallBack(TimeCallBack callback);

    int getNowTime() const { return m_allTime; }
    bool HasEndCallBack() const { return static_cast<bool>(m_callBack); }
    void CountDown();
    void SwitchTimeFormat();

    // Fixed when the countdown is made.
    const TimeUnitWords unitWords;

  private:
    TimeCallBack Tick() { return MakeTimeCallBack(this, &CountDownManager::CountDown); }
    void Show();
    void SetLabelValue(const std::string& value);
    std::string Compose(const std::string& value) const;

    int m_allTime = 0;
    int m_intervalTime = 1;
    int m_endTime = 0;
    int m_isUpDown = 0;
    TimeFormat m_timeFormat = TimeFormat::None_H_M_S;
    TextRef m_text;
    std::vector<TextRef> m_textList;
    std::string m_StrFormat = "{0}";
    TimeCallBack m_callBack;
    std::vector<TimeCallBack> callbackList;
    std::string m_registeredKey;  // the key of a named tick, dropped with the countdown
};

}  // namespace vantrel
