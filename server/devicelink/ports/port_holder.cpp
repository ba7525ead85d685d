/*
 * Keeps track of which installed port is open and lets the session or a task use it. Opening goes
 * through OpenCurrentLocked or ReopenInterfacePort, and both record the object in opened_, so that
 * the close reaches the same one. sessionOpen_ changes only under openCloseLock_: a test before
 * locking is a shortcut, and the test repeated under the lock decides. A selection made meanwhile
 * waits in pending_ until CloseOpenedLocked applies it.
 */
#include "server/devicelink/ports/port_holder.h"

#include <string>

#include "platform/log.h"

namespace silta {
namespace {

// The mask keeps the index inside the array of four.
size_t Slot(PortKind kind) { return size_t(kind) & 3; }

}  // namespace

InterfacePortHolder::InterfacePortHolder() = default;

InterfacePortHolder::~InterfacePortHolder() {
    ShutdownInterfacePorts();
    std::lock_guard lock(openCloseLock_);
    // ShutdownInterfacePorts acts only on a session's port; one opened in any other way is closed
    // here.
    if (opened_) (void)CloseOpenedLocked();
}

void InterfacePortHolder::InstallPort(std::unique_ptr<CSiltaPortPhysical> port) {
    if (!port) return;
    std::lock_guard lock(openCloseLock_);
    // std::move is only a cast, so Kind is read before the assignment takes the pointer.
    ports_[Slot(port->Kind())] = std::move(port);
}

CSiltaPortPhysical* InterfacePortHolder::Port(PortKind kind) const { return ports_[Slot(kind)].get(); }

CSiltaPortPhysical* InterfacePortHolder::CurrentPort() const { return Port(CurrentKind()); }

PortKind InterfacePortHolder::CurrentKind() const {
    std::lock_guard lock(selectionLock_);
    return currentKind_;
}

std::u16string InterfacePortHolder::ComName() const {
    std::lock_guard lock(selectionLock_);
    return comName_;
}

bool InterfacePortHolder::SelectInterfacePort(std::u16string_view name) {
    std::optional<InterfacePortChoice> choice = ParseInterfacePortName(name);
    if (!choice) return false;
    // Switching under an open port would send the next exchange, and the close, to a
    // port that was never opened while the open one stays open: wait for its close.
    std::lock_guard lock(openCloseLock_);
    // The lock is recursive, so a task's own thread gets here while its port is open; other
    // threads wait for the task to end. A later selection replaces one still waiting, and
    // CurrentKind reports the old port until the close.
    if (opened_) {
        pending_ = std::move(choice);
        return true;
    }
    ApplyLocked(*choice);
    return true;
}

void InterfacePortHolder::ApplyLocked(const InterfacePortChoice& choice) {
    std::lock_guard lock(selectionLock_);
    currentKind_ = choice.kind;
    comName_ = choice.name;
}

bool InterfacePortHolder::OpenCurrentLocked(PortOpenParameters& params) {
    params.comName = ComName();
    CSiltaPortPhysical* port = CurrentPort();
    if (!port) {
        LogError("No interface port of the selected kind is available.");
        if (params.reply) params.reply->SetStatus(ServerStatus::InternalError);
        return false;
    }
    // opened_ is set only after success, so a port that failed to open is never closed by the
    // holder.
    if (!port->Open(params)) return false;
    opened_ = port;
    return true;
}

bool InterfacePortHolder::CloseOpenedLocked() {
    bool closed = true;
    if (opened_) {
        closed = opened_->Close();
        // Cleared even when Close failed, so the close is not tried again, and a waiting selection
        // is applied in either case.
        opened_ = nullptr;
    }
    if (pending_) {
        ApplyLocked(*pending_);
        pending_.reset();
    }
    return closed;
}

bool InterfacePortHolder::OpenSessionPort(PortOpenParameters& params) {
    // An already open session succeeds without touching params or its reply.
    if (sessionOpen_.load()) return true;
    std::lock_guard lock(openCloseLock_);
    if (sessionOpen_.load()) return true;
    if (!OpenCurrentLocked(params)) return false;
    sessionOpen_.store(true);
    return true;
}

bool InterfacePortHolder::CloseSessionPort() {
    if (!sessionOpen_.load()) return true;
    std::lock_guard lock(openCloseLock_);
    if (!sessionOpen_.load()) return true;
    const bool closed = CloseOpenedLocked();
    sessionOpen_.store(false);
    return closed;
}

bool InterfacePortHolder::OpenInterfacePort(PortOpenParameters& params) {
    if (sessionOpen_.load()) {
        if (params.reply) params.reply->SetStatus(ServerStatus::ServerOnline);
        return false;
    }
    // Locked by hand because the lock must outlive this call on success; each failing path below
    // has to unlock it.
    openCloseLock_.lock();
    if (sessionOpen_.load()) {
        openCloseLock_.unlock();
        if (params.reply) params.reply->SetStatus(ServerStatus::ServerOnline);
        return false;
    }
    if (!OpenCurrentLocked(params)) {
        openCloseLock_.unlock();
        return false;
    }
    return true;
}

bool InterfacePortHolder::CloseInterfacePort() {
    const bool closed = CloseOpenedLocked();
    // The calling thread must hold the lock from a successful OpenInterfacePort, since unlocking a
    // mutex it does not own is undefined.
    openCloseLock_.unlock();
    return closed;
}

bool InterfacePortHolder::ReopenInterfacePort(PortOpenParameters& params) {
    std::lock_guard lock(openCloseLock_);  // re-entered: the task already holds it
    if (sessionOpen_.load()) {
        if (params.reply) params.reply->SetStatus(ServerStatus::ServerOnline);
        return false;
    }
    // The same port again, even when another was selected in between.
    CSiltaPortPhysical* port = opened_ ? opened_ : CurrentPort();
    if (opened_) {
        const bool closed = opened_->Close();
        // Cleared before the result is checked, so after a failure CloseInterfacePort has no port
        // to close and just releases the lock. Closing directly rather than through
        // CloseOpenedLocked leaves a waiting selection pending.
        opened_ = nullptr;
        if (!closed) return false;
    }
    if (!port) return false;
    params.comName = ComName();
    if (!port->Open(params)) return false;
    opened_ = port;
    return true;
}

bool InterfacePortHolder::AcquirePortForTask(PortOpenParameters* params) {
    openCloseLock_.lock();
    if (sessionOpen_.load()) {
        // The task now holds both locks, so another thread cannot close the session's port until
        // ReleasePortForTask.
        transferLock_.lock();
        return true;
    }
    // Without params there is nothing to open with, so the call fails and gives the lock back.
    if (params && OpenCurrentLocked(*params)) return true;
    openCloseLock_.unlock();
    return false;
}

bool InterfacePortHolder::ReleasePortForTask() {
    bool released = true;
    // The flag changes only under the open/close lock, which the task still holds.
    if (sessionOpen_.load())
        transferLock_.unlock();
    else
        released = CloseOpenedLocked();
    // Released last, the reverse of the order in AcquirePortForTask.
    openCloseLock_.unlock();
    return released;
}

void InterfacePortHolder::ShutdownInterfacePorts() {
    if (!sessionOpen_.load()) return;
    std::lock_guard lock(openCloseLock_);
    if (!sessionOpen_.load()) return;
    if (!CloseOpenedLocked()) LogWarning("The interface port did not close cleanly at shutdown.");
    sessionOpen_.store(false);
}

}  // namespace silta
