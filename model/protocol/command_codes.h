#pragma once
// The command codes of the client/server protocol: the first byte of every frame body.

#include <cstdint>

namespace silta {

enum class CommandCode : uint8_t {
    SetModeOnline = 2,
    SetModeOffline = 3,  // also the notification that the session was stopped
    NetworkUpdate = 4,   // notification only
    NetworkRead = 6,
    NetworkWrite = 7,
    LocalSettingsRead = 8,
    LocalSettingsWrite = 9,
    GainWrite = 10,
    AudioOutputMapWrite = 11,
    NetworkLocalSettingsRead = 18,
    NetworkLocalSettingsWrite = 19,
    EmulationModeAutosetupRead = 20,
    EmulationModeSetupWrite = 21,
    EmulationModeSetupRead = 24,
    OptionsRead = 25,
    OptionsWrite = 26,
    UserListRead = 27,
    UserAccountWrite = 28,
    UserAccountSet = 29,
    UserAccountRemove = 30,
    PhantomWrite = 31,
    SetServerOnline = 34,
    SetServerOffline = 35,
    NameWrite = 36,
    NetworkWriteAll = 40,
    FullNetwork = 41,  // notification only: the whole network after an update that replaced the devices
    NetworkWriteWS = 48,
    NetworkReadWS = 49,
    SetServerOnlineWS = 50,
    NetworkWriteAllWS = 51,
    HealthRead = 53,
    LostConnectionEvent = 54,  // notification only
    EmulationModeSetupOnlineWrite = 55,
    VideoOutputMapWrite = 56,
    VideoNameWrite = 57,
};

constexpr uint8_t ToByte(CommandCode code) { return static_cast<uint8_t>(code); }

// A code a client may send (4, 41 and 54 are the server's own).
bool IsRequestCode(uint8_t code);
// The live edits of an online connection: no authorization block, no reply (55 answers
// its failures), echoed to the online connections.
bool IsSessionCommand(uint8_t code);
// A code the server sends unasked.
bool IsNotificationCode(uint8_t code);

}  // namespace silta
