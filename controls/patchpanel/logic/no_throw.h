#pragma once
// No exception may leave a dispatch method: a call that fails to allocate reports failure.

namespace silta::patchpanel {

template <typename Result, typename Call>
Result NoThrow(Result failed, Call&& call) noexcept {
    try {
        return call();
    } catch (...) {
        return failed;
    }
}

}  // namespace silta::patchpanel
