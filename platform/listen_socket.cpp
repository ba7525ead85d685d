/*
 * Opens a listening IPv4 socket, reports the port it got and hands out accepted connections. With
 * port 0 the system picks a number at bind, so LocalPort can tell it only after ListenTcp has
 * succeeded.
 */
#include "platform/listen_socket.h"

#include <netinet/in.h>

#include <cerrno>

namespace silta {

bool ListenTcp(CSiltaSocket& socket, uint16_t port, bool anyAddress, int backlog) {
    if (!socket.Open()) return false;
    const int fd = socket.Handle();
    const int on = 1;
    const sockaddr_in address = MakeIpv4Address(anyAddress ? INADDR_ANY : INADDR_LOOPBACK, port);
    // Address reuse must be set before bind to have an effect; it lets a restarted server take its
    // port while old connections linger in TIME_WAIT.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, backlog) != 0) {
        // The caller reports why: closing must not replace the reason.
        const int error = errno;
        socket.Close();
        errno = error;
        return false;
    }
    return true;
}

uint16_t LocalPort(const CSiltaSocket& socket) {
    sockaddr_in address{};
    socklen_t len = sizeof address;
    if (!socket.IsOpen() ||
        ::getsockname(socket.Handle(), reinterpret_cast<sockaddr*>(&address), &len) != 0 ||
        address.sin_family != AF_INET)
        return 0;
    return ntohs(address.sin_port);
}

CSiltaSocket AcceptConnection(const CSiltaSocket& listener, sockaddr_in* peer) {
    sockaddr_in address{};
    for (;;) {
        const int listenFd = listener.Handle();
        if (listenFd < 0) return CSiltaSocket();
        // accept4 overwrites the length, so each try starts from the full size.
        socklen_t len = sizeof address;
        // Close-on-exec keeps the connection out of programs this process starts later.
        const int fd =
            ::accept4(listenFd, reinterpret_cast<sockaddr*>(&address), &len, SOCK_CLOEXEC);
        if (fd >= 0) {
            if (peer) *peer = address;
            return CSiltaSocket(fd);
        }
        // A connection that went away before we took it is not the listener's fault.
        if (errno != EINTR && errno != ECONNABORTED) return CSiltaSocket();
    }
}

}  // namespace silta
