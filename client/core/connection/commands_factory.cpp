/*
 * Maps a request record's code to the command class that writes the request and reads its reply.
 * The record's code alone decides, and the caller owns the new object. ExecuteRequest calls this
 * first, then asks the result whether it takes the reply target and lets it write the request.
 */
#include "client/core/connection/commands_factory.h"

#include "client/core/connection/commands_device.h"
#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"
#include "model/protocol/command_codes.h"

namespace silta {

// The record's own type is not looked at here. A record whose code was set apart from its type
// still gets a command: an account record carrying code 26 gets the options command, whose cast in
// WriteRequest then fails, so nothing is sent.
std::unique_ptr<CSiltaSCommand> CreateClientCommand(const CSiltaSCommand::CIn& in) {
    using enum CommandCode;
    // Nothing here compares an enumerator with the kCode of the class it builds, so a new command
    // must keep the two equal.
    switch (in.code) {
    case ToByte(SetModeOnline): return std::make_unique<CSiltaSCommandSetModeOnline>();
    case ToByte(SetModeOffline): return std::make_unique<CSiltaSCommandSetModeOffline>();
    case ToByte(NetworkRead): return std::make_unique<CSiltaSCommandNetworkRead>();
    case ToByte(NetworkWrite): return std::make_unique<CSiltaSCommandNetworkWrite>();
    case ToByte(LocalSettingsRead): return std::make_unique<CSiltaSCommandLocalSettingsRead>();
    case ToByte(LocalSettingsWrite): return std::make_unique<CSiltaSCommandLocalSettingsWrite>();
    case ToByte(NetworkLocalSettingsRead): return std::make_unique<CSiltaSCommandLocalSettingsNetworkRead>();
    case ToByte(NetworkLocalSettingsWrite): return std::make_unique<CSiltaSCommandLocalSettingsNetworkWrite>();
    case ToByte(EmulationModeAutosetupRead): return std::make_unique<CSiltaSCommandEmulationModeAutoSetupRead>();
    case ToByte(EmulationModeSetupWrite): return std::make_unique<CSiltaSCommandEmulationModeSetupWrite>();
    case ToByte(EmulationModeSetupRead): return std::make_unique<CSiltaSCommandEmulationModeSetupRead>();
    case ToByte(OptionsRead): return std::make_unique<CSiltaSCommandOptionsRead>();
    case ToByte(OptionsWrite): return std::make_unique<CSiltaSCommandOptionsWrite>();
    case ToByte(UserListRead): return std::make_unique<CSiltaSCommandUserListRead>();
    case ToByte(UserAccountWrite): return std::make_unique<CSiltaSCommandUserAccountWrite>();
    case ToByte(UserAccountSet): return std::make_unique<CSiltaSCommandUserAccountSet>();
    case ToByte(UserAccountRemove): return std::make_unique<CSiltaSCommandUserAccountRemove>();
    case ToByte(SetServerOnline): return std::make_unique<CSiltaSCommandSetServerOnline>();
    case ToByte(SetServerOffline): return std::make_unique<CSiltaSCommandSetServerOffline>();
    // 40, 48 and 51 inherit the body of 7; their own classes exist to pass a different code to the
    // base.
    case ToByte(NetworkWriteAll): return std::make_unique<CSiltaSCommandNetworkWriteAll>();
    case ToByte(NetworkWriteWS): return std::make_unique<CSiltaSCommandNetworkWriteWS>();
    case ToByte(NetworkReadWS): return std::make_unique<CSiltaSCommandNetworkReadWS>();
    case ToByte(SetServerOnlineWS): return std::make_unique<CSiltaSCommandSetServerOnlineWS>();
    case ToByte(NetworkWriteAllWS): return std::make_unique<CSiltaSCommandNetworkWriteAllWS>();
    case ToByte(HealthRead): return std::make_unique<CSiltaSCommandHealthRead>();
    // ExecuteRequest turns the null into kStatusRequestNotBuilt before any exchange.
    default: return nullptr;
    }
}

}  // namespace silta
