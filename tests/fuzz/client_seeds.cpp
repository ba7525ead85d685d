// Writes the starting corpora of the client's fuzz targets: a valid reply of every
// request code (and replies with the data of the failure statuses) into the first
// folder, one notification of every code the session reads into the second.
// Usage: client_fuzz_seeds <reply folder> <notification folder>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "model/protocol/notifications.h"
#include "model/protocol/replies.h"
#include "model/protocol/session_messages.h"
#include "model/scan/scan_wire.h"
#include "tests/fuzz/client_requests.h"

namespace {

using namespace silta;

// Counts the files whose stream was still good after the write; main prints it and takes the exit
// code from it.
int g_written = 0;

// The folder must exist, as ofstream creates files but no directories. A failed open or write is
// not reported here; the file is just not counted. An existing file of the same name is replaced.
void Save(const std::string& folder, const std::string& name, const CSiltaDataBuffer& b) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(b.Data()), b.Length());
    g_written += out.good() ? 1 : 0;
}

// A seed of the reply target: the code's index, then the reply body.
void SaveReply(const std::string& folder, uint8_t code, uint8_t status,
               const std::function<bool(CSiltaDataBuffer&)>& data) {
    // The search has no end check, so the code must be in kRequestCodes.
    size_t index = 0;
    while (fuzz::kRequestCodes[index] != code) ++index;
    CSiltaDataBuffer b;
    // Writes run left to right and stop at the first that fails, in which case no file is made.
    // Code 7 with status 2 gives the bytes 3, 7, 2 and then the data.
    if (!b.WriteByte(uint8_t(index)) || !b.WriteByte(code) || !b.WriteByte(status) || !data(b)) return;
    // Code and status make up the whole name, so each pair can be used for one seed; a second
    // would overwrite the first.
    Save(folder, "reply-" + std::to_string(code) + "-" + std::to_string(status), b);
}

// Unlike a reply seed, this starts with the code itself, with no index before it. The suffix keeps
// two seeds of the same code in separate files.
void SaveNotification(const std::string& folder, uint8_t code, const std::function<bool(CSiltaDataBuffer&)>& body,
                      const std::string& suffix = "") {
    CSiltaDataBuffer b;
    if (!b.WriteByte(code) || !body(b)) return;
    Save(folder, "notification-" + std::to_string(code) + suffix, b);
}

