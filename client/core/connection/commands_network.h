#pragma once
// The commands that carry a whole network or change the mode: 2 SetModeOnline,
// 6 NetworkRead, 7 40 48 51 the network writes, 34 SetServerOnline, 49 NetworkReadWS,
// 50 SetServerOnlineWS.
//
// A reply that carries a network (2, 6, 49) is read whole into a scratch record first,
// privileges included; the target network takes it over under its lock only when all of
// it read, so a bad reply leaves the document's network as it was.

#include "client/core/connection/commands_base.h"

namespace silta {

class CSiltaSCommandSetModeOnline : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 2;
    struct CIn : CSiltaSCommand::CInConnectionPoint {
        CIn() : CInConnectionPoint(kCode) {}
    };
    CSiltaSCommandSetModeOnline() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
    bool TakesTarget(const ReplyTarget& target) const override;
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) override;
};

class CSiltaSCommandNetworkRead : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 6;
    struct CIn : CSiltaSCommand::CInConnectionPoint {
        CIn() : CInConnectionPoint(kCode) {}
        const CSiltaAudioInputMap* inputMap = nullptr;  // required
    };
    CSiltaSCommandNetworkRead() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
    bool TakesTarget(const ReplyTarget& target) const override;
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) override;
};

// 7, and through the classes below 40, 48 and 51: the same body. The network is written
// under its lock.
class CSiltaSCommandNetworkWrite : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 7;
    struct CIn : CSiltaSCommand::CInConnectionPoint {
        CIn() : CInConnectionPoint(kCode) {}
        CSiltaNetwork* network = nullptr;  // required

    protected:
        explicit CIn(uint8_t code) : CInConnectionPoint(code) {}
    };
    CSiltaSCommandNetworkWrite() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;

protected:
    explicit CSiltaSCommandNetworkWrite(uint8_t code) : CSiltaSCommand(code) {}
};

class CSiltaSCommandNetworkWriteAll : public CSiltaSCommandNetworkWrite {
public:
    static constexpr uint8_t kCode = 40;
    struct CIn : CSiltaSCommandNetworkWrite::CIn {
        CIn() : CSiltaSCommandNetworkWrite::CIn(kCode) {}
    };
    CSiltaSCommandNetworkWriteAll() : CSiltaSCommandNetworkWrite(kCode) {}
};

class CSiltaSCommandNetworkWriteWS : public CSiltaSCommandNetworkWrite {
public:
    static constexpr uint8_t kCode = 48;
    struct CIn : CSiltaSCommandNetworkWrite::CIn {
        CIn() : CSiltaSCommandNetworkWrite::CIn(kCode) {}
    };
    CSiltaSCommandNetworkWriteWS() : CSiltaSCommandNetworkWrite(kCode) {}
};

class CSiltaSCommandNetworkWriteAllWS : public CSiltaSCommandNetworkWrite {
public:
    static constexpr uint8_t kCode = 51;
    struct CIn : CSiltaSCommandNetworkWrite::CIn {
        CIn() : CSiltaSCommandNetworkWrite::CIn(kCode) {}
    };
    CSiltaSCommandNetworkWriteAllWS() : CSiltaSCommandNetworkWrite(kCode) {}
};

class CSiltaSCommandSetServerOnline : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 34;
    struct CIn : CSiltaSCommand::CInGlobalSetup {
        CIn() : CInGlobalSetup(kCode) {}
    };
    CSiltaSCommandSetServerOnline() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
};

// 49, and through the class below 50: the client's network with the session-start
// answers. 49's reply is the server's network; 50's carries none.
class CSiltaSCommandNetworkReadWS : public CSiltaSCommand {
public:
    static constexpr uint8_t kCode = 49;
    struct CIn : CSiltaSCommand::CInGlobalSetup {
        CIn() : CInGlobalSetup(kCode) {}
        CSiltaNetwork* network = nullptr;  // required; sent under its lock

    protected:
        explicit CIn(uint8_t code) : CInGlobalSetup(code) {}
    };
    CSiltaSCommandNetworkReadWS() : CSiltaSCommand(kCode) {}
    [[nodiscard]] bool WriteRequest(const CSiltaSCommand::CIn& in) override;
    bool TakesTarget(const ReplyTarget& target) const override;
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer& reply, const ReplyTarget& target) override;

protected:
    explicit CSiltaSCommandNetworkReadWS(uint8_t code) : CSiltaSCommand(code) {}
};

class CSiltaSCommandSetServerOnlineWS : public CSiltaSCommandNetworkReadWS {
public:
    static constexpr uint8_t kCode = 50;
    struct CIn : CSiltaSCommandNetworkReadWS::CIn {
        CIn() : CSiltaSCommandNetworkReadWS::CIn(kCode) {}
    };
    CSiltaSCommandSetServerOnlineWS() : CSiltaSCommandNetworkReadWS(kCode) {}
    bool TakesTarget(const ReplyTarget&) const override { return true; }
    [[nodiscard]] bool ReadReply(CSiltaDataBuffer&, const ReplyTarget&) override { return true; }
};

}  // namespace silta
