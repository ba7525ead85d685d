#pragma once
// Instructions on the port blocks of a device. Code 0x85/0x05 is one 16-byte block that
// the port setup, MADI setup, card setup and HJ6 instructions read and write as
// different views; 0x8B/0x0B is the special port block; 0x87/0x07 the MADI CAT block.
// All of them take a CSiltaLocalSettings: its type code decides the layout, its sample
// rate the MADI channel counts.

#include "server/devicelink/instructions/p_command.h"

namespace silta {

// Card port pairs a type carries in the port blocks: 8 for the FX card types and types
// 46 and 70; 3 (with the card ID) for the card satellites and types 66 and 67; else 4.
int PortPairCount(DeviceTypeCode type);
bool CarriesCardId(DeviceTypeCode type);
// The types whose MADI CAT block holds seven port pairs and MADI CAT streams 2 and 3.
bool HasMadiCatPortPairs(DeviceTypeCode type);
// The type whose special MADI block holds 16 stream entries.
inline constexpr DeviceTypeCode kSixteenStreamType = 119;

class CSiltaPCommandPortSetupRead : public CSiltaPCommand {  // 14
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandPortSetupWrite : public CSiltaPCommand {  // 15
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandPortMADISetupRead : public CSiltaPCommand {  // 25
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandPortMADISetupWrite : public CSiltaPCommand {  // 26
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandCardSetupRead : public CSiltaPCommand {  // 27
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandCardSetupWrite : public CSiltaPCommand {  // 28
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandPortMADICATSetupRead : public CSiltaPCommand {  // 32
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandPortMADICATSetupWrite : public CSiltaPCommand {  // 33
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandPortSetupHJ6Read : public CSiltaPCommand {  // 42
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandPortSetupHJ6Write : public CSiltaPCommand {  // 43
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandPortSetupSpecialRead : public CSiltaPCommand {  // 51
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandPortSetupSpecialWrite : public CSiltaPCommand {  // 52
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandPortMADISetupSpecialRead : public CSiltaPCommand {  // 53
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandPortMADISetupSpecialWrite : public CSiltaPCommand {  // 54
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

}  // namespace silta
