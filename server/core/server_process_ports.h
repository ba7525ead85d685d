#pragma once
// The server program's interface ports: one object of each kind in the holder, with
// their settings from the machine settings.

namespace silta {

class InterfacePortHolder;

void InstallInterfacePorts(InterfacePortHolder& holder);

}  // namespace silta
