#pragma once
// The client side of the server's commands: the request records a caller fills, the
// reply targets the replies are read into, and the command base class. One class per
// command code builds its request frame from the request structs of model/protocol and
// reads its reply through their readers.
//
//   commands_network.h   2 6 7 34 40 48 49 50 51: the network and the mode
//   commands_device.h    8 9 18 19 20 21 24 53: one device through the interface port
//   commands_server.h    3 25 26 27 28 29 30 35: the server's mode, options and accounts
//   commands_factory.h   CreateClientCommand

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "model/device/health.h"
#include "model/network/network.h"
#include "model/protocol/replies.h"
#include "model/settings/connection_point.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/settings/system_setup.h"
#include "model/users/privileges.h"
#include "model/users/user.h"
#include "model/users/user_list.h"
#include "model/wire/buffer.h"

namespace silta {

// SetModeOnline's reply: the server's network into `network`, the account's privileges.
struct SetModeOnlineTarget {
    CSiltaNetwork* network = nullptr;
    CSiltaPrivileges privileges;
};

// Where a reply's data goes; none for the commands whose replies carry none.
//   2 SetModeOnlineTarget   6 49 CSiltaNetwork   8 18 LocalSettingsReply
//   20 CSiltaEmulationModeSetup   24 EmulationModeSetupReadReply   25 OptionsReadReply
//   27 CSiltaUserList   53 CSiltaHealth
using ReplyTarget = std::variant<std::monostate, SetModeOnlineTarget*, CSiltaNetwork*, LocalSettingsReply*,
                                 CSiltaEmulationModeSetup*, EmulationModeSetupReadReply*, OptionsReadReply*,
                                 CSiltaUserList*, CSiltaHealth*>;

// A command frame under construction (length placeholder and code), its request writer
// and its reply reader.
class CSiltaSCommand : public CSiltaBufferCommand {
public:
    // ---- Request records, built by the caller.
    struct CIn {
        explicit CIn(uint32_t c) : code(c) {}
        virtual ~CIn() = default;
        virtual bool HasAuthorization() const { return true; }
        virtual bool HasConnectionPoint() const { return false; }
        // Sends this request through the process's request runner (runner.h) in `mode`;
        // false without one.
        [[nodiscard]] bool Run(const ReplyTarget& target, int mode);
        uint32_t code;
        // What the caller adds below the runner's message when this request fails, from the
        // final status and the instruction a status 9 names (0 otherwise); empty adds nothing.
        std::function<std::u16string(uint8_t status, uint8_t instruction)> failureNote;
    };
    struct CInAuthorization : CIn {
        using CIn::CIn;
        const CSiltaUser* user = nullptr;  // the authorization block; required
    };
    struct CInConnectionPoint : CInAuthorization {
        using CInAuthorization::CInAuthorization;
        bool HasConnectionPoint() const override { return true; }
        const CSiltaConnectionPoint* connectionPoint = nullptr;  // none: left out of the body
        uint8_t flags = 0;  // kFlagListDevices, kFlagForce
    };
    struct CInAbsentDevices : CInConnectionPoint {
        using CInConnectionPoint::CInConnectionPoint;
        uint8_t absentDevicesMode = 255;  // 255 the server's option, 0 discard, 1 keep
        uint8_t remember = 0;             // 1: the server stores the mode as its option
    };
    // The answers to a refused session start; each none when not chosen. The connection
    // point goes with a presence byte here.
    struct CInGlobalSetup : CInAbsentDevices {
        using CInAbsentDevices::CInAbsentDevices;
        const CSiltaSystemSetup* systemSetup = nullptr;
        const CSiltaAudioInputMap* inputMap = nullptr;
        const uint32_t* multiEmulation = nullptr;
    };

    explicit CSiltaSCommand(uint8_t code) : CSiltaBufferCommand(code) {}

    uint8_t Code() const { return Data()[kFrameLengthBytes]; }

    // Appends the request body for `in` and sets the frame length. False when `in` is not
    // this command's record, a field it must send is missing, or the buffer cannot grow.
    [[nodiscard]] virtual bool WriteRequest(const CIn& in) = 0;
    // True when `target` is what this command's reply is read into; any target for the
    // commands whose replies carry no data.
    virtual bool TakesTarget(const ReplyTarget&) const { return true; }
    // Reads the reply data (`reply` positioned after code and status) into `target`,
    // which changes only when all of it read. Commands without reply data read nothing.
    [[nodiscard]] virtual bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target);

protected:
    static constexpr uint32_t kFrameLengthBytes = 4;
};

}  // namespace silta
