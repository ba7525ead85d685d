#pragma once
// Channel-block instructions: analog settings, audio output maps, levels, video status
// and video output maps. A read names the first channel and n; its reply carries n items
// from byte 6. A write carries the first channel and its n items from byte 6.
//
// The instruction's n is a byte, but a frame is at most 256 bytes: n above 249 one-byte,
// 124 two-byte or 62 four-byte items cannot be framed and is refused. A target or source
// with fewer items than n is refused too.

#include "model/settings/system_setup.h"
#include "server/devicelink/instructions/p_command.h"

namespace silta {

class CSiltaPCommandAnalogSettingRead : public CSiltaPCommand {  // 18
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandAnalogSettingWrite : public CSiltaPCommand {  // 19
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

// Output maps carry ring channel numbers through the stored global setup, taken once when
// the request is built.
class CSiltaPCommandOutputMapRead : public CSiltaPCommand {
public:
    explicit CSiltaPCommandOutputMapRead(uint8_t code) : code_(code) {}
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;

protected:
    uint8_t code_;
    CSiltaGlobalSetup setup_;
};

class CSiltaPCommandOutputMapWrite : public CSiltaPCommand {
public:
    explicit CSiltaPCommandOutputMapWrite(uint8_t code) : code_(code) {}
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;

protected:
    uint8_t code_;
};

class CSiltaPCommandLevelRead : public CSiltaPCommand {
public:
    explicit CSiltaPCommandLevelRead(uint8_t code) : code_(code) {}
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;

protected:
    uint8_t code_;
};

class CSiltaPCommandAudioOutputMapRead : public CSiltaPCommandOutputMapRead {  // 20
public:
    CSiltaPCommandAudioOutputMapRead() : CSiltaPCommandOutputMapRead(0xA0) {}
};

class CSiltaPCommandAudioOutputMapWrite : public CSiltaPCommandOutputMapWrite {  // 21
public:
    CSiltaPCommandAudioOutputMapWrite() : CSiltaPCommandOutputMapWrite(0x20) {}
};

class CSiltaPCommandAudioLevelRead : public CSiltaPCommandLevelRead {  // 24
public:
    CSiltaPCommandAudioLevelRead() : CSiltaPCommandLevelRead(0xC0) {}
};

class CSiltaPCommandAudioOutputMapMADI2Read : public CSiltaPCommandOutputMapRead {  // 29
public:
    CSiltaPCommandAudioOutputMapMADI2Read() : CSiltaPCommandOutputMapRead(0xA1) {}
};

class CSiltaPCommandAudioOutputMapMADI2Write : public CSiltaPCommandOutputMapWrite {  // 30
public:
    CSiltaPCommandAudioOutputMapMADI2Write() : CSiltaPCommandOutputMapWrite(0x21) {}
};

class CSiltaPCommandAudioLevelMADI2Read : public CSiltaPCommandLevelRead {  // 31
public:
    CSiltaPCommandAudioLevelMADI2Read() : CSiltaPCommandLevelRead(0xC1) {}
};

// The MADI CAT instructions address the second group with the next code (param1 = 1).
class CSiltaPCommandAudioOutputMapMADICATRead : public CSiltaPCommandOutputMapRead {  // 34
public:
    CSiltaPCommandAudioOutputMapMADICATRead() : CSiltaPCommandOutputMapRead(0xA2) {}
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandAudioOutputMapMADICATWrite : public CSiltaPCommandOutputMapWrite {  // 35
public:
    CSiltaPCommandAudioOutputMapMADICATWrite() : CSiltaPCommandOutputMapWrite(0x22) {}
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandAudioLevelMADICATRead : public CSiltaPCommandLevelRead {  // 36
public:
    CSiltaPCommandAudioLevelMADICATRead() : CSiltaPCommandLevelRead(0xC2) {}
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandVideoStatusRead : public CSiltaPCommand {  // 46
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

// Video sources travel as plain 16-bit numbers (the low half of the model's value).
class CSiltaPCommandVideoOutputMapRead : public CSiltaPCommand {  // 47
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandVideoOutputMapWrite : public CSiltaPCommand {  // 48
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

}  // namespace silta
