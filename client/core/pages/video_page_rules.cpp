/*
 * Holds the rules shared by the video pages: texts, change detection, the level bar, destination
 * labels, and the mapping between rows and channels. A refresh passes a channel record through
 * UpdateVideoRow, which compares it with the row's cache and returns only the parts to redraw. A
 * typed name goes the other way, from row to channel and into the model under the network lock,
 * and returns the refreshes it makes necessary on other pages.
 */
#include "client/core/pages/video_page_rules.h"

#include <algorithm>
#include <cmath>

#include "client/core/pages/status_box_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {

namespace {

// Kept free on each side of the bar, so it is subtracted twice from the width and the height.
constexpr int kVideoBarInset = 2;
// Marks a cable value that has no text; it is also the value a fresh row cache starts with.
constexpr uint16_t kNoCable = 0xFFFF;
constexpr int kVideoTipLines = 10;

// "%u %s" with number + 1: a label's number and name.
std::u16string NumberedName(int32_t number, std::u16string_view name) {
    return FormatVideoText(u"%u %s", {Arg(number + 1), Arg(name)});
}

}  // namespace

std::u16string FormatVideoText(std::u16string_view format, std::initializer_list<FormatArg> args) {
    std::u16string out;
    AppendFormat(out, format, args);
    return out;
}

int VideoStatusRowCount(DeviceTypeCode type) { return std::min(GetVideoChannelCount(type), kVideoStatusRows); }

int VideoSourceChannel(const CSiltaVideoChannelSet& video, int32_t source) {
    // A negative source means none and is answered without a lookup.
    return source < 0 ? -1 : video.FindInput(source);
}

std::u16string VideoDirectionText(uint8_t kind) {
    if (kind == kVideoKindInput) return u"Input";
    if (kind == kVideoKindOutput || kind == kVideoKindOutput2) return u"Output";
    return {};
}

std::u16string VideoPowerText(float level) {
    // Exactly -40.0 is still written as a number; only lower levels get the infinity sign.
    if (level < -40.0f) return u"\u2212\u221E dBm";
    return FormatVideoText(u"%.1f dBm", {Arg(double(level))});
}

uint16_t VideoStatusCableValue(const CSiltaVideoChannelRecord& record) {
    // Without the substitute value an unlocked output of this kind would read "Yes" or "No"
    // although it has nothing to report.
    return record.kind == kVideoKindOutput2 && record.statusFlag == 0 ? kNoCable : record.statusValue;
}

std::u16string VideoStatusCableText(uint8_t kind, uint16_t value) {
    // Tested before the kind, because 0xFFFF is not zero and would otherwise turn into "Yes".
    if (value == kNoCable) return {};
    if (kind == kVideoKindOutput2) return value != 0 ? u"Yes" : u"No";
    return VideoInputCableText(value);
}

std::u16string VideoInputCableText(uint16_t value) {
    if (value == kNoCable) return {};
    return FormatVideoText(u"%u m", {Arg(value)});
}

CSiltaVideoRowUpdate UpdateVideoRow(VideoRowStyle style, const CSiltaVideoChannelRecord& record,
                                    CSiltaVideoRowCache& cache) {
    CSiltaVideoRowUpdate update;
    // The power style leaves lock, format and cable out of both the update and the cache.
    if (style != VideoRowStyle::Power) {
        if (record.statusFlag != cache.lock) {
            update.locked = record.statusFlag != 0;
            cache.lock = record.statusFlag;
        }
        const bool locked = record.statusFlag != 0;
        // Code 255 stands in for the format of an unlocked status row, so losing the lock changes
        // the format text even if the record keeps its old code. The inputs page takes the code as
        // it is.
        const uint8_t format = style == VideoRowStyle::Inputs || locked ? record.statusCode : uint8_t(255);
        if (format != cache.format) {
            update.format = std::u16string(GetVideoFormatName(format));
            cache.format = format;
        }
        // The value is compared after the status page's substitution, so a changed raw value
        // behind an unlocked kind-2 output causes no redraw.
        const uint16_t cable = style == VideoRowStyle::Status ? VideoStatusCableValue(record) : record.statusValue;
        if (cable != cache.cable) {
            update.cable = style == VideoRowStyle::Status ? VideoStatusCableText(record.kind, cable)
                                                          : VideoInputCableText(cable);
            cache.cable = cable;
        }
    }
    // The second test covers a row whose text was removed by UpdateVideoSourceReading: it must be
    // written again even if the level equals the cached one.
    if (record.level != cache.power || !cache.powerText) {
        update.power = VideoPowerText(record.level);
        update.level = record.level;
        cache.power = record.level;
        cache.powerText = true;
    }
    return update;
}

CSiltaVideoRowUpdate UpdateVideoSourceReading(std::optional<float> sourceLevel, bool readingsShown,
                                              CSiltaVideoRowCache& cache) {
    CSiltaVideoRowUpdate update;
    const bool shown = readingsShown && sourceLevel;
    const float reading = shown ? *sourceLevel : kVideoNoReading;
    // Both parts are compared, since a true level of -127 has a text while "no reading" has the
    // same level without one.
    if (reading == cache.power && shown == cache.powerText) return update;
    // The empty string is a set value, not a missing one, and so clears the text on the page.
    update.power = shown ? VideoPowerText(reading) : std::u16string();
    update.level = reading;
    cache.power = reading;
    cache.powerText = shown;
    return update;
}

