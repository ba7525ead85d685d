/*
 * Reads the floating meters, the autocalibration block and a single device colour from a legacy
 * archive. The first two are read into a local copy that replaces the caller's only when complete,
 * so a failure leaves the caller's data unchanged. Fields that depend on the file version keep
 * their defaults when the version lacks them.
 */
#include "client/core/document/legacy_blocks.h"

namespace silta {
namespace {

// Compared with "greater than", unlike the threshold below: version 2001 itself has no input
// field.
constexpr int32_t kInFlagAfter = 2001;
constexpr int32_t kThresholdFrom = 210002;

}  // namespace

bool ReadLegacyFloaters(CSiltaLegacyArchive& ar, int32_t version, std::vector<CSiltaLegacyFloater>& floaters) {
    int32_t count = 0;
    if (!ar.ReadInt(count)) return false;
    // The count comes from the file, so it only limits the loop and no memory is reserved from it.
    std::vector<CSiltaLegacyFloater> read;
    // A negative count holds no meters; a count beyond the file ends at its end.
    for (int32_t i = 0; i < count; ++i) {
        CSiltaLegacyFloater f;
        int32_t show = 0;
        ScriptWindowPlacement& p = f.placement;
        if (!ar.ReadInt(p.left) || !ar.ReadInt(p.top) || !ar.ReadInt(p.right) || !ar.ReadInt(p.bottom) ||
            !ar.ReadInt(p.minimizedX) || !ar.ReadInt(p.minimizedY) || !ar.ReadInt(show) ||
            !ar.ReadInt(f.deviceSlot) || !ar.ReadInt(f.channel)) {
            return false;
        }
        f.showCommand = uint32_t(show);
        if (version > kInFlagAfter && !ar.ReadInt(f.input)) return false;
        read.push_back(f);
    }
    floaters = std::move(read);
    return true;
}

bool ReadLegacyAutocalibrate(CSiltaLegacyArchive& ar, int32_t version, CSiltaLegacyAutocalibrate& block) {
    CSiltaLegacyAutocalibrate read;
    for (std::u16string& range : read.ranges) {
        if (!ar.ReadString(range)) return false;
    }
    if (!ar.ReadDword(read.headroom) || !ar.ReadDword(read.updatePeriod) || !ar.ReadDword(read.gainDecrease)) {
        return false;
    }
    if (version >= kThresholdFrom && !ar.ReadInt(read.ignorePeaksThreshold)) return false;
    block = std::move(read);
    return true;
}

bool ReadIntTriple(CSiltaLegacyArchive& ar, CSiltaDeviceColor& color) {
    // Fills the colour directly in file order; if a later read fails, the earlier fields are
    // already overwritten.
    return ar.ReadDword(color.textColor) && ar.ReadDword(color.backgroundColor) && ar.ReadDword(color.isDefault);
}

}  // namespace silta
