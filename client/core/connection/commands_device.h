#pragma once
// The commands on one device, through the server's interface port or by its ring slot:
// 8 and 18 read its local settings, 9 and 19 write them, 20 and 24 read its emulation-mode
// setup, 21 writes it, 53 reads its health.

#include "client/core/connection/commands_base.h"
#include "model/settings/local_settings.h"

namespace silta {

// 8, and through the class below 18: the settings record, then the port's connection
// point when it has one.
class CSiltaSCommandLocalSettingsRead : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 8;
    struct CIn : CSiltaSCommand::CInConnectionPoint {
        CIn() : CInConnectionPoint(kCode) {}

    protected:
        explicit CIn(uint8_t code) : CInConnectionPoint(code) {}
    };
    CSiltaSCommandLocalSettingsRead() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
    bool TakesTarget(const ReplyTarget& target) const override;
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) override;

protected:
    explicit CSiltaSCommandLocalSettingsRead(uint8_t code) : CSiltaSCommand(code) {}
};

class CSiltaSCommandLocalSettingsNetworkRead : public CSiltaSCommandLocalSettingsRead {
public:
    static constexpr uint8_t kCode = 18;
    struct CIn : CSiltaSCommandLocalSettingsRead::CIn {
        CIn() : CSiltaSCommandLocalSettingsRead::CIn(kCode) {}
        uint8_t deviceId = 0;  // ring slot
    };
    CSiltaSCommandLocalSettingsNetworkRead() : CSiltaSCommandLocalSettingsRead(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
};

// 9, and through the class below 19.
class CSiltaSCommandLocalSettingsWrite : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 9;
    struct CIn : CSiltaSCommand::CInConnectionPoint {
        CIn() : CInConnectionPoint(kCode) {}
        const CSiltaLocalSettings* settings = nullptr;  // required
        uint8_t mode = 0;  // 1 from the device-writing dialog, 0 from the editors

    protected:
        explicit CIn(uint8_t code) : CInConnectionPoint(code) {}
    };
    CSiltaSCommandLocalSettingsWrite() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;

protected:
    explicit CSiltaSCommandLocalSettingsWrite(uint8_t code) : CSiltaSCommand(code) {}
};

class CSiltaSCommandLocalSettingsNetworkWrite : public CSiltaSCommandLocalSettingsWrite {
public:
    static constexpr uint8_t kCode = 19;
    struct CIn : CSiltaSCommandLocalSettingsWrite::CIn {
        CIn() : CSiltaSCommandLocalSettingsWrite::CIn(kCode) {}
    };
    CSiltaSCommandLocalSettingsNetworkWrite() : CSiltaSCommandLocalSettingsWrite(kCode) {}
};

class CSiltaSCommandEmulationModeAutoSetupRead : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 20;
    struct CIn : CSiltaSCommand::CInConnectionPoint {
        CIn() : CInConnectionPoint(kCode) {}
    };
    CSiltaSCommandEmulationModeAutoSetupRead() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
    bool TakesTarget(const ReplyTarget& target) const override;
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) override;
};

class CSiltaSCommandEmulationModeSetupWrite : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 21;
    struct CIn : CSiltaSCommand::CInConnectionPoint {
        CIn() : CInConnectionPoint(kCode) {}
        const CSiltaEmulationModeSetup* setup = nullptr;  // required
    };
    CSiltaSCommandEmulationModeSetupWrite() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
};

// 24: the setup, the device's ID, its type code, the interface port kind, and the port's
// connection point when it has one.
class CSiltaSCommandEmulationModeSetupRead : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 24;
    struct CIn : CSiltaSCommand::CInConnectionPoint {
        CIn() : CInConnectionPoint(kCode) {}
    };
    CSiltaSCommandEmulationModeSetupRead() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
    bool TakesTarget(const ReplyTarget& target) const override;
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) override;
};

class CSiltaSCommandHealthRead : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 53;
    struct CIn : CSiltaSCommand::CInConnectionPoint {
        CIn() : CInConnectionPoint(kCode) {}
        uint8_t deviceId = 0;  // ring slot
    };
    CSiltaSCommandHealthRead() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
    bool TakesTarget(const ReplyTarget& target) const override;
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) override;
};

}  // namespace silta
