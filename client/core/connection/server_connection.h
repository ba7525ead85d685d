#pragma once
// The client's one connection to the server: where it is (host and port), the account of
// the logged-in user whose privileges the pages and dialogs consult, and the session
// socket of the online mode. Ordinary requests each use a connection of their own
// (ExchangeRequest); SetModeOnline opens the session socket (ExchangeSessionRequest).

#include <netinet/in.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "client/core/connection/session_socket.h"
#include "client/core/connection/request_timeouts.h"
#include "model/users/user_account.h"
#include "model/wire/buffer.h"
#include "platform/post_target.h"

namespace silta {

inline constexpr uint16_t kDefaultServerPort = 27030;
inline constexpr std::u16string_view kDefaultServerHost = u"localhost";

// The IPv4 address of `host`: a host whose first character is a letter is looked up by
// name (the first address found), any other is parsed as a dotted address. None when
// the name cannot be resolved or the text is no address, so nothing is connected to.
std::optional<sockaddr_in> ResolveAddress(std::u16string_view host, uint16_t port);

class CSiltaServer {
public:
    // `post` receives the session socket's ConnectionLost (the main window's target).
    explicit CSiltaServer(IPostTarget* post = nullptr) : post_(post) {}
    // Closes the session socket and waits for its receive thread.
    ~CSiltaServer();
    CSiltaServer(const CSiltaServer&) = delete;
    CSiltaServer& operator=(const CSiltaServer&) = delete;

    // ---- Where the server is (the client options' Server and SocketPort).
    void SetAddress(std::u16string host, uint16_t port);
    std::u16string Host() const;
    uint16_t Port() const;

    // ---- How long each kind of request may wait for the server (tests shorten them).
    void SetRequestTimeouts(const CSiltaRequestTimeouts& timeouts);
    CSiltaRequestTimeouts RequestTimeouts() const;

    // ---- The logged-in account. A new connection has empty strings, all masks 0 and
    // category User; SetModeOnline's reply fills the privileges.
    void SetUser(const CSiltaUser& user);
    CSiltaUserAccount Account() const;
    void SetPrivileges(const CSiltaPrivileges& privileges);
    CSiltaPrivileges Privileges() const;

    // ---- The session socket.
    // Opens a fresh session socket (closing any held before) and connects it, its
    // receives and sends ending after `timeout` (0: never) until StartReceiving; false
    // when it cannot.
    [[nodiscard]] bool OpenSession(const sockaddr_in& address, std::chrono::milliseconds timeout = {});
    // The open session socket, none outside a session. Valid until CloseSession or the
    // next OpenSession; the online session sends on it from its push thread.
    CSiltaSessionSocket* Session();
    // Makes `processor` take each notification, gives sends their time-out (and receives
    // none) and starts the receive thread; false (and nothing started) without an open session socket.
    [[nodiscard]] bool StartReceiving(ISiltaSocketProcessor& processor);
    // Stops the receive thread (no ConnectionLost comes of it) and closes the socket.
    // Never from the receive thread itself.
    void CloseSession();

private:
    IPostTarget* post_;
    mutable std::mutex mutex_;  // the address, the account and the session pointer
    std::u16string host_{kDefaultServerHost};
    uint16_t port_ = kDefaultServerPort;
    CSiltaRequestTimeouts timeouts_ = kRequestTimeouts;
    CSiltaUserAccount account_;
    std::unique_ptr<CSiltaSessionSocket> session_;
    std::mutex sessionChange_;  // one open or close of the session socket at a time
};

// One request over a connection of its own: connect, send the whole frame, read the
// 4-byte length and the body into `reply` (the body alone: echoed code, status, data),
// close. A length of 0 gives an empty reply and true. False when the host cannot be
// resolved (nothing is connected), on any socket failure, when the connect, a send or a
// receive waits longer than the request's time-out, and for a length over the frame cap
// (before anything is allocated for it).
[[nodiscard]] bool ExchangeRequest(CSiltaServer& server, const CSiltaDataBuffer& request, CSiltaDataBuffer& reply);

// SetModeOnline's exchange, over a fresh session socket that stays open on success and
// is closed on failure; with the same time-out.
[[nodiscard]] bool ExchangeSessionRequest(CSiltaServer& server, const CSiltaDataBuffer& request,
                                          CSiltaDataBuffer& reply);

}  // namespace silta
