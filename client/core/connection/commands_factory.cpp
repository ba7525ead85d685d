#include "client/core/connection/commands_factory.h"

#include "client/core/connection/commands_device.h"
#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"

namespace silta {

std::unique_ptr<CSiltaSCommand> CreateClientCommand(const CSiltaSCommand::CIn& in) {
    switch (in.code) {
    case 2: return std::make_unique<CSiltaSCommandSetModeOnline>();
    case 3: return std::make_unique<CSiltaSCommandSetModeOffline>();
    case 6: return std::make_unique<CSiltaSCommandNetworkRead>();
    case 7: return std::make_unique<CSiltaSCommandNetworkWrite>();
    case 8: return std::make_unique<CSiltaSCommandLocalSettingsRead>();
    case 9: return std::make_unique<CSiltaSCommandLocalSettingsWrite>();
    case 18: return std::make_unique<CSiltaSCommandLocalSettingsNetworkRead>();
    case 19: return std::make_unique<CSiltaSCommandLocalSettingsNetworkWrite>();
    case 20: return std::make_unique<CSiltaSCommandEmulationModeAutoSetupRead>();
    case 21: return std::make_unique<CSiltaSCommandEmulationModeSetupWrite>();
    case 24: return std::make_unique<CSiltaSCommandEmulationModeSetupRead>();
    case 25: return std::make_unique<CSiltaSCommandOptionsRead>();
    case 26: return std::make_unique<CSiltaSCommandOptionsWrite>();
    case 27: return std::make_unique<CSiltaSCommandUserListRead>();
    case 28: return std::make_unique<CSiltaSCommandUserAccountWrite>();
    case 29: return std::make_unique<CSiltaSCommandUserAccountSet>();
    case 30: return std::make_unique<CSiltaSCommandUserAccountRemove>();
    case 34: return std::make_unique<CSiltaSCommandSetServerOnline>();
    case 35: return std::make_unique<CSiltaSCommandSetServerOffline>();
    case 40: return std::make_unique<CSiltaSCommandNetworkWriteAll>();
    case 48: return std::make_unique<CSiltaSCommandNetworkWriteWS>();
    case 49: return std::make_unique<CSiltaSCommandNetworkReadWS>();
    case 50: return std::make_unique<CSiltaSCommandSetServerOnlineWS>();
    case 51: return std::make_unique<CSiltaSCommandNetworkWriteAllWS>();
    case 53: return std::make_unique<CSiltaSCommandHealthRead>();
    default: return nullptr;
    }
}

}  // namespace silta
