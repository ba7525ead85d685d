/*
 * The default reply reader: succeeds and leaves buffer and target untouched.
 */
#include "client/core/connection/commands_base.h"

namespace silta {

bool CSiltaSCommand::ReadReply(CSiltaDataBuffer&, const ReplyTarget&) { return true; }

}  // namespace silta
