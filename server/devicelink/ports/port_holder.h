#pragma once
// The server's one interface port: the four port objects, the one the InterfacePort
// option selects, and the two locks under which the port is opened, used and closed.
//
// Lock order: the open/close lock, then the transfer lock (both re-entrant, both
// released by the thread that took them).
//  - The online session opens the port with OpenSessionPort and keeps it until
//    CloseSessionPort; its poll and writer threads take the transfer lock per exchange.
//  - An offline task holds the open/close lock from OpenInterfacePort to
//    CloseInterfacePort (status 21 while the session holds the port).
//  - A task that may run online uses AcquirePortForTask / ReleasePortForTask: it borrows
//    the session's port under the transfer lock, or opens the port itself.
// A port selected while a port is open takes effect once that port is closed, and the
// close always goes to the port that was opened.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "server/devicelink/ports/port_physical.h"
#include "server/devicelink/ports/port_select.h"

namespace silta {

class InterfacePortHolder {
public:
    // COM name "COM1", the COM port current, no port objects yet.
    InterfacePortHolder();
    InterfacePortHolder(const InterfacePortHolder&) = delete;
    InterfacePortHolder& operator=(const InterfacePortHolder&) = delete;
    // Closes a port still open (as ShutdownInterfacePorts).
    ~InterfacePortHolder();

    // Puts the port object of its kind in place (replacing one of that kind, which must
    // not be open).
    void InstallPort(std::unique_ptr<CSiltaPortPhysical> port);
    CSiltaPortPhysical* Port(PortKind kind) const;

    // Case-insensitive "COM1".."COM8", "USB", "Ethernet", "Ethernet direct": the current
    // port and the holder's name change, at once when no port is open, else when the
    // open port is closed. Any other name: false, nothing changes.
    [[nodiscard]] bool SelectInterfacePort(std::u16string_view name);

    // The current port (none when its object is not installed), its kind and the name.
    CSiltaPortPhysical* CurrentPort() const;
    PortKind CurrentKind() const;
    std::u16string ComName() const;

    // The online session's start and stop.
    [[nodiscard]] bool OpenSessionPort(PortOpenParameters& params);
    [[nodiscard]] bool CloseSessionPort();
    bool IsSessionOpen() const { return sessionOpen_.load(); }

    // Offline tasks: on success returns holding the open/close lock, which
    // CloseInterfacePort releases; both on the same thread.
    [[nodiscard]] bool OpenInterfacePort(PortOpenParameters& params);
    [[nodiscard]] bool CloseInterfacePort();
    // Between the two: closes the port and opens it again with new parameters (the
    // 38400-baud special-mode write on the COM port) without letting the lock go. On
    // failure the port stays closed and the lock held; CloseInterfacePort still follows.
    [[nodiscard]] bool ReopenInterfacePort(PortOpenParameters& params);

    // Tasks that may run online. With the session's port open: takes the transfer lock
    // too and returns true. Otherwise opens the port with `params` (false without them).
    // On true, ReleasePortForTask undoes it on the same thread.
    [[nodiscard]] bool AcquirePortForTask(PortOpenParameters* params);
    [[nodiscard]] bool ReleasePortForTask();

    // At process exit: closes a port the session still holds, under the open/close lock.
    void ShutdownInterfacePorts();

    std::recursive_mutex& OpenCloseLock() { return openCloseLock_; }
    std::recursive_mutex& TransferLock() { return transferLock_; }

private:
    // Opens the current port with the holder's COM name; records it as the open one.
    [[nodiscard]] bool OpenCurrentLocked(PortOpenParameters& params);
    // Closes the port that was opened and applies a selection that waited for it.
    [[nodiscard]] bool CloseOpenedLocked();
    void ApplyLocked(const InterfacePortChoice& choice);

    std::atomic<bool> sessionOpen_{false};
    std::recursive_mutex transferLock_;
    std::recursive_mutex openCloseLock_;

    // Installed before any thread uses the holder.
    std::array<std::unique_ptr<CSiltaPortPhysical>, 4> ports_;
    // Changed under the open/close lock and this leaf lock; read under either.
    mutable std::mutex selectionLock_;
    PortKind currentKind_ = PortKind::Com;
    std::u16string comName_ = u"COM1";
    // Guarded by the open/close lock.
    CSiltaPortPhysical* opened_ = nullptr;  // the port that is open now, if any
    std::optional<InterfacePortChoice> pending_;
};

// RAII forms of the task operations; check Ok() before using the port.
class OfflinePortLease {
public:
    OfflinePortLease(InterfacePortHolder& holder, PortOpenParameters& params)
        : holder_(holder), ok_(holder.OpenInterfacePort(params)) {}
    ~OfflinePortLease() {
        if (ok_) (void)holder_.CloseInterfacePort();
    }
    OfflinePortLease(const OfflinePortLease&) = delete;
    OfflinePortLease& operator=(const OfflinePortLease&) = delete;
    bool Ok() const { return ok_; }

private:
    InterfacePortHolder& holder_;
    bool ok_;
};

class TaskPortLease {
public:
    TaskPortLease(InterfacePortHolder& holder, PortOpenParameters* params)
        : holder_(holder), ok_(holder.AcquirePortForTask(params)) {}
    ~TaskPortLease() {
        if (ok_) (void)holder_.ReleasePortForTask();
    }
    TaskPortLease(const TaskPortLease&) = delete;
    TaskPortLease& operator=(const TaskPortLease&) = delete;
    bool Ok() const { return ok_; }

private:
    InterfacePortHolder& holder_;
    bool ok_;
};

}  // namespace silta
