#pragma once
// The video pages without their widgets: how many rows each shows, the texts of a row's
// lock, format, cable and power, the caches that let a refresh rewrite only what
// changed, the video level bar, the routing labels' texts and the name write.
//
// The video status page shows channels 0 to 15 as they lie; the video inputs and
// outputs pages show a device's inputs (outputs) in their order, up to 40 in two groups
// of 20.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/pages/level_meter_rules.h"
#include "client/core/pages/matrix_rules.h"
#include "model/device/video_channel_set.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaNetwork;

inline constexpr int kVideoStatusRows = 16;
inline constexpr int kVideoIoRows = 40;
inline constexpr int kVideoIoGroupRows = 20;

// min(GetVideoChannelCount, 16): 8 for 68, 103, 104; 16 for 69, 105, 110-113; else 0.
int VideoStatusRowCount(DeviceTypeCode type);
// The rows of the inputs or outputs page for that many channels: at most 40.
inline int VideoIoRowCount(int channels) { return channels < 0 ? 0 : channels > kVideoIoRows ? kVideoIoRows : channels; }
// The right group ("21-40") is shown above 20 rows.
inline bool VideoIoRightGroupShown(int rows) { return rows > kVideoIoGroupRows; }

// The channel of the input a video output's source names. The record keeps an input
// number; every model numbers its inputs first, so it is also the channel, but the
// pages go through this all the same. -1 for none or an input the set lacks.
int VideoSourceChannel(const CSiltaVideoChannelSet& video, int32_t source);

// ---- Texts.

// printf-style over UTF-16, as the scripts format (model/text/script_format.h).
std::u16string FormatVideoText(std::u16string_view format, std::initializer_list<FormatArg> args);

// "Input" (kind 0), "Output" (1 or 2), empty otherwise.
std::u16string VideoDirectionText(uint8_t kind);
// "%.1f dBm", or U+2212 U+221E " dBm" below -40.0.
std::u16string VideoPowerText(float level);
// Status page: the value behind the cable text (0xFFFF for an unlocked kind-2 output)
// and its text: empty for 0xFFFF, "Yes"/"No" for kind 2, else "%u m".
uint16_t VideoStatusCableValue(const CSiltaVideoChannelRecord& record);
std::u16string VideoStatusCableText(uint8_t kind, uint16_t value);
// Inputs page: "%u m", empty for 0xFFFF.
std::u16string VideoInputCableText(uint16_t value);

// ---- Row caches.

// What a row shows, so that a refresh rewrites only what changed.
struct CSiltaVideoRowCache {
    uint8_t lock = 0;
    uint8_t format = 255;
    uint16_t cable = 0xFFFF;
    float power = -128.0f;
    bool powerText = true;  // false while the power column shows no text

    void Reset() { *this = CSiltaVideoRowCache{}; }
};

enum class VideoRowStyle {
    Status,  // format only while locked, Yes/No for kind 2
    Inputs,  // format whether locked or not, cable "%u m"
    Power,   // the power only (outputs page)
};

// What a values refresh writes into one row: each part only when it differs from the
// cache, which is updated.
struct CSiltaVideoRowUpdate {
    std::optional<bool> locked;
    std::optional<std::u16string> format;
    std::optional<std::u16string> cable;
    std::optional<std::u16string> power;  // with `level` for the bar
    float level = 0.0f;

    bool Empty() const { return !locked && !format && !cable && !power; }
};
CSiltaVideoRowUpdate UpdateVideoRow(VideoRowStyle style, const CSiltaVideoChannelRecord& record,
                                    CSiltaVideoRowCache& cache);

// The outputs page's routing refresh of one row's power: the source input's level while
// readings are shown (online, the device present, level meters on) and the source is an
// input of the device; otherwise -127 (an empty bar) and no text. Rewritten only when it
// differs from the cache.
inline constexpr float kVideoNoReading = -127.0f;
CSiltaVideoRowUpdate UpdateVideoSourceReading(std::optional<float> sourceLevel, bool readingsShown,
                                              CSiltaVideoRowCache& cache);

// ---- The video level bar.

inline constexpr float kVideoLevelMin = -30.0f;
inline constexpr float kVideoLevelMax = 5.0f;
// The sunken box, the bar of (level + 30) x inner width / 35 in the power colours, and
// six ticks at multiples of inner width / 7.
PaintPlan PlanVideoLevel(int width, int height, float level);

// ---- Routing labels.

// "None" for -1, else "%u %s" with input + 1 and the name.
std::u16string VideoSourceLabelText(std::u16string_view name, int32_t input);

// The outputs a video input feeds, by output number.
using CSiltaVideoDestinationMap = std::map<int32_t, std::u16string>;
// "%d %s" per output (number + 1), at most ten lines, then "\n...".
std::u16string VideoDestinationToolTip(const CSiltaVideoDestinationMap& destinations);

class CSiltaVideoDestinationState {
public:
    void Clear();
    // The first destination sets the text "%u %s"; a number already present keeps its name.
    void Add(std::u16string_view name, int32_t output);
    const std::u16string& Text() const { return text_; }
    std::u16string ToolTip() const { return VideoDestinationToolTip(destinations_); }
    const CSiltaVideoDestinationMap& Destinations() const { return destinations_; }

private:
    CSiltaVideoDestinationMap destinations_;
    std::u16string text_;
};

// ---- Writes.

enum class VideoPageKind { Status, Inputs, Outputs };

// The channel of a page's row: the status page's row is the channel, the others' the
// row-th input or output. -1 none.
int VideoRowChannel(const CSiltaVideoChannelSet& video, VideoPageKind page, int row);
// The row a channel has on a page, -1 when the page does not show it.
int VideoChannelRow(const CSiltaVideoChannelSet& video, VideoPageKind page, int channel, int rows);

// What a new name of a video input (output) leaves stale on the other pages: the labels
// and routing that show it, refreshed when next shown.
std::vector<PendingRefresh> VideoNameRefreshes(bool input);

// A typed name: under the lock, into the row's channel of the device at `slot` when it
// still has the type `builtType`; while online with change flag 8. The pending
// refreshes of the other pages come back with it.
CSiltaRoutingWrite WriteVideoName(CSiltaNetwork& network, uint8_t slot, DeviceTypeCode builtType,
                                  VideoPageKind page, int row, std::u16string_view name, bool online);

}  // namespace silta