// Returns true so that a reply without data is still saved, as its three leading bytes.
bool Nothing(CSiltaDataBuffer&) { return true; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <reply folder> <notification folder>\n", argv[0]);
        // Wrong usage returns 2, which keeps it apart from the 1 returned when no seed could be
        // written.
        return 2;
    }
    const std::string replies = argv[1];
    const std::string notifications = argv[2];

    CSiltaNetwork network;
    {
        // The inner block ends the lock once the network is filled, before the writers below use
        // it.
        CSiltaNetworkLock lock(network);
        (void)network.SetDevice(5, 0);
        (void)network.SetDevice(30, 1);
        (void)network.SetDevice(69, 4);
        network.online = 1;
    }
    CSiltaPrivileges privileges;
    privileges.gainMask = 6;
    CSiltaLocalSettings settings(30);
    settings.SetDeviceId(1);
    CSiltaUserList users;
    CSiltaUserAccount account;
    account.user = {u"op", u"pw"};
    (void)users.StoreAccount(account.privileges, account.user);

    for (const uint8_t code : fuzz::kRequestCodes) {
        // Codes without a case keep Nothing. The cases cover the same codes for which
        // ClientRequests::Target returns an object, so the two switches should change together.
        // The lambdas capture locals by reference, which holds because SaveReply calls them within
        // the same iteration.
        std::function<bool(CSiltaDataBuffer&)> data = Nothing;
        switch (code) {
        case 2: data = [&](CSiltaDataBuffer& b) { return SetModeOnlineReply{&network, privileges}.Write(b); }; break;
        case 6: case 49: data = [&](CSiltaDataBuffer& b) { return NetworkReply{&network}.Write(b); }; break;
        case 8: case 18:
            data = [&](CSiltaDataBuffer& b) { return LocalSettingsReply{settings, CSiltaConnectionPoint{'A', 1, 0, 5}}.Write(b); };
            break;
        case 20: data = [](CSiltaDataBuffer& b) { return EmulationModeSetupReply{}.Write(b); }; break;
        case 24: data = [](CSiltaDataBuffer& b) { return EmulationModeSetupReadReply{}.Write(b); }; break;
        case 25: data = [](CSiltaDataBuffer& b) { return OptionsReadReply{1, {}}.Write(b); }; break;
        case 27: data = [&](CSiltaDataBuffer& b) { return UserListReply{users}.Write(b); }; break;
        case 53: data = [](CSiltaDataBuffer& b) { return HealthReply{}.Write(b); }; break;
        default: break;
        }
        SaveReply(replies, code, 0, data);
    }
    // The failure statuses whose data the reports read.
    CSiltaNetworkScanState scan;
    // Initialise first, then fill: records 0 and 2 are marked present, while record 1 between them
    // stays as the initialiser left it.
    InitNetworkScanState(scan);
    scan.records[0].present = 1;
    scan.records[0].typeCode = 5;
    scan.records[2].present = 1;
    scan.records[2].typeCode = 6;
    // One scan state serves three failures: code 7 with status 2, code 34 with status 4 and code
    // 40 with status 34.
    auto scanState = [&](CSiltaDataBuffer& b) { return WriteNetworkScanState(b, scan); };
    SaveReply(replies, 7, 2, scanState);
    SaveReply(replies, 34, 4, scanState);
    SaveReply(replies, 40, 34, scanState);
    // Written byte by byte, with no reply type: the file holds 17 (the index of code 34), 34, 33,
    // 2, 3, 9.
    SaveReply(replies, 34, 33, [](CSiltaDataBuffer& b) { return b.WriteByte(2) && b.WriteByte(3) && b.WriteByte(9); });
    // Ten data bytes, the last four being the same connection point values, 'A', 1, 0, 5, as in
    // the successful reply of code 8.
    SaveReply(replies, 8, 15, [](CSiltaDataBuffer& b) {
        return b.WriteByte(1) && b.WriteByte(8) && b.WriteByte(0) && b.WriteByte(5) && b.WriteByte(0) &&
               b.WriteByte(2) && b.WriteByte('A') && b.WriteByte(1) && b.WriteByte(0) && b.WriteByte(5);
    });
    SaveReply(replies, 9, 9, [](CSiltaDataBuffer& b) { return b.WriteByte(6) && b.WriteByte(1); });
    SaveReply(replies, 2, 5, [](CSiltaDataBuffer& b) { return b.WriteByte(0) && b.WriteByte(0xDD); });
    SaveReply(replies, 21, 22, [](CSiltaDataBuffer& b) { return b.WriteByte(5); });

    SaveNotification(notifications, 3, [](CSiltaDataBuffer& b) { return StatusNotification{0}.Write(b); });
    // The flag is read when the lambda runs inside SaveNotification, so it must be set before this
    // call and cleared before the next. That gives two different seeds of code 4 from one network.
    network.structureChanged = 1;
    SaveNotification(notifications, 4, [&](CSiltaDataBuffer& b) { return NetworkUpdateNotification{&network}.Write(b); },
                     "-replaced");
    network.structureChanged = 0;
    SaveNotification(notifications, 4, [&](CSiltaDataBuffer& b) { return NetworkUpdateNotification{&network}.Write(b); });
    // Writes the bare network block, still with structureChanged at 0 from above.
    SaveNotification(notifications, 41, [&](CSiltaDataBuffer& b) { return network.WriteNetworkBlock(b); });
    SaveNotification(notifications, 10, [](CSiltaDataBuffer& b) { return GainWriteMessage{1, 2, 12, 1}.Write(b); });
    SaveNotification(notifications, 11, [](CSiltaDataBuffer& b) { return AudioOutputMapWriteMessage{0, 40, {1, 5}}.Write(b); });
    SaveNotification(notifications, 31, [](CSiltaDataBuffer& b) { return PhantomWriteMessage{1, 3, 1}.Write(b); });
    SaveNotification(notifications, 36, [](CSiltaDataBuffer& b) { return NameWriteMessage{1, 1, u"Kick"}.Write(b); });
    SaveNotification(notifications, 54,
                     [](CSiltaDataBuffer& b) { return LostConnectionNotification{u"al", {127, 0, 0, 1}}.Write(b); });
    SaveNotification(notifications, 55, [](CSiltaDataBuffer& b) { return EmulationModeSetupOnlineWriteMessage{0}.Write(b); });
    SaveNotification(notifications, 56, [](CSiltaDataBuffer& b) { return VideoOutputMapWriteMessage{4, 40, 3}.Write(b); });
    SaveNotification(notifications, 57, [](CSiltaDataBuffer& b) { return NameWriteMessage{4, 0, u"Cam"}.Write(b); });
    std::printf("%d seeds written\n", g_written);
    // One written file is enough for success, so a partial failure shows only in the printed
    // count. A full run gives 45: 25 successful replies, 8 failures and 12 notifications.
    return g_written > 0 ? 0 : 1;
}