PaintPlan PlanVideoLevel(int width, int height, float level) {
    PaintPlan plan;
    AddSunkenBox(plan, 0, 0, width, height);
    const int w = width - 2 * kVideoBarInset;
    // Too small for a bar: only the box is drawn, and the divisions below never see a width of
    // zero or less.
    if (w <= 0 || height <= 2 * kVideoBarInset) return plan;
    const float v = std::clamp(level, kVideoLevelMin, kVideoLevelMax);
    // With a width of 74 the inner width is 70, so -12.5 gives 17.5 x 70 / 35 = 35 and the bar
    // runs from 2 to 37. Levels outside the range were clamped first, so the bar cannot leave the
    // box.
    const int bar = int(std::lround((v - kVideoLevelMin) * float(w) / (kVideoLevelMax - kVideoLevelMin)));
    if (bar > 0)
        plan.fills.push_back({kVideoBarInset, kVideoBarInset, kVideoBarInset + bar, height - kVideoBarInset,
                              PowerColour(v)});
    // Unlike the status page's bar, the pitch is not rounded.
    AddTicks(plan, height, w / 7);
    return plan;
}

std::u16string VideoSourceLabelText(std::u16string_view name, int32_t input) {
    return input == -1 ? std::u16string(u"None") : NumberedName(input, name);
}

std::u16string VideoDestinationToolTip(const CSiltaVideoDestinationMap& destinations) {
    std::u16string tip;
    int lines = 0;
    for (const auto& [output, name] : destinations) {
        // Tested before a line is added, so ten outputs show in full and only an eleventh brings
        // the dots.
        if (lines == kVideoTipLines) {
            tip += u"\n...";
            break;
        }
        if (lines++ > 0) tip += u'\n';
        tip += FormatVideoText(u"%d %s", {Arg(output + 1), Arg(name)});
    }
    return tip;
}

void CSiltaVideoDestinationState::Clear() {
    destinations_.clear();
    text_.clear();
}

void CSiltaVideoDestinationState::Add(std::u16string_view name, int32_t output) {
    // The text stays with the destination added first, whatever its number, while the tooltip
    // lists by number. The test must come before the insertion, after which the map is no longer
    // empty.
    if (destinations_.empty()) text_ = NumberedName(output, name);
    destinations_.emplace(output, std::u16string(name));
}

int VideoRowChannel(const CSiltaVideoChannelSet& video, VideoPageKind page, int row) {
    switch (page) {
    // The status row is returned as the channel whatever its kind, even if it is neither input nor
    // output.
    case VideoPageKind::Status: return row >= 0 && row < kVideoStatusRows ? row : -1;
    case VideoPageKind::Inputs: return row < kVideoIoRows ? video.FindInput(row) : -1;
    case VideoPageKind::Outputs: return row < kVideoIoRows ? video.FindOutput(row) : -1;
    }
    return -1;
}

int VideoChannelRow(const CSiltaVideoChannelSet& video, VideoPageKind page, int channel, int rows) {
    if (channel < 0 || channel >= CSiltaVideoChannelSet::kChannelCount) return -1;
    int row = channel;
    if (page != VideoPageKind::Status) {
        const auto kindOf = [&video](int ch) {
            const uint8_t kind = video.GetKind(ch);
            // Only the listed kinds count: FindInput and FindOutput skip any other byte.
            if (kind == kVideoKindInput) return 0;
            return kind == kVideoKindOutput || kind == kVideoKindOutput2 ? 1 : 2;
        };
        // A channel of the other direction, or of a kind not listed, has no row on this page.
        const int kind = kindOf(channel);
        if (kind != (page == VideoPageKind::Inputs ? 0 : 1)) return -1;
        // Its place among all inputs (outputs), as FindInput (FindOutput) counts them.
        row = 0;
        // With kinds 0, 1, 0, 2, 0 the input on channel 4 has two inputs below it and gets row 2.
        // Both output kinds count together.
        for (int lower = 0; lower < channel; ++lower) row += kindOf(lower) == kind;
    }
    // A valid place beyond the rows shown also gives -1.
    return row >= 0 && row < rows ? row : -1;
}

CSiltaRoutingWrite WriteVideoName(CSiltaNetwork& network, uint8_t slot, DeviceTypeCode builtType,
                                  VideoPageKind page, int row, std::u16string_view name, bool online) {
    const CSiltaNetworkLock lock(network);
    CSiltaDevice* device = network.GetDevice(slot);
    // The row was typed against the device the page was built for; with another type it could mean
    // a different channel.
    if (device == nullptr || device->typeCode != builtType) return {};
    CSiltaVideoChannelSet& video = device->Video();
    const int channel = VideoRowChannel(video, page, row);
    // A name the channel set does not accept ends here, without a flag or any refresh.
    if (channel < 0 || !video.SetName(channel, name)) return {};
    if (online) (void)video.SetFlags(channel, kVideoFlagName);
    CSiltaRoutingWrite write{.written = true, .wakeSession = online};
    // The status page renames outputs too: they go by the channel, not the page.
    write.markPending = VideoNameRefreshes(video.IsInput(channel));
    return write;
}

std::vector<PendingRefresh> VideoNameRefreshes(bool input) {
    // An input's name appears as an output's source and as a matrix column; an output's name,
    // below, as a matrix row and as an input's destination.
    if (input) return {PendingRefresh::kVideoOutputsRouting, PendingRefresh::kVideoMatrixColumnLabels};
    return {PendingRefresh::kVideoMatrixRowLabels, PendingRefresh::kVideoInputsLabels};
}

}  // namespace silta
