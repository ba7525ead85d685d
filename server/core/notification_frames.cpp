/*
 * Packs the user name and the four address bytes into a notification body, which BuildFrame
 * encodes into the caller's frame, returning its result.
 */
#include "server/core/notification_frames.h"

#include "model/protocol/notifications.h"
#include "model/protocol/server_frame.h"

namespace silta {

bool BuildLostConnectionFrame(std::u16string_view userName, const std::array<uint8_t, 4>& address,
                              CSiltaBufferCommand& frame) {
    const LostConnectionNotification body{std::u16string(userName), address};
    return BuildFrame(frame, body);
}

}  // namespace silta
