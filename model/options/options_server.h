#pragma once
// The server's settings: one record kept by the server, loaded from the machine settings
// at start and saved after every change, and the same record on the client, which edits
// it remotely through the options requests (its wire form is the OptionsBlock).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace silta {

class CSiltaDataBuffer;
class SettingsStore;

// A value Load did not take as stored: missing (or of another type), or out of range;
// and what it holds now.
struct OptionsLoadIssue {
    enum class Outcome {
        Default,  // the option's default
        Limited,  // the nearest end of its range
        Kept,     // the value as read, out of range (an earlier value was not valid)
    };
    std::string_view name;
    bool missing = false;
    Outcome outcome = Outcome::Default;
    // A missing value that a line of the file names, unreadable ("line <n>: <text>"); empty
    // when no line names it.
    std::string unreadableLine;

    friend bool operator==(const OptionsLoadIssue&, const OptionsLoadIssue&) = default;
};

class CSiltaOptionsServer {
public:
    static constexpr std::string_view kSettingsKey = "Software\\Siltavox\\Server";

    static constexpr uint32_t kDefaultUpdatePeriod = 200;
    static constexpr uint32_t kMinUpdatePeriod = 25;
    static constexpr uint32_t kMaxUpdatePeriod = 1000;
    static constexpr uint32_t kDefaultReconnectionPeriod = 60000;
    static constexpr uint32_t kMinReconnectionPeriod = 5000;
    static constexpr uint32_t kMaxReconnectionPeriod = 300000;
    static constexpr uint32_t kDefaultSocketPort = 27030;
    static constexpr uint32_t kDefaultAbsentDevices = 2;  // ask the client
    static constexpr uint32_t kMaxAbsentDevices = 2;
    static constexpr uint32_t kDefaultClientUpdateTimeout = 5000;
    static constexpr uint32_t kMaxClientUpdateTimeout = 60000;

    std::u16string InterfacePort = u"COM1";
    uint32_t UpdatePeriod = kDefaultUpdatePeriod;
    uint32_t ReconnectionPeriod = kDefaultReconnectionPeriod;
    uint32_t SocketPort = kDefaultSocketPort;
    uint32_t RemoteServer = 0;
    uint32_t InternalCommunication = 0;
    uint32_t AbsentDevices = kDefaultAbsentDevices;
    uint32_t ClientUpdateTimeout = kDefaultClientUpdateTimeout;  // settings only, never sent

    CSiltaOptionsServer() = default;
    virtual ~CSiltaOptionsServer() = default;
    CSiltaOptionsServer(const CSiltaOptionsServer&) = default;
    CSiltaOptionsServer& operator=(const CSiltaOptionsServer&) = default;

    // From the machine settings; true only when every value was present and in range.
    // Values that are missing or corrected fall back as the load rules say.
    [[nodiscard]] virtual bool Load();
    // To the machine settings; every value is written even after a failed one.
    [[nodiscard]] virtual bool Save();
    // The same over a given store (tests, tools); `issues` receives each value that was
    // missing or out of range, in load order.
    [[nodiscard]] bool Load(SettingsStore& store, std::vector<OptionsLoadIssue>* issues = nullptr);
    [[nodiscard]] bool Save(SettingsStore& store);

    // Stores `name` when it is one of the eleven interface names, else "COM1" (false).
    [[nodiscard]] bool SetInterfacePort(std::u16string_view name);
    static bool IsInterfacePortName(std::u16string_view name);

    // OptionsBlock. Read checks no range: the options-write command validates.
    [[nodiscard]] bool Write(CSiltaDataBuffer& buffer) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& buffer);

    // A port the listener can bind. A received or stored SocketPort outside it is
    // refused: the write command answers "invalid parameter" and keeps the old port,
    // Load falls back to the default.
    static constexpr bool IsValidSocketPort(uint32_t port) { return port >= 1 && port <= 65535; }
    // A send time-out of 0 would mean none at all: one stalled client would block
    // every broadcast.
    static constexpr bool IsValidClientUpdateTimeout(uint32_t ms) {
        return ms >= 1 && ms <= kMaxClientUpdateTimeout;
    }

    friend bool operator==(const CSiltaOptionsServer&, const CSiltaOptionsServer&) = default;
};

}  // namespace silta
