/*
 * Resolves the server's address, guards the connection settings and the account, and runs framed
 * exchanges of request and reply. An exchange resolves the host, takes its time-out from the
 * request's code, then opens, connects, sends and receives, stopping at the first step that fails.
 * An ordinary exchange uses a local socket; a session exchange leaves its socket in the server
 * object, where StartReceiving later gives it a thread. Two locks take part: mutex_ is held
 * briefly around the fields, while sessionChange_ covers a whole open, start or close and is taken
 * before mutex_.
 */
#include "client/core/connection/server_connection.h"

#include <arpa/inet.h>
#include <netdb.h>

#include "model/protocol/server_frame.h"
#include "model/wire/buffer_socket.h"

namespace silta {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Host names are ASCII; any other unit makes the text no name at all.
std::optional<std::string> AsciiText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        // A NUL is refused as well, because c_str() would end the name there and a shorter host
        // would be looked up.
        if (c == 0 || c > 0x7F) return std::nullopt;
        out.push_back(char(c));
    }
    return out;
}

// Reads the 4-byte length, then the body. A length of 0 is an empty body; a length over
// the cap is refused before the buffer grows for it.
bool ReceiveReply(CSiltaSocket& socket, CSiltaDataBuffer& reply) {
    uint8_t head[kFrameLengthBytes] = {};
    if (!reply.Reserve(kFrameLengthBytes) || !socket.ReceiveAll(head)) return false;
    // The length is little-endian: the bytes 2C 01 00 00 give 0x012C, 300. Each byte is widened
    // first, so that a top byte of 80 or more is not shifted into the sign bit of an int.
    const uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 |
                       uint32_t(head[3]) << 24;
    if (n > kMaxFrameBody) return false;
    if (n == 0) return reply.Reserve(0);
    return ReceiveAll(socket, reply, n);
}

// The request's time-out, by the code after the frame's length.
std::chrono::milliseconds TimeoutOf(const CSiltaServer& server, const CSiltaDataBuffer& request) {
    const auto bytes = request.Bytes();
    // A frame with no body has no code byte; 0 selects the default time-out instead of reading
    // past the end.
    const uint8_t code = bytes.size() > kFrameLengthBytes ? bytes[kFrameLengthBytes] : 0;
    return RequestTimeout(server.RequestTimeouts(), code);
}

}  // namespace

std::optional<sockaddr_in> ResolveAddress(std::u16string_view host, uint16_t port) {
    const std::optional<std::string> text = AsciiText(host);
    if (!text || text->empty()) return std::nullopt;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (!IsAsciiLetter(host.front())) {
        // A host name that starts with a digit fails here, as inet_pton takes nothing but four
        // dotted decimal numbers.
        if (::inet_pton(AF_INET, text->c_str(), &address.sin_addr) != 1) return std::nullopt;
        return address;
    }
    addrinfo hints{};
    // Asking for IPv4 alone is what makes the cast of ai_addr to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(text->c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
    const std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> owner(found, &::freeaddrinfo);
    address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    return address;
}

CSiltaServer::~CSiltaServer() { CloseSession(); }

void CSiltaServer::SetAddress(std::u16string host, uint16_t port) {
    std::lock_guard lock(mutex_);
    host_ = std::move(host);
    port_ = port;
}

std::u16string CSiltaServer::Host() const {
    std::lock_guard lock(mutex_);
    return host_;
}

uint16_t CSiltaServer::Port() const {
    std::lock_guard lock(mutex_);
    return port_;
}

void CSiltaServer::SetRequestTimeouts(const CSiltaRequestTimeouts& timeouts) {
    std::lock_guard lock(mutex_);
    timeouts_ = timeouts;
}

CSiltaRequestTimeouts CSiltaServer::RequestTimeouts() const {
    std::lock_guard lock(mutex_);
    return timeouts_;
}

void CSiltaServer::SetUser(const CSiltaUser& user) {
    std::lock_guard lock(mutex_);
    // The privileges stay as they were until SetPrivileges replaces them.
    account_.user = user;
}

CSiltaUserAccount CSiltaServer::Account() const {
    std::lock_guard lock(mutex_);
    return account_;
}

void CSiltaServer::SetPrivileges(const CSiltaPrivileges& privileges) {
    std::lock_guard lock(mutex_);
    account_.privileges = privileges;
}

CSiltaPrivileges CSiltaServer::Privileges() const {
    std::lock_guard lock(mutex_);
    return account_.privileges;
}

bool CSiltaServer::OpenSession(const sockaddr_in& address, std::chrono::milliseconds timeout) {
    std::lock_guard change(sessionChange_);
    std::unique_ptr<CSiltaSessionSocket> old;
    {
        std::lock_guard lock(mutex_);
        // From here until the new socket is connected Session() returns null, and after a failure
        // it stays null: the old session is not put back.
        old = std::move(session_);
    }
    old.reset();  // joins its receive thread outside the lock
    auto fresh = std::make_unique<CSiltaSessionSocket>(post_);
    if (!fresh->Open() || !fresh->SetTimeouts(timeout, timeout) || !fresh->Connect(address)) return false;
    std::lock_guard lock(mutex_);
    session_ = std::move(fresh);
    return true;
}

CSiltaSessionSocket* CSiltaServer::Session() {
    std::lock_guard lock(mutex_);
    return session_.get();
}

bool CSiltaServer::StartReceiving(ISiltaSocketProcessor& processor) {
    std::lock_guard change(sessionChange_);
    CSiltaSessionSocket* session = Session();
    if (!session || !session->IsOpen()) return false;
    // The processor has to be in place before Start, because ReceiveOne ends the loop without one.
    // The pointer is not owned, so the processor must outlive the receive thread.
    session->SetProcessor(&processor);
    return session->SetSendTimeout() && session->Start();
}

void CSiltaServer::CloseSession() {
    std::lock_guard change(sessionChange_);
    std::unique_ptr<CSiltaSessionSocket> old;
    {
        std::lock_guard lock(mutex_);
        old = std::move(session_);
    }
    // The destructor clears the running flag before it shuts the socket down, so the
    // receive failure this causes posts nothing.
    old.reset();
}

bool ExchangeRequest(CSiltaServer& server, const CSiltaDataBuffer& request, CSiltaDataBuffer& reply) {
    const std::optional<sockaddr_in> address = ResolveAddress(server.Host(), server.Port());
    if (!address) return false;
    const std::chrono::milliseconds timeout = TimeoutOf(server, request);
    CSiltaSocket socket;  // closed when the exchange ends, however it ends
    return socket.Open() && socket.SetTimeouts(timeout, timeout) && socket.Connect(*address) &&
           SendAll(request, socket) && ReceiveReply(socket, reply);
}

bool ExchangeSessionRequest(CSiltaServer& server, const CSiltaDataBuffer& request, CSiltaDataBuffer& reply) {
    const std::optional<sockaddr_in> address = ResolveAddress(server.Host(), server.Port());
    // An unresolved host returns before OpenSession, so a session held from earlier stays open.
    if (!address) return false;
    if (server.OpenSession(*address, TimeoutOf(server, request))) {
        CSiltaSessionSocket* session = server.Session();
        // The reply is read on the calling thread. StartReceiving may run only after this, or two
        // threads would compete for the same bytes.
        if (session && SendAll(request, *session) && ReceiveReply(*session, reply)) return true;
    }
    server.CloseSession();
    return false;
}

}  // namespace silta
