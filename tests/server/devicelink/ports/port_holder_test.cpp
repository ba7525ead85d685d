// The interface port holder: selection by name, the session's hold on the port, offline
// and online tasks, and a selection made while a port is open.

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/ports/port_select.h"

namespace silta {
namespace {

// A port that counts what is done to it.
class CountingPort : public CSiltaPortPhysical {
public:
    explicit CountingPort(PortKind kind) : CSiltaPortPhysical(kind) {}

    bool Open(PortOpenParameters& params) override {
        ++opens;
        lastComName = params.comName;
        lastBaud = params.baudRate;
        if (failOpen) {
            if (params.reply) params.reply->SetStatus(ServerStatus::ComOpenFailed);
            return false;
        }
        open = true;
        return true;
    }
    bool Close() override {
        if (open) ++closes;
        open = false;
        return true;
    }
    const CSiltaConnectionPoint* GetConnectionPoint() const override { return nullptr; }
    bool Reconnect() override { return true; }
    std::u16string_view GetName() const override { return PortKindName(Kind()); }
    bool Transfer(CSiltaBuffer&, CSiltaBuffer&, ChecksumForm) override { return open; }

    int opens = 0;
    int closes = 0;
    bool open = false;
    bool failOpen = false;
    std::u16string lastComName;
    uint32_t lastBaud = 0;
};

class HolderTest : public ::testing::Test {
protected:
    HolderTest() {
        for (PortKind kind : {PortKind::Com, PortKind::Usb, PortKind::Ethernet, PortKind::EthernetDirect}) {
            auto port = std::make_unique<CountingPort>(kind);
            ports[size_t(kind)] = port.get();
            holder.InstallPort(std::move(port));
        }
        params.reply = &reply;
    }

    CountingPort& Port(PortKind kind) { return *ports[size_t(kind)]; }

    // Whether another thread could take the lock now.
    static bool FreeForOthers(std::recursive_mutex& lock) {
        return std::async(std::launch::async, [&] {
                   if (!lock.try_lock()) return false;
                   lock.unlock();
                   return true;
               }).get();
    }

