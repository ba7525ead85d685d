/*
 * Decides which MADI streams are inputs and writes the device's script block: the common lines,
 * then the device settings, the streams and any card ports, with the channel lines last.
 */
#include "model/models/j3.h"

#include "model/models/kw57_script_lines.h"
#include "model/traits/device_type_traits.h"

namespace silta {

CSiltaDeviceJ3::~CSiltaDeviceJ3() = default;

// With 8 streams, 0 to 3 are inputs; 4 and up, like negative numbers, are not.
bool CSiltaDeviceJ3::IsInputStream(int n) const { return n >= 0 && n < madiStreamCount_ / 2; }

void CSiltaDeviceJ3::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    AppendClockSourceLine(out, Settings(), false);
    AppendRs485InputLine(out, Settings());
    AppendRs485PortLines(out, Settings());
    AppendEthernetLine(out, Settings());
    AppendMadiStreamLines(out, Settings(), 0, madiStreamCount_);
    AppendMadiCatStreamLines(out, Settings(), 0, kCatPortCount);
    if (const int ports = silta::GetPortSlotCount(typeCode); ports != 0) AppendPortLines(out, Settings(), ports);
    WriteInputChannelsScript(out);
    WriteOutputChannelsScript(out);
}

}  // namespace silta
