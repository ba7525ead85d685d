/*
 * Declares one class per instruction number, as a read and write pair for each block except
 * health, which is only read. A read overrides BuildRequest to ask for the block and DecodeReply
 * to store it. A write overrides BuildRequest alone and inherits the base DecodeReply, which
 * accepts without looking at the reply. The classes add no state: frame, reply buffer and address
 * option live in CSiltaPCommand, so BuildRequest has to run before DecodeReply on the same object.
 */
#pragma once
// Instructions on the fixed settings blocks of a device: console emulation, clock source,
// RS485, video, Ethernet switch, audio input map, system setup, input distribution,
// health, Ethernet IP setup and clock setup.

#include "model/settings/system_setup.h"
#include "server/devicelink/instructions/p_command.h"

namespace silta {

class CSiltaPCommandEmulationModeSetupRead : public CSiltaPCommand {  // 6
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

// Sends the pairs, connection, channel group and flags; changing only the brand in the record
// changes nothing on the device.
class CSiltaPCommandEmulationModeSetupWrite : public CSiltaPCommand {  // 7
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

// Fills the source and its two flags in a CSiltaLocalSettings and leaves the other fields as they
// were.
class CSiltaPCommandClockSourceRead : public CSiltaPCommand {  // 8
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

// Takes the clock to address from the instruction's param1, not from the record.
class CSiltaPCommandClockSourceWrite : public CSiltaPCommand {  // 9
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandRS485SetupRead : public CSiltaPCommand {  // 10
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandRS485SetupWrite : public CSiltaPCommand {  // 11
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandVideoSetupRead : public CSiltaPCommand {  // 12
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandVideoSetupWrite : public CSiltaPCommand {  // 13
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

// Its target is one uint8_t, which becomes 0 or 1.
class CSiltaPCommandEthernetSetupRead : public CSiltaPCommand {  // 16
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandEthernetSetupWrite : public CSiltaPCommand {  // 17
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandAudioInputMapRead : public CSiltaPCommand {  // 22
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandAudioInputMapWrite : public CSiltaPCommand {  // 23
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandSystemSetupRead : public CSiltaPCommand {  // 37
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandSystemSetupWrite : public CSiltaPCommand {  // 38
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

// Its target is one uint8_t, stored exactly as received.
class CSiltaPCommandAudioInputDistributionRead : public CSiltaPCommand {  // 39
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandAudioInputDistributionWrite : public CSiltaPCommand {  // 40
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandHealthRead : public CSiltaPCommand {  // 41
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandEthernetIPSetupRead : public CSiltaPCommand {  // 44
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

// Takes a whole CSiltaLocalSettings, unlike its read, which fills a CSiltaEthernetSetup, because
// the device ID and parent ID are sent along with the network values.
class CSiltaPCommandEthernetIPSetupWrite : public CSiltaPCommand {  // 45
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

// Needs param2 at 1 to ask for the SRC mask; with other values srcMask is normally left alone.
class CSiltaPCommandClockSetupRead : public CSiltaPCommand {  // 49
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

// Uses param1 for the clock and param2 for the SRC mask, so both must be set along with the
// record.
class CSiltaPCommandClockSetupWrite : public CSiltaPCommand {  // 50
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

}  // namespace silta
