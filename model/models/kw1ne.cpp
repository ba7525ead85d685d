/*
 * Implements a device with no channels: counts and flags are 0, the index mappings hand back their
 * argument, and the script block holds only device-level lines.
 */
#include "model/models/kw1ne.h"

#include "model/models/kw57_script_lines.h"

namespace silta {

CSiltaDeviceKW1NE::CSiltaDeviceKW1NE() : CSiltaForwardedChannels(8) {
    valid = 1;  // nothing to allocate
}

CSiltaDeviceKW1NE::~CSiltaDeviceKW1NE() = default;

void CSiltaDeviceKW1NE::WriteDeviceScript(std::u16string& out) const {
    CSiltaDevice::WriteDeviceScript(out);
    AppendClockSourceLine(out, Settings(), true);
    AppendRs485InputLine(out, Settings());
    AppendRs485PortLines(out, Settings());
    AppendEthernetLine(out, Settings());
}

uint32_t CSiltaDeviceKW1NE::GetChannelCount(int) const { return 0; }
uint32_t CSiltaDeviceKW1NE::GetAllFlags() const { return 0; }
uint32_t CSiltaDeviceKW1NE::GetInputCount(int) const { return 0; }
uint32_t CSiltaDeviceKW1NE::GetOutputCount(int) const { return 0; }
int CSiltaDeviceKW1NE::InputToChannel(int n) const { return n; }
int CSiltaDeviceKW1NE::OutputToChannel(int n) const { return n; }

// Pairs with the extern template declaration in the header: the forwarded channel methods are
// instantiated here once, and other sources link to them.
template class CSiltaForwardedChannels<CSiltaDeviceKW1NE, CSiltaDevice>;

}  // namespace silta
