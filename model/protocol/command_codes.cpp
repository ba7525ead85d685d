/*
 * Sorts code bytes into three overlapping sets: what a client may send, the live edits among
 * those, and what the server sends unasked. Code 10 is in all three, 6 is a request only and 4 a
 * notification only. IsNotificationCode builds on IsSessionCommand, so a code added there becomes
 * a notification too, but IsRequestCode keeps its own full list and must be extended separately.
 */
#include "model/protocol/command_codes.h"

namespace silta {

bool IsRequestCode(uint8_t code) {
    // Every enumerator is listed and there is no default, so compilers that check enum switches
    // can point out a new code left unplaced.
    switch (static_cast<CommandCode>(code)) {
        case CommandCode::SetModeOnline:
        case CommandCode::SetModeOffline:
        case CommandCode::NetworkRead:
        case CommandCode::NetworkWrite:
        case CommandCode::LocalSettingsRead:
        case CommandCode::LocalSettingsWrite:
        case CommandCode::GainWrite:
        case CommandCode::AudioOutputMapWrite:
        case CommandCode::NetworkLocalSettingsRead:
        case CommandCode::NetworkLocalSettingsWrite:
        case CommandCode::EmulationModeAutosetupRead:
        case CommandCode::EmulationModeSetupWrite:
        case CommandCode::EmulationModeSetupRead:
        case CommandCode::OptionsRead:
        case CommandCode::OptionsWrite:
        case CommandCode::UserListRead:
        case CommandCode::UserAccountWrite:
        case CommandCode::UserAccountSet:
        case CommandCode::UserAccountRemove:
        case CommandCode::PhantomWrite:
        case CommandCode::SetServerOnline:
        case CommandCode::SetServerOffline:
        case CommandCode::NameWrite:
        case CommandCode::NetworkWriteAll:
        case CommandCode::NetworkWriteWS:
        case CommandCode::NetworkReadWS:
        case CommandCode::SetServerOnlineWS:
        case CommandCode::NetworkWriteAllWS:
        case CommandCode::HealthRead:
        case CommandCode::EmulationModeSetupOnlineWrite:
        case CommandCode::VideoOutputMapWrite:
        case CommandCode::VideoNameWrite:
            return true;
        case CommandCode::NetworkUpdate:
        case CommandCode::FullNetwork:
        case CommandCode::LostConnectionEvent:
            return false;
    }
    // Reached by bytes that name no code, such as 5: the enum's fixed underlying type lets any
    // byte be cast to it, even one without an enumerator.
    return false;
}

bool IsSessionCommand(uint8_t code) {
    switch (static_cast<CommandCode>(code)) {
        case CommandCode::GainWrite:
        case CommandCode::AudioOutputMapWrite:
        case CommandCode::PhantomWrite:
        case CommandCode::NameWrite:
        case CommandCode::EmulationModeSetupOnlineWrite:
        case CommandCode::VideoOutputMapWrite:
        case CommandCode::VideoNameWrite:
            return true;
        default:
            return false;
    }
}

bool IsNotificationCode(uint8_t code) {
    switch (CommandCode(code)) {
    case CommandCode::SetModeOffline:
    case CommandCode::NetworkUpdate:
    case CommandCode::FullNetwork:
    case CommandCode::LostConnectionEvent:
    // Replies copied to every online connection: what the server cannot keep, a device kept
    // offline for a setup of its own.
    case CommandCode::SetModeOnline:
    case CommandCode::NetworkWrite:
    case CommandCode::NetworkWriteAll:
    case CommandCode::SetServerOnline:
    case CommandCode::SetServerOffline:
    case CommandCode::NetworkReadWS:
        return true;
    default:
        // Codes not listed above end here: 36 gives true as a live edit, 8 gives false.
        return IsSessionCommand(code);
    }
}

}  // namespace silta
