/*
 * Keeps one process-wide preset and maps its bytes onto a system setup. An atomic state moves from
 * empty through writing to ready, and the plain byte array is read only once the state is ready.
 */
#include "model/settings/system_setup_preset.h"

#include <atomic>

namespace silta {
namespace {

// Published once: a setter claims the slot, fills the bytes, then marks them ready, so a
// reader never sees half a preset.
enum PresetState : int { kEmpty, kWriting, kReady };
std::atomic<int> presetState{kEmpty};
SystemSetupPresetBytes presetBytes{};

}  // namespace

bool SetSystemSetupPreset(const SystemSetupPresetBytes& bytes) {
    int expected = kEmpty;
    // Only one caller can move the state away from empty, so a second one fails even while the
    // first is still copying.
    if (!presetState.compare_exchange_strong(expected, kWriting, std::memory_order_acquire)) return false;
    presetBytes = bytes;
    // The release store pairs with the acquire load in GetSystemSetupPreset, so a reader that sees
    // kReady also sees the copied bytes.
    presetState.store(kReady, std::memory_order_release);
    return true;
}

std::optional<SystemSetupPresetBytes> GetSystemSetupPreset() {
    if (presetState.load(std::memory_order_acquire) != kReady) return std::nullopt;
    return presetBytes;
}

void ResetSystemSetupPresetForTesting() {
    presetState.store(kEmpty, std::memory_order_release);
    presetBytes = {};
}

void ApplySystemSetupPreset(CSiltaSystemSetup& setup, const SystemSetupPresetBytes& preset) {
    setup.fibreSpeed = preset[0];
    setup.sampleRate = preset[1];
    setup.systemEthernet = preset[4];
    setup.digicoControl = preset[5];
    setup.audioChannels = preset[8];
    setup.videoChannels = preset[9];
    setup.serialChannels = preset[10];
    setup.freeChannels = preset[15];
    // Byte 2 is the high half: 0x01 and 0x02 give 0x0102, which sets flags[1] and flags[8].
    SetSystemSetupFlagWord(setup, uint16_t(preset[2] << 8 | preset[3]));
}

}  // namespace silta
