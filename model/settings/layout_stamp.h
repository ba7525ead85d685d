#pragma once
// A counter that moves whenever a settings record's port, stream or console-card layout
// may have changed through a setter or a whole-record assignment. It belongs to the
// record object, not to its value: copies start their own count and an assignment moves
// the target's count, and it never makes two records compare unequal.

#include <cstdint>

namespace silta {

class CSiltaLayoutStamp {
public:
    CSiltaLayoutStamp() = default;
    CSiltaLayoutStamp(const CSiltaLayoutStamp&) {}
    CSiltaLayoutStamp(CSiltaLayoutStamp&&) noexcept {}
    CSiltaLayoutStamp& operator=(const CSiltaLayoutStamp&) {
        Bump();
        return *this;
    }
    CSiltaLayoutStamp& operator=(CSiltaLayoutStamp&&) noexcept {
        Bump();
        return *this;
    }
    ~CSiltaLayoutStamp() = default;

    void Bump() { ++value_; }
    uint32_t Value() const { return value_; }

    friend bool operator==(const CSiltaLayoutStamp&, const CSiltaLayoutStamp&) { return true; }

private:
    uint32_t value_ = 0;
};

}  // namespace silta
