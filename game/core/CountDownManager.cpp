/*
 * Turns a number of seconds into label text and moves that number on at each timer tick.
 * Registering shows the current value first, then hands the timer registry a callback to
 * CountDown, which changes m_allTime by the whole-second step, redraws through SwitchTimeFormat
 * and then tests for the end. A redraw formats the value, sets it into the pattern in m_StrFormat
 * and writes it to the single label and the listed ones. The unnamed tick is taken off by
 * equality, with a fresh Tick() standing for the registered one.
 */
#include "game/core/CountDownManager.h"

namespace vantrel {

namespace {

// The caller decides on the zero, since some formats test the whole time and others the field: 7
// with pad gives 07.
void Pad(std::string& out, int value, bool pad) {
    if (pad) out += '0';
    out += std::to_string(value);
}

}  // namespace

std::string FormatTime(TimeFormat format, int t, const TimeUnitWords& w) {
    // dayH is the hour within the day, while h counts all hours: 90061 seconds give d 1, dayH 1, h
    // 25, m 1 and s 1.
    const int d = t / 86400;
    const int dayH = (t % 86400) / 3600;
    const int h = t / 3600;
    const int m = (t % 3600) / 60;
    const int s = t % 60;
    std::string out;
    auto num = [&out](int v) { out += std::to_string(v); };
    switch (format) {
        case TimeFormat::None_H_M_S:
            // For times from zero up, t < 36000 means h < 10. Hours run on past a day: 90061 gives
            // 25:01:01.
            Pad(out, h, t < 36000);
            out += ':';
            Pad(out, m, m < 10);
            out += ':';
            Pad(out, s, s < 10);
            break;
        case TimeFormat::None_M_S:
            // Minutes are not wrapped at the hour: 3725 seconds give 62:05.
            Pad(out, t / 60, t < 600);
            out += ':';
            Pad(out, s, s < 10);
            break;
        case TimeFormat::None_S:
            num(t);
            break;
        case TimeFormat::D_H_M_S:
            // No seconds part, whatever the name says.
            if (t >= 86400) {
                num(d);
                out += w.StrDay;
            }
            // Tests the time within the day, so the hour keeps two digits after the day part:
            // 90061 gives 1, StrDay, then 01:01.
            Pad(out, dayH, t % 86400 < 36000);
            out += ':';
            Pad(out, m, t % 3600 < 600);
            break;
        case TimeFormat::D_H:
            // Unlike D_H_M_S, shows the days even when they are zero.
            num(d);
            out += w.StrDay;
            num(dayH);
            out += w.StrHour;
            break;
        case TimeFormat::H_M:
            num(h);
            out += w.StrHour;
            num(m);
            out += w.StrMinute;
            break;
        case TimeFormat::H_M_S:
            num(h);
            out += w.StrHour;
            num(m);
            out += w.StrMinute;
            num(s);
            out += w.StrSecond;
            break;
        case TimeFormat::M_S:
            num(t / 60);
            out += w.StrMinute;
            num(s);
            out += w.StrSecond;
            break;
        case TimeFormat::ZM_M_S:
            num(t / 60);
            out += "m:";
            num(s);
            out += w.StrZMSecond;
            break;
        case TimeFormat::ZMH_M_S:
            num(h);
            out += "h:";
            num(m);
            out += "m:";
            num(s);
            out += w.StrZMSecond;
            break;
        case TimeFormat::ZMD_H_M_S:
            // The parts shown shrink with the time left: days with any hours, then hours and
            // minutes, then minutes and seconds in the last hour. With the default words 90061
            // reads 1d 1h, 3725 reads 1h 2m and 125 reads 2m 5s.
            if (t >= 86400) {
                num(d);
                out += w.StrZMDay;
                if (t % 86400 >= 3600) {
                    num(dayH);
                    out += w.StrZMHours;
                }
            } else {
                if (t % 86400 >= 3600) {
                    num(dayH);
                    out += w.StrZMHours;
                }
                num(m);
                out += w.StrZMMinute;
                if (t % 86400 < 3600) {
                    num(s);
                    out += w.StrZMSecond;
                }
            }
            break;
    }
    return out;
}

CountDownManager::CountDownManager(int time, TimeFormat timeformat, TimeCallBack callback,
                                   TextRef text, int isUpDown)
    : m_allTime(time),
      m_isUpDown(isUpDown),
      m_timeFormat(timeformat),
      m_text(std::move(text)),
      m_callBack(std::move(callback)) {}

CountDownManager::CountDownManager(int time, TimeFormat timeformat, TimeCallBack callback,
                                   TextRef text, std::string strFormat, int isUpDown)
    : m_allTime(time),
      m_isUpDown(isUpDown),
      m_timeFormat(timeformat),
      m_text(std::move(text)),
      m_StrFormat(std::move(strFormat)),
      m_callBack(std::move(callback)) {}

// isUpDown has no default here, so a call with a single trailing int picks the first constructor
// and means isUpDown, not endtime.
CountDownManager::CountDownManager(int time, TimeFormat timeformat, TimeCallBack callback,
                                   TextRef text, int endtime, int isUpDown)
    : m_allTime(time),
      m_endTime(endtime),
      m_isUpDown(isUpDown),
      m_timeFormat(timeformat),
      m_text(std::move(text)),
      m_callBack(std::move(callback)) {}

CountDownManager::CountDownManager(int time, TimeFormat timeformat, TimeCallBack callback,
                                   std::vector<TextRef> textList, std::string strFormat,
                                   int isUpDown)
    : m_allTime(time),
      m_isUpDown(isUpDown),
      m_timeFormat(timeformat),
      m_textList(std::move(textList)),
      m_StrFormat(std::move(strFormat)),
      m_callBack(std::move(callback)) {}

CountDownManager::~CountDownManager() {
    m_textList.clear();
    callbackList.clear();
    // The tick is bound to this object's address, so it must be off the registry before the object
    // goes.
    UnRegisterTriggerTime();
    // A named tick would otherwise call into a countdown that is gone.
    if (!m_registeredKey.empty()) UnRegisterTriggerTime(m_registeredKey);
}

void CountDownManager::RegisterTriggerTime(float intervalTime) {
    // The step is the interval with its fraction cut off, set before the first tick can read it.
    m_intervalTime = static_cast<int>(intervalTime);
    SwitchTimeFormat();
    TimeManager::GetManager().RegisterTriggerTime(intervalTime, true, Tick(), false);
}

void CountDownManager::RegisterTriggerTime(const std::string& key, float intervalTime) {
    m_intervalTime = static_cast<int>(intervalTime);
    SwitchTimeFormat();
    TimeManager::GetManager().RegisterTriggerTime(key, intervalTime, true, Tick(), false);
    m_registeredKey = key;
}

void CountDownManager::UnRegisterTriggerTime() {
    TimeManager::GetManager().UnRegisterTriggerTime(Tick());
}

void CountDownManager::UnRegisterTriggerTime(const std::string& key) {
    TimeManager::GetManager().UnRegisterTriggerTime(key);
    // Dropping some other key leaves the remembered one in place, so the destructor still takes
    // off the named tick.
    if (key == m_registeredKey) m_registeredKey.clear();
}

void CountDownManager::RegisterCallBack(TimeCallBack callback) {
    callbackList.push_back(std::move(callback));
}

// A nonzero m_isUpDown counts up to m_endTime, zero counts down to 0. The label is redrawn before
// the end is tested, so the final value is written before the end callback runs: time 3 with step
// 1 shows 2, 1, 0 and ends on the third tick.
void CountDownManager::CountDown() {
    if (m_isUpDown != 0) {
        m_allTime += m_intervalTime;
        SwitchTimeFormat();
        if (m_allTime < m_endTime) return;
        if (!m_callBack) return;
        // Unregistered before the call so the owner may drop or replace this countdown in it.
        UnRegisterTriggerTime();
        m_callBack();
        return;
    }
    m_allTime -= m_intervalTime;
    SwitchTimeFormat();
    // These run on the ending tick too, ahead of the end callback.
    for (size_t i = 0; i < callbackList.size(); ++i) callbackList[i]();
    if (m_allTime > 0) return;
    if (!m_callBack) return;
    // Moved into a local first, so the call runs from storage that outlives this countdown if the
    // callback destroys it. HasEndCallBack is already false by then, and no member may be touched
    // after end().
    TimeCallBack end = std::move(m_callBack);
    m_callBack = nullptr;
    UnRegisterTriggerTime();
    end();
}

void CountDownManager::SwitchTimeFormat() {
    if (m_timeFormat != TimeFormat::None_S) {
        SetLabelValue(FormatTime(m_timeFormat, m_allTime, unitWords));
        return;
    }
    // The plain count never unregisters anything when its label is gone.
    const std::string value = Compose(std::to_string(m_allTime));
    if (engine::ui::Text* label = m_text.Get()) label->SetText(value);
    for (const TextRef& ref : m_textList)
        if (engine::ui::Text* label = ref.Get()) label->SetText(value);
}

void CountDownManager::SetLabelValue(const std::string& formatted) {
    const std::string value = Compose(formatted);
    if (engine::ui::Text* label = m_text.Get()) {
        label->SetText(value);
    } else {
        // A countdown with nowhere left to show stops. One built on a list of labels keeps
        // ticking while any of them lives.
        bool anyListed = false;
        for (const TextRef& ref : m_textList) anyListed = anyListed || ref.Get() != nullptr;
        if (!anyListed) UnRegisterTriggerTime();
    }
    for (const TextRef& ref : m_textList)
        if (engine::ui::Text* label = ref.Get()) label->SetText(value);
}

// Replaces each {0} in the pattern and copies the rest; a pattern without {0} shows no time at
// all. Inserted text is not scanned again.
std::string CountDownManager::Compose(const std::string& value) const {
    std::string out;
    out.reserve(m_StrFormat.size() + value.size());
    for (size_t i = 0; i < m_StrFormat.size();) {
        // Near the end compare takes just the characters left, so a cut-off {0 does not match and
        // is copied as it is.
        if (m_StrFormat.compare(i, 3, "{0}") == 0) {
            out += value;
            i += 3;
        } else {
            out += m_StrFormat[i++];
        }
    }
    return out;
}

}  // namespace vantrel
