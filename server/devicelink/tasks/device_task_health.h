#pragma once
// Reading one ring device's health record (online or not).

#include "model/device/health.h"
#include "server/devicelink/tasks/device_task.h"

namespace silta {

// Status 12 with the reply cut back when the device does not answer; 8 for an ID above
// 23.
class CSiltaPTaskHealthRead : public CSiltaPTaskOnline {
public:
    CSiltaPTaskHealthRead(uint8_t id, CSiltaHealth& health) : id_(id), health_(health) {}
    [[nodiscard]] bool Body(TaskContext& context) override;

private:
    uint8_t id_;
    CSiltaHealth& health_;
};

}  // namespace silta
