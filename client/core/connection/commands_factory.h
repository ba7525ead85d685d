#pragma once
// Builds the client side of the command for a request record's code.

#include <memory>

#include "client/core/connection/commands_base.h"

namespace silta {

// The command of the record's code, none for a code outside the 25 request codes
// (2 3 6 7 8 9 18 19 20 21 24 25 26 27 28 29 30 34 35 40 48 49 50 51 53).
std::unique_ptr<CSiltaSCommand> CreateClientCommand(const CSiltaSCommand::CIn& in);

}  // namespace silta
