/*
 * Turns a command code into one of the RequestBody structs, then lets that struct read or write
 * itself. ParseRequest takes the code byte off the buffer, MakeRequestBody puts a fresh struct for
 * it into the variant, and std::visit calls Read on the struct now held; WriteRequestBody reaches
 * Write the same way. The network-bearing structs hold only a pointer to the caller's network, so
 * that network must outlive the parsed request.
 */
#include "model/protocol/request_parser.h"

#include "model/protocol/command_codes.h"

namespace silta {

// Assigning a new struct drops what the variant held, so a reused body carries no fields over from
// an earlier request. On false the old content stays.
bool MakeRequestBody(uint8_t code, CSiltaNetwork& network, RequestBody& body) {
    switch (static_cast<CommandCode>(code)) {
        // Codes with the same layout share a struct, so the variant alone cannot tell which of
        // these commands arrived; ParsedRequest keeps the code for that.
        case CommandCode::SetModeOffline:
        case CommandCode::OptionsRead:
        case CommandCode::UserListRead:
        case CommandCode::SetServerOffline:
            body = AuthorizationRequest{};
            return true;
        case CommandCode::SetModeOnline:
        case CommandCode::LocalSettingsRead:
        case CommandCode::EmulationModeAutosetupRead:
        case CommandCode::EmulationModeSetupRead:
            body = PortRequest{};
            return true;
        case CommandCode::NetworkRead:
            body = NetworkReadRequest{};
            return true;
        case CommandCode::NetworkWrite:
        case CommandCode::NetworkWriteAll:
        case CommandCode::NetworkWriteWS:
        case CommandCode::NetworkWriteAllWS:
            // Only the pointer is set here; the other members keep their defaults until Read. With
            // a null pointer both Read and Write would fail at once.
            body = NetworkWriteRequest{.network = &network};
            return true;
        case CommandCode::LocalSettingsWrite:
        case CommandCode::NetworkLocalSettingsWrite:
            body = LocalSettingsWriteRequest{};
            return true;
        case CommandCode::NetworkLocalSettingsRead:
        case CommandCode::HealthRead:
            body = DeviceRequest{};
            return true;
        case CommandCode::EmulationModeSetupWrite:
            body = EmulationModeSetupWriteRequest{};
            return true;
        case CommandCode::OptionsWrite:
            body = OptionsWriteRequest{};
            return true;
        case CommandCode::UserAccountWrite:
            body = UserAccountWriteRequest{};
            return true;
        case CommandCode::UserAccountSet:
            body = UserAccountSetRequest{};
            return true;
        case CommandCode::UserAccountRemove:
            body = UserAccountRemoveRequest{};
            return true;
        case CommandCode::SetServerOnline:
            body = SetServerOnlineRequest{};
            return true;
        case CommandCode::NetworkReadWS:
        case CommandCode::SetServerOnlineWS:
            body = NetworkReadWSRequest{.network = &network};
            return true;
        case CommandCode::GainWrite:
            body = GainWriteMessage{};
            return true;
        case CommandCode::AudioOutputMapWrite:
            body = AudioOutputMapWriteMessage{};
            return true;
        case CommandCode::PhantomWrite:
            body = PhantomWriteMessage{};
            return true;
        case CommandCode::NameWrite:
        case CommandCode::VideoNameWrite:
            body = NameWriteMessage{};
            return true;
        case CommandCode::EmulationModeSetupOnlineWrite:
            body = EmulationModeSetupOnlineWriteMessage{};
            return true;
        case CommandCode::VideoOutputMapWrite:
            body = VideoOutputMapWriteMessage{};
            return true;
        // These codes have no request struct. Naming them, with no default label, lets a compiler
        // warn about an enumerator missing from the switch; a value outside the enumeration
        // reaches the last return.
        case CommandCode::NetworkUpdate:
        case CommandCode::FullNetwork:
        case CommandCode::LostConnectionEvent:
            return false;
    }
    return false;
}

bool ParseRequest(CSiltaDataBuffer& body, CSiltaNetwork& network, ParsedRequest& out) {
    uint8_t code = 0;
    if (!body.ReadByte(code) || !MakeRequestBody(code, network, out.body)) return false;
    // Stored before the body is read, so after a failed Read, out holds this code and perhaps a
    // partly filled struct.
    out.code = code;
    return std::visit([&body](auto& request) { return request.Read(body); }, out.body);
}

// The lambda is instantiated for each alternative, so a struct added to RequestBody needs a const
// Write returning bool, and a matching Read for ParseRequest.
bool WriteRequestBody(CSiltaDataBuffer& b, const RequestBody& body) {
    return std::visit([&b](const auto& request) { return request.Write(b); }, body);
}

}  // namespace silta
