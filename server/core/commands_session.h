#pragma once
// The live edits of an online connection (no authorization block, no reply), applied to
// the configuration, marked for the session's writer where the devices must follow, and
// echoed with the values now held:
//   10  GainWrite                gain and PAD, by the gain and PAD rights of the account
//   11  AudioOutputMapWrite      an output's routing source              (matrix right)
//   31  PhantomWrite             an input's phantom power                (phantom right)
//   36  NameWrite                an audio channel's name                 (local-settings right)
//   56  VideoOutputMapWrite      a video output's source                 (matrix right)
//   57  VideoNameWrite           a video channel's name                  (local-settings right)
//   55  EmulationModeSetupOnlineWrite  (Administrators) a device's emulation-mode setup,
//                                written through the session's port and stored once the
//                                device took it (offline: stored for a Send); the one
//                                session command that answers its failures (statuses 1,
//                                8, 12 for a device off the ring while online, 14, or the
//                                task's)
//
// Each echo goes to every online connection, the sender included, queued in the step that
// changed the configuration (the one order of client_pool.h). A gain is held as the
// device will hold it (its analog value byte), so the echo says what a later read says.
// A denied edit is dropped, and so is a name or video edit of a channel the device does
// not have (nothing is stored, nothing echoed). An ID above 23 (refused by the processor)
// or an empty slot ends the connection, and with it the client's session; 55 answers
// status 8 instead.

#include "model/channels/pad_gain.h"  // PadCompensatedGain, which GainWrite applies
#include "model/protocol/session_messages.h"
#include "server/core/command_processor.h"

namespace silta {

class CSiltaDevice;

// Reads a session message and names its device.
template <class Message>
class CSiltaSSessionCommand : public CSiltaSCommand {
public:
    using CSiltaSCommand::CSiltaSCommand;

    [[nodiscard]] bool Parse(CSiltaDataBuffer& body, CSiltaUser&) override {
        if (!message.Read(body)) return false;
        devices = {message.deviceId};
        return true;
    }

protected:
    Message message;
};

class CSiltaSCommandGainWrite final : public CSiltaSSessionCommand<GainWriteMessage> {
public:
    explicit CSiltaSCommandGainWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
    // The gain and PAD rights are weighed by the command itself.
    bool SkipsDeviceCheck() const override { return true; }
};

class CSiltaSCommandAudioOutputMapWrite final : public CSiltaSSessionCommand<AudioOutputMapWriteMessage> {
public:
    explicit CSiltaSCommandAudioOutputMapWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandPhantomWrite final : public CSiltaSSessionCommand<PhantomWriteMessage> {
public:
    explicit CSiltaSCommandPhantomWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandNameWrite final : public CSiltaSSessionCommand<NameWriteMessage> {
public:
    explicit CSiltaSCommandNameWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandVideoOutputMapWrite final : public CSiltaSSessionCommand<VideoOutputMapWriteMessage> {
public:
    explicit CSiltaSCommandVideoOutputMapWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandVideoNameWrite final : public CSiltaSSessionCommand<VideoNameWriteMessage> {
public:
    explicit CSiltaSCommandVideoNameWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandEmulationModeSetupOnlineWrite final
    : public CSiltaSSessionCommand<EmulationModeSetupOnlineWriteMessage> {
public:
    explicit CSiltaSCommandEmulationModeSetupOnlineWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

void RegisterSessionCommands(CSiltaSCommandProcessor& processor);

}  // namespace silta