    InterfacePortHolder holder;
    CountingPort* ports[4] = {};
    CSiltaBufferReport reply{8};
    PortOpenParameters params;
};

TEST(SelectInterfacePortName, AcceptsTheOptionNamesOnly) {
    struct Case {
        std::u16string_view name;
        std::optional<PortKind> kind;
    };
    const Case cases[] = {
        {u"com3", PortKind::Com},          {u"COM1", PortKind::Com},
        {u"COM8", PortKind::Com},          {u"usb", PortKind::Usb},
        {u"ETHERNET", PortKind::Ethernet}, {u"ethernet Direct", PortKind::EthernetDirect},
        {u"COM9", {}},                     {u"COM0", {}},
        {u"COM10", {}},                    {u"Ethernet  direct", {}},
        {u"Ethernet direct ", {}},         {u"", {}},
        {u"RS232", {}},
    };
    for (const Case& c : cases) {
        const std::optional<InterfacePortChoice> choice = ParseInterfacePortName(c.name);
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        ASSERT_EQ(choice.has_value(), c.kind.has_value());
        if (!choice) continue;
        EXPECT_EQ(choice->kind, *c.kind);
        EXPECT_EQ(choice->name, c.name);
    }
}

TEST_F(HolderTest, SelectionKeepsTheNameAsGivenAndRefusesOthersWithoutChange) {
    EXPECT_EQ(holder.CurrentKind(), PortKind::Com);
    EXPECT_EQ(holder.ComName(), u"COM1");
    ASSERT_TRUE(holder.SelectInterfacePort(u"com3"));
    EXPECT_EQ(holder.CurrentPort(), &Port(PortKind::Com));
    EXPECT_EQ(holder.ComName(), u"com3");
    EXPECT_FALSE(holder.SelectInterfacePort(u"COM9"));
    EXPECT_FALSE(holder.SelectInterfacePort(u"Ethernet  direct"));
    EXPECT_EQ(holder.ComName(), u"com3");

    // The open takes the holder's name.
    ASSERT_TRUE(holder.OpenSessionPort(params));
    EXPECT_EQ(Port(PortKind::Com).lastComName, u"com3");
    EXPECT_TRUE(holder.CloseSessionPort());

    ASSERT_TRUE(holder.SelectInterfacePort(u"Ethernet direct"));
    EXPECT_EQ(holder.CurrentPort(), &Port(PortKind::EthernetDirect));
    EXPECT_EQ(holder.ComName(), u"Ethernet direct");
}

// While the session holds the port, an offline task gets status 21 and the port is not
// touched; the session's open is not repeated.
TEST_F(HolderTest, OfflineTaskIsRefusedWhileTheSessionHoldsThePort) {
    ASSERT_TRUE(holder.OpenSessionPort(params));
    ASSERT_TRUE(holder.OpenSessionPort(params));
    EXPECT_EQ(Port(PortKind::Com).opens, 1);

    CSiltaBufferReport offlineReply(8);
    PortOpenParameters offline;
    offline.reply = &offlineReply;
    EXPECT_FALSE(holder.OpenInterfacePort(offline));
    EXPECT_EQ(offlineReply.GetStatus(), uint8_t(ServerStatus::ServerOnline));
    EXPECT_EQ(Port(PortKind::Com).opens, 1);
    EXPECT_TRUE(FreeForOthers(holder.OpenCloseLock()));

    EXPECT_TRUE(holder.CloseSessionPort());
    EXPECT_EQ(Port(PortKind::Com).closes, 1);
    EXPECT_TRUE(holder.CloseSessionPort());
    EXPECT_EQ(Port(PortKind::Com).closes, 1);
}

TEST_F(HolderTest, OfflineTaskHoldsTheOpenCloseLockUntilItCloses) {
    {
        OfflinePortLease lease(holder, params);
        ASSERT_TRUE(lease.Ok());
        EXPECT_TRUE(Port(PortKind::Com).open);
        EXPECT_FALSE(FreeForOthers(holder.OpenCloseLock()));
        // The session cannot start meanwhile: it would wait for the lock.
        EXPECT_FALSE(holder.IsSessionOpen());
    }
    EXPECT_FALSE(Port(PortKind::Com).open);
    EXPECT_TRUE(FreeForOthers(holder.OpenCloseLock()));

    // A failed open lets the lock go at once.
    Port(PortKind::Com).failOpen = true;
    EXPECT_FALSE(holder.OpenInterfacePort(params));
    EXPECT_EQ(reply.GetStatus(), uint8_t(ServerStatus::ComOpenFailed));
    EXPECT_TRUE(FreeForOthers(holder.OpenCloseLock()));
}

// The session start waits for an offline task that holds the port, then opens it itself.
TEST_F(HolderTest, SessionStartWaitsForTheOfflineTask) {
    std::promise<void> release;
    std::promise<void> held;
    std::thread task([&] {
        PortOpenParameters own;
        OfflinePortLease lease(holder, own);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    auto start = std::async(std::launch::async, [&] {
        PortOpenParameters session;
        return holder.OpenSessionPort(session);
    });
    EXPECT_EQ(start.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    release.set_value();
    task.join();
    EXPECT_TRUE(start.get());
    EXPECT_EQ(Port(PortKind::Com).opens, 2);
    EXPECT_EQ(Port(PortKind::Com).closes, 1);
    EXPECT_TRUE(holder.CloseSessionPort());
}

TEST_F(HolderTest, TaskBorrowsTheSessionPortOrOpensItsOwn) {
    // Offline: opens with the parameters, closes on release.
    {
        TaskPortLease lease(holder, &params);
        ASSERT_TRUE(lease.Ok());
        EXPECT_EQ(Port(PortKind::Com).opens, 1);
        EXPECT_FALSE(FreeForOthers(holder.OpenCloseLock()));
    }
    EXPECT_EQ(Port(PortKind::Com).closes, 1);
    {
        TaskPortLease lease(holder, nullptr);
        EXPECT_FALSE(lease.Ok());
    }
    EXPECT_TRUE(FreeForOthers(holder.OpenCloseLock()));

    // Online: the session's port as it is, under the transfer lock.
    ASSERT_TRUE(holder.OpenSessionPort(params));
    {
        TaskPortLease lease(holder, nullptr);
        ASSERT_TRUE(lease.Ok());
        EXPECT_FALSE(FreeForOthers(holder.TransferLock()));
        EXPECT_EQ(Port(PortKind::Com).opens, 2);
    }
    EXPECT_TRUE(FreeForOthers(holder.TransferLock()));
    EXPECT_TRUE(FreeForOthers(holder.OpenCloseLock()));
    EXPECT_TRUE(Port(PortKind::Com).open);
    EXPECT_TRUE(holder.CloseSessionPort());
}

// A selection made while the session holds the port takes effect when the session
// stops; the port that was opened is the one closed.
TEST_F(HolderTest, SelectionWhileOnlineWaitsForTheSessionToStop) {
    ASSERT_TRUE(holder.OpenSessionPort(params));
    ASSERT_TRUE(holder.SelectInterfacePort(u"USB"));
    EXPECT_EQ(holder.CurrentPort(), &Port(PortKind::Com));
    EXPECT_EQ(holder.ComName(), u"COM1");
    EXPECT_FALSE(holder.SelectInterfacePort(u"COM9"));  // refused names change nothing either

    EXPECT_TRUE(holder.CloseSessionPort());
    EXPECT_FALSE(Port(PortKind::Com).open);
    EXPECT_EQ(Port(PortKind::Com).closes, 1);
    EXPECT_EQ(Port(PortKind::Usb).opens, 0);
    EXPECT_EQ(holder.CurrentPort(), &Port(PortKind::Usb));

    ASSERT_TRUE(holder.OpenSessionPort(params));
    EXPECT_EQ(Port(PortKind::Usb).opens, 1);
    EXPECT_TRUE(holder.CloseSessionPort());
}

// The same holds for an offline task's port; the last of several selections wins.
TEST_F(HolderTest, SelectionDuringAnOfflineTaskWaitsForItsClose) {
    ASSERT_TRUE(holder.OpenInterfacePort(params));
    ASSERT_TRUE(holder.SelectInterfacePort(u"Ethernet"));
    ASSERT_TRUE(holder.SelectInterfacePort(u"COM2"));
    EXPECT_EQ(holder.ComName(), u"COM1");
    EXPECT_TRUE(holder.CloseInterfacePort());
    EXPECT_EQ(Port(PortKind::Com).closes, 1);
    EXPECT_EQ(holder.CurrentKind(), PortKind::Com);
    EXPECT_EQ(holder.ComName(), u"COM2");
}

// The special-mode reopen keeps the task's lock and reaches the same port at the new rate.
TEST_F(HolderTest, ReopenKeepsTheLockAndChangesTheRate) {
    ASSERT_TRUE(holder.OpenInterfacePort(params));
    PortOpenParameters slow;
    slow.baudRate = kConsoleEmulationBaud;
    ASSERT_TRUE(holder.ReopenInterfacePort(slow));
    EXPECT_EQ(Port(PortKind::Com).lastBaud, kConsoleEmulationBaud);
    EXPECT_FALSE(FreeForOthers(holder.OpenCloseLock()));

    // A failed reopen leaves the port closed and the lock still the task's.
    Port(PortKind::Com).failOpen = true;
    PortOpenParameters normal;
    EXPECT_FALSE(holder.ReopenInterfacePort(normal));
    EXPECT_FALSE(Port(PortKind::Com).open);
    EXPECT_FALSE(FreeForOthers(holder.OpenCloseLock()));
    EXPECT_TRUE(holder.CloseInterfacePort());
    EXPECT_TRUE(FreeForOthers(holder.OpenCloseLock()));
    EXPECT_EQ(Port(PortKind::Com).opens, 3);
    EXPECT_EQ(Port(PortKind::Com).closes, 2);
}

TEST_F(HolderTest, ShutdownClosesTheSessionPort) {
    ASSERT_TRUE(holder.OpenSessionPort(params));
    holder.ShutdownInterfacePorts();
    EXPECT_FALSE(holder.IsSessionOpen());
    EXPECT_FALSE(Port(PortKind::Com).open);
    EXPECT_EQ(Port(PortKind::Com).closes, 1);
}

TEST(HolderWithoutPorts, OpenFailsWithAStatus) {
    InterfacePortHolder holder;
    CSiltaBufferReport reply(8);
    PortOpenParameters params;
    params.reply = &reply;
    EXPECT_FALSE(holder.OpenSessionPort(params));
    EXPECT_EQ(reply.GetStatus(), uint8_t(ServerStatus::InternalError));
    EXPECT_FALSE(holder.IsSessionOpen());
}

}  // namespace
}  // namespace silta
