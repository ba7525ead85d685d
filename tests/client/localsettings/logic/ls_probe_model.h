#pragma once
// A tiny family for the framework's tests: an ID list, a sample-rate list, the RS485 input and
// port channels and the clock source (written by a network write), a MADI-like list (not
// written by one) and two undefined-port items; and a scripted host that records what the
// editor shows and sends.

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "model/traits/enumeration_names.h"

namespace silta::test {

inline constexpr int kProbeRateList = kLsIdSampleRate;
inline constexpr int kProbeRs485List = kLsIdRs485Input;
inline constexpr int kProbeMadiList = kLsIdCatStandards[0];
inline constexpr uint8_t kProbeUndefined = 255;

class ProbeLsModel : public CSiltaLocalSettingsEditorModel {
public:
    ProbeLsModel() {
        Register(ids, rates, rs485, madi, clock);
        for (CLsList& port : ports) Register(port);
        UseIdList(ids);
    }
    CLsList ids{kLsIdList, LsField::kId};
    CLsList rates{kProbeRateList, LsField::kSampleRate};
    CLsList rs485{kProbeRs485List, LsField::kRs485};
    CLsList madi{kProbeMadiList, LsField::kMadiStreams};
    std::array<CLsList, 4> ports{CLsList{kLsIdRs485Channels[0], LsField::kRs485},
                                 CLsList{kLsIdRs485Channels[1], LsField::kRs485},
                                 CLsList{kLsIdRs485Channels[2], LsField::kRs485},
                                 CLsList{kLsIdRs485Channels[3], LsField::kRs485}};
    CLsList clock{kLsIdClockSource, LsField::kClockSource};
    // The person picks `data` in `list`.
    void Pick(CLsList& list, uint8_t data) { UserSelect(list.id, list.IndexOfData(data)); }
    bool checkPasses = true;
    std::optional<std::u16string> offlineRefusal;
    int pastedPortCount = -1;

protected:
    void CollectUndefinedPorts(std::vector<std::u16string>& items) override {
        // The first two MADI entries stand for two ports; 255 is undefined.
        const char16_t* names[] = {u" MADI 1 IN", u" MADI 2 OUT"};
        for (int i = 0; i < 2; ++i) {
            if (s().madiStreams.entries[size_t(i)].standard != kProbeUndefined) continue;
            s().madiStreams.entries[size_t(i)].standard = 0;
            items.push_back(names[i]);
        }
    }
    void FillControls() override {
        ids.Clear();
        for (uint8_t id = 0; id < 24; ++id) ids.Add(std::u16string(GetDeviceIdNumberText(id)), id);
        SelectDeviceId(ids);
        UpdatePasteButton();
        rates.Clear();
        rates.Add(u"44.1 kHz", 0);
        rates.Add(u"48 kHz", 1);
        SelectSampleRate(rates);
        rs485.Clear();
        rs485.Add(u"Disabled", 255);
        for (uint8_t c = 0; c < 4; ++c) rs485.Add(u"Channel " + std::u16string(1, char16_t(u'1' + c)), c);
        rs485.SelectByData(s().rs485.input);
        madi.Clear();
        madi.Add(u"56", 0);
        madi.Add(u"64", 1);
        madi.SelectByData(s().madiStreams.entries[0].standard);
        for (size_t p = 0; p < ports.size(); ++p) {
            ports[p].Clear();
            ports[p].Add(u"Disabled", 255);
            for (uint8_t c = 0; c < 32; ++c) ports[p].Add(u"Channel", c);
            ports[p].SelectByData(s().rs485.ports[p].channel);
        }
        clock.Clear();
        for (uint8_t c = 0; c < 10; ++c) clock.Add(u"Clock", c);
        clock.SelectByData(s().clockSource);
    }
    void MarkOffline() override { rs485.MarkItem(3); }
    void RefreshTips() override { rs485.tip = rs485.SelectedData() == 3 ? u"Channel 4 is not available." : u""; }
    std::optional<std::u16string> ValidateOffline() override { return offlineRefusal; }
    bool CheckBeforeWrite() override { return checkPasses; }
    void GatherControls() override {
        s().globalSetup.system.sampleRate = rates.SelectedData();
        s().rs485.input = rs485.SelectedData();
        s().madiStreams.entries[0].standard = madi.SelectedData();
        for (size_t p = 0; p < ports.size(); ++p) s().rs485.ports[p].channel = ports[p].SelectedData();
        s().clockSource = clock.SelectedData();
    }
    void PasteFrom(const CSiltaLocalSettings& source, int sourcePortCount) override {
        pastedPortCount = sourcePortCount;
        rs485.SelectByData(source.rs485.input);
        if (PasteAllowed(madi.field)) madi.SelectByData(source.madiStreams.entries[0].standard);
    }
};

// Answers message boxes in order (Yes when none is scripted), records every box and write.
class ScriptedLsHost : public ISiltaLsHost {
public:
    struct Shown {
        std::u16string text;
        uint32_t style;
    };
    struct Written {
        CSiltaLocalSettings settings;
        LsMode mode;
        std::optional<CSiltaConnectionPoint> point;
        bool withEmulation = false;  // request 9's trailing byte
    };
    RunnerAnswer Message(const std::u16string& text, uint32_t style) override {
        if (onMessage) onMessage();
        shown.push_back({text, style});
        if (answers.empty()) return RunnerAnswer::kYes;
        const RunnerAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<uint8_t> ChooseDevice(const std::vector<uint8_t>& c, uint8_t preselected) override {
        offered = c;
        offeredPreselection = preselected;
        if (onChoose) onChoose();
        return chosen;
    }
    bool Online() const override { return online; }
    bool WriteSettings(const CSiltaLocalSettings& s, LsMode mode, const CSiltaConnectionPoint* point,
                       bool withEmulation) override {
        written.push_back({s, mode, point ? std::optional(*point) : std::nullopt, withEmulation});
        if (writeSucceeds && device) *device = s;
        if (writeSucceeds && device && onWritten) onWritten(*device);
        return writeSucceeds;
    }
    // With a `device`, Write reads it again first and once after writing (and a write that
    // succeeds stores into it).
    ReadAgain ReadSettingsAgain(const CSiltaLocalSettings&, LsMode, ReadWhy why, LocalSettingsReply& reply) override {
        if (!device) return ReadAgain::kNotAvailable;
        reads.push_back(why);
        if (!readSucceeds) return ReadAgain::kFailed;
        reply.settings = *device;
        if (keepsOnly) keepsOnly(reply.settings);
        return ReadAgain::kRead;
    }
    std::vector<std::u16string> Texts() const {
        std::vector<std::u16string> out;
        for (const Shown& s : shown) out.push_back(s.text);
        return out;
    }

    std::deque<RunnerAnswer> answers;
    std::vector<Shown> shown;
    std::vector<Written> written;
    std::vector<uint8_t> offered;
    uint8_t offeredPreselection = 255;
    std::optional<uint8_t> chosen;
    std::function<void()> onChoose;
    std::function<void()> onMessage;
    bool online = false;
    bool writeSucceeds = true;
    std::optional<CSiltaLocalSettings> device;
    bool readSucceeds = true;
    std::vector<ReadWhy> reads;
    // Another writer's change landing on the device just after this editor's write.
    std::function<void(CSiltaLocalSettings&)> onWritten;
    // What a read reports of the device: a device that does not keep some value of a write.
    std::function<void(CSiltaLocalSettings&)> keepsOnly;
};

// A record the probe opens without any repair: ID 2, 48 kHz, defined MADI entries.
inline CSiltaLocalSettings ProbeSettings(DeviceTypeCode type = 9) {
    CSiltaLocalSettings s(type);
    s.id = 2;
    s.globalSetup.system.sampleRate = 1;
    s.madiStreams.entries[0].standard = 1;
    s.madiStreams.entries[1].standard = 1;
    s.rs485.input = 1;
    s.serialNumber = {'R', 9, 3, 4};
    return s;
}

}  // namespace silta::test
