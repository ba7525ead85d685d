#pragma once
// Instructions 1 to 5: who is there. Signature, the ring's presence masks, the ID of the
// device on the port, a new ID, and the special-mode write that takes a device out of
// console emulation.

#include "server/devicelink/instructions/p_command.h"

namespace silta {

class CSiltaPCommandDeviceSignatureRead : public CSiltaPCommand {  // 1
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandStatusRead : public CSiltaPCommand {  // 2
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandDeviceIDRead : public CSiltaPCommand {  // 3
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
    [[nodiscard]] bool DecodeReply(const DeviceTarget& target) override;
};

class CSiltaPCommandDeviceIDWrite : public CSiltaPCommand {  // 4
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

class CSiltaPCommandSpecialModeWrite : public CSiltaPCommand {  // 5
public:
    [[nodiscard]] bool BuildRequest(const DeviceInstruction& in) override;
};

}  // namespace silta
