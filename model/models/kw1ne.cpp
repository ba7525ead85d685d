#include "model/models/kw1ne.h"

#include "model/models/kw57_script_lines.h"

namespace silta {

CSiltaDeviceKW1NE::CSiltaDeviceKW1NE() : CSiltaDevice(8) {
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
int8_t CSiltaDeviceKW1NE::GetGain(int) const { return neutral::kGain; }
void CSiltaDeviceKW1NE::GetSource(int, CSiltaChannelSource& out) const { out = CSiltaChannelSource{}; }
int8_t CSiltaDeviceKW1NE::GetLevel(int) const { return neutral::kLevel; }
uint8_t CSiltaDeviceKW1NE::GetPhantom(int) const { return neutral::kByte; }
uint8_t CSiltaDeviceKW1NE::GetPad(int) const { return neutral::kByte; }
uint8_t CSiltaDeviceKW1NE::GetFlags(int) const { return neutral::kByte; }
uint8_t CSiltaDeviceKW1NE::GetPartnerFlags(int) const { return neutral::kByte; }
uint32_t CSiltaDeviceKW1NE::GetAllFlags() const { return 0; }
uint32_t CSiltaDeviceKW1NE::GetInputCount(int) const { return 0; }
uint32_t CSiltaDeviceKW1NE::GetOutputCount(int) const { return 0; }
int CSiltaDeviceKW1NE::InputToChannel(int n) const { return n; }
int CSiltaDeviceKW1NE::OutputToChannel(int n) const { return n; }
void CSiltaDeviceKW1NE::SetGain(int, int8_t) {}
void CSiltaDeviceKW1NE::SetName(int, std::u16string_view) {}
void CSiltaDeviceKW1NE::SetPhantom(int, uint8_t) {}
void CSiltaDeviceKW1NE::SetPad(int, uint8_t) {}
void CSiltaDeviceKW1NE::SetSource(int, const CSiltaChannelSource&) {}
void CSiltaDeviceKW1NE::SetFlags(int, uint8_t) {}
void CSiltaDeviceKW1NE::ClearFlags(int, uint8_t) {}
void CSiltaDeviceKW1NE::AddLevelSample(int, int8_t) {}
bool CSiltaDeviceKW1NE::IsInput(int) const { return false; }
bool CSiltaDeviceKW1NE::HasGain(int) const { return false; }
void CSiltaDeviceKW1NE::SetExtra(int, uint8_t) {}
uint8_t CSiltaDeviceKW1NE::GetGainStep(int) const { return neutral::kGainStep; }
uint8_t CSiltaDeviceKW1NE::GetExtra(int) const { return neutral::kByte; }
int8_t CSiltaDeviceKW1NE::GetGainMin(int) const { return neutral::kGainLimit; }
int8_t CSiltaDeviceKW1NE::GetGainMax(int) const { return neutral::kGainLimit; }
int CSiltaDeviceKW1NE::GetIndexInGroup(int) const { return neutral::kIndexInGroup; }
std::u16string CSiltaDeviceKW1NE::GetName(int) const { return {}; }
void CSiltaDeviceKW1NE::ResetLevel(int, bool) {}
int CSiltaDeviceKW1NE::GetConnectorKind(int) const { return neutral::kConnectorKind; }
uint8_t CSiltaDeviceKW1NE::GetOverCount(int) const { return neutral::kByte; }
void CSiltaDeviceKW1NE::SetOverFlag(int, uint8_t) {}
int8_t CSiltaDeviceKW1NE::GetPeak(int) const { return neutral::kPeak; }
uint8_t CSiltaDeviceKW1NE::GetOverWarning(int) const { return neutral::kByte; }
uint8_t CSiltaDeviceKW1NE::GetOverFlag(int) const { return neutral::kByte; }
void CSiltaDeviceKW1NE::SetLevelWindow(int, int) {}
void CSiltaDeviceKW1NE::SetPeak(int, int8_t) {}

}  // namespace silta
