#pragma once
// A message a worker thread posted to the main window, as a queued Qt event: Qt keeps
// the order per receiver and drops events of a receiver that is gone.

#include <QEvent>

#include <cstdint>

#include "platform/post_target.h"

namespace silta {

class CSiltaPostEvent final : public QEvent {
public:
    static constexpr QEvent::Type kType = QEvent::Type(QEvent::User + 0x5170);

    CSiltaPostEvent(PostMessageId id_, intptr_t wparam_, intptr_t lparam_)
        : QEvent(kType), id(id_), wparam(wparam_), lparam(lparam_) {}

    const PostMessageId id;
    const intptr_t wparam;
    const intptr_t lparam;
};

}  // namespace silta
