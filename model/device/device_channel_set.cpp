#include "model/device/device.h"

namespace silta {

uint32_t CSiltaDeviceChannelSet::GetChannelCount(int) const { return channelSet_.GetChannelCount(0); }
int8_t CSiltaDeviceChannelSet::GetGain(int ch) const { return channelSet_.GetGain(ch); }
void CSiltaDeviceChannelSet::GetSource(int ch, CSiltaChannelSource& out) const { channelSet_.GetSource(ch, out); }
int8_t CSiltaDeviceChannelSet::GetLevel(int ch) const { return channelSet_.GetLevel(ch); }
uint8_t CSiltaDeviceChannelSet::GetPhantom(int ch) const { return channelSet_.GetPhantom(ch); }
uint8_t CSiltaDeviceChannelSet::GetPad(int ch) const { return channelSet_.GetPad(ch); }
uint8_t CSiltaDeviceChannelSet::GetFlags(int ch) const { return channelSet_.GetFlags(ch); }
uint8_t CSiltaDeviceChannelSet::GetPartnerFlags(int) const { return 0; }
uint32_t CSiltaDeviceChannelSet::GetAllFlags() const { return channelSet_.GetAllFlags() | dirtyWord; }
uint32_t CSiltaDeviceChannelSet::GetInputCount(int kind) const { return channelSet_.GetInputCount(kind); }
uint32_t CSiltaDeviceChannelSet::GetOutputCount(int kind) const { return channelSet_.GetOutputCount(kind); }
int CSiltaDeviceChannelSet::InputToChannel(int n) const { return channelSet_.InputToChannel(n); }
int CSiltaDeviceChannelSet::OutputToChannel(int n) const { return channelSet_.OutputToChannel(n); }
void CSiltaDeviceChannelSet::SetGain(int ch, int8_t value) { channelSet_.SetGain(ch, value); }
void CSiltaDeviceChannelSet::SetName(int ch, std::u16string_view text) { channelSet_.SetName(ch, text); }
void CSiltaDeviceChannelSet::SetPhantom(int ch, uint8_t value) { channelSet_.SetPhantom(ch, value); }
void CSiltaDeviceChannelSet::SetPad(int ch, uint8_t value) { channelSet_.SetPad(ch, value); }
void CSiltaDeviceChannelSet::SetSource(int ch, const CSiltaChannelSource& source) { channelSet_.SetSource(ch, source); }
void CSiltaDeviceChannelSet::SetFlags(int ch, uint8_t bits) { channelSet_.SetFlags(ch, bits); }
void CSiltaDeviceChannelSet::ClearFlags(int ch, uint8_t bits) { channelSet_.ClearFlags(ch, bits); }
void CSiltaDeviceChannelSet::AddLevelSample(int ch, int8_t reading) { channelSet_.AddLevelSample(ch, reading); }
bool CSiltaDeviceChannelSet::IsInput(int ch) const { return channelSet_.IsInput(ch); }
bool CSiltaDeviceChannelSet::HasGain(int ch) const { return channelSet_.HasGain(ch); }
void CSiltaDeviceChannelSet::SetExtra(int ch, uint8_t value) { channelSet_.SetExtra(ch, value); }
uint8_t CSiltaDeviceChannelSet::GetGainStep(int ch) const { return channelSet_.GetGainStep(ch); }
uint8_t CSiltaDeviceChannelSet::GetExtra(int ch) const { return channelSet_.GetExtra(ch); }
int8_t CSiltaDeviceChannelSet::GetGainMin(int ch) const { return channelSet_.GetGainMin(ch); }
int8_t CSiltaDeviceChannelSet::GetGainMax(int ch) const { return channelSet_.GetGainMax(ch); }
int CSiltaDeviceChannelSet::GetIndexInGroup(int ch) const { return channelSet_.GetIndexInGroup(ch); }
std::u16string CSiltaDeviceChannelSet::GetName(int ch) const { return channelSet_.GetName(ch); }
void CSiltaDeviceChannelSet::ResetLevel(int ch, bool resetPeak) { channelSet_.ResetLevel(ch, resetPeak); }
uint8_t CSiltaDeviceChannelSet::GetOverCount(int ch) const { return channelSet_.GetOverCount(ch); }
void CSiltaDeviceChannelSet::SetOverFlag(int ch, uint8_t value) { channelSet_.SetOverFlag(ch, value); }
int8_t CSiltaDeviceChannelSet::GetPeak(int ch) const { return channelSet_.GetPeak(ch); }
uint8_t CSiltaDeviceChannelSet::GetOverWarning(int ch) const { return channelSet_.GetOverWarning(ch); }
uint8_t CSiltaDeviceChannelSet::GetOverFlag(int ch) const { return channelSet_.GetOverFlag(ch); }
void CSiltaDeviceChannelSet::SetLevelWindow(int ch, int n) { channelSet_.SetLevelWindow(ch, n); }
void CSiltaDeviceChannelSet::SetPeak(int ch, int8_t value) { channelSet_.SetPeak(ch, value); }

}  // namespace silta
