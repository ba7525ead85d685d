/*
 * Gives each request code a request record and the object its reply is read into, with one
 * ClientRequests object owning what both point to. Record builds the record in MakeRecord, which
 * fills the pointers special to the code, and then adds the user and connection point where the
 * record type has them. Target picks the member that takes the reply. Records and targets only
 * borrow these members, so the ClientRequests object must outlive them. FillDocument and
 * DocumentUnchanged form a pair: one sets a known network, the other tells whether a reply altered
 * it.
 */
#pragma once
// For the client's fuzz targets and their seeds: a filled request record and a reply
// target of every request code, owned in one place.

#include <array>
#include <cstdint>
#include <memory>

#include "client/core/connection/commands_device.h"
#include "client/core/connection/commands_network.h"
#include "client/core/connection/commands_server.h"

namespace silta::fuzz {

// The order matters as well as the values: a reply seed starts with its code's position here, so
// code 7 is stored as 3. Inserting or reordering entries changes what saved seeds mean. A code
// added here also needs a case in MakeRecord, or Record returns null for it.
inline constexpr std::array<uint8_t, 25> kRequestCodes = {2,  3,  6,  7,  8,  9,  18, 19, 20, 21, 24, 25, 26,
                                                          27, 28, 29, 30, 34, 35, 40, 48, 49, 50, 51, 53};

// The document network every reply that carries a network is read into: a TN6 in slot 7,
// named "Document".
inline void FillDocument(CSiltaNetwork& n) {
    CSiltaNetworkLock lock(n);
    (void)n.SetDevice(1, 7);
    n.name = u"Document";
}

// Compares just what FillDocument set: the name, a single device, and type 1 in slot 7. A change
// to other fields goes unnoticed. Slot 7 is tested for null before its type is read.
inline bool DocumentUnchanged(const CSiltaNetwork& n) {
    CSiltaNetworkLock lock(n);
    return n.name == u"Document" && n.GetDeviceCount() == 1 && n.GetDevice(7) && n.GetDevice(7)->typeCode == 1;
}

struct ClientRequests {
    ClientRequests() {
        FillDocument(document);
        // FillDocument has already released its lock on document, so the two networks are never
        // locked together here.
        CSiltaNetworkLock lock(sent);
        (void)sent.SetDevice(5, 0);
        (void)sent.SetDevice(30, 1);
        account.user = {u"bo", u"x"};
    }

    // A code without a case gives null: dynamic_cast of a null pointer is null, so both steps are
    // skipped and null is returned.
    std::unique_ptr<CSiltaSCommand::CIn> Record(uint8_t code) {
        std::unique_ptr<CSiltaSCommand::CIn> in = MakeRecord(code);
        if (auto* a = dynamic_cast<CSiltaSCommand::CInAuthorization*>(in.get())) a->user = &user;
        if (auto* p = dynamic_cast<CSiltaSCommand::CInConnectionPoint*>(in.get())) p->connectionPoint = &point;
        return in;
    }

    // Codes 6 and 49 share document, and code 2 reaches the same network through online. Codes
    // whose reply has no data get monostate. Targets are not reset between calls.
    ReplyTarget Target(uint8_t code) {
        switch (code) {
        case 2: return &online;
        case 6: case 49: return &document;
        case 8: case 18: return &localSettings;
        case 20: return &emulation;
        case 24: return &emulationRead;
        case 25: return &optionsRead;
        case 27: return &users;
        case 53: return &health;
        default: return std::monostate{};
        }
    }

    CSiltaUser user{u"al", u"pw"};
    CSiltaConnectionPoint point{'K', 7, 0x1A, 0x2B};
    CSiltaAudioInputMap map{};
    CSiltaLocalSettings settings{5};
    CSiltaEmulationModeSetup setup;
    CSiltaOptionsServer options;
    CSiltaUserAccount account;
    CSiltaNetwork sent;
    CSiltaNetwork document;
    // Holds the address of this object's own document, so a copied ClientRequests would still
    // point into the original.
    SetModeOnlineTarget online{&document};
    LocalSettingsReply localSettings;
    CSiltaEmulationModeSetup emulation;
    EmulationModeSetupReadReply emulationRead;
    OptionsReadReply optionsRead;
    CSiltaUserList users;
    CSiltaHealth health;

private:
    template <class Record>
    static std::unique_ptr<Record> New() {
        return std::make_unique<Record>();
    }

    std::unique_ptr<CSiltaSCommand::CIn> MakeRecord(uint8_t code) {
        switch (code) {
        case 2: return New<CSiltaSCommandSetModeOnline::CIn>();
        case 3: return New<CSiltaSCommandSetModeOffline::CIn>();
        case 6: {
            auto r = New<CSiltaSCommandNetworkRead::CIn>();
            r->inputMap = &map;
            return r;
        }
        // Four codes share one record type, so the code has to be stored in the record to tell
        // them apart.
        case 7: case 40: case 48: case 51: {
            auto r = New<CSiltaSCommandNetworkWrite::CIn>();
            r->code = code;
            r->network = &sent;
            return r;
        }
        case 8: return New<CSiltaSCommandLocalSettingsRead::CIn>();
        case 18: return New<CSiltaSCommandLocalSettingsNetworkRead::CIn>();
        case 9: case 19: {
            // The record of code 19 converts to that of code 9, so one pointer type serves both
            // and settings is assigned once.
            auto r = code == 9 ? New<CSiltaSCommandLocalSettingsWrite::CIn>()
                               : std::unique_ptr<CSiltaSCommandLocalSettingsWrite::CIn>(
                                     New<CSiltaSCommandLocalSettingsNetworkWrite::CIn>());
            r->settings = &settings;
            return r;
        }
        case 20: return New<CSiltaSCommandEmulationModeAutoSetupRead::CIn>();
        case 21: {
            auto r = New<CSiltaSCommandEmulationModeSetupWrite::CIn>();
            r->setup = &setup;
            return r;
        }
        case 24: return New<CSiltaSCommandEmulationModeSetupRead::CIn>();
        case 25: return New<CSiltaSCommandOptionsRead::CIn>();
        case 26: {
            auto r = New<CSiltaSCommandOptionsWrite::CIn>();
            r->options = &options;
            return r;
        }
        case 27: return New<CSiltaSCommandUserListRead::CIn>();
        case 28: {
            auto r = New<CSiltaSCommandUserAccountWrite::CIn>();
            r->account = &account;
            return r;
        }
        case 29: {
            auto r = New<CSiltaSCommandUserAccountSet::CIn>();
            r->oldUser = &user;
            r->account = &account;
            return r;
        }
        case 30: {
            auto r = New<CSiltaSCommandUserAccountRemove::CIn>();
            // Names the user inside account ("bo"), not the user member ("al") that Record gives
            // to authorization records.
            r->removed = &account.user;
            return r;
        }
        case 34: return New<CSiltaSCommandSetServerOnline::CIn>();
        case 35: return New<CSiltaSCommandSetServerOffline::CIn>();
        case 49: case 50: {
            auto r = code == 49 ? New<CSiltaSCommandNetworkReadWS::CIn>()
                                : std::unique_ptr<CSiltaSCommandNetworkReadWS::CIn>(
                                      New<CSiltaSCommandSetServerOnlineWS::CIn>());
            r->network = &sent;
            return r;
        }
        case 53: return New<CSiltaSCommandHealthRead::CIn>();
        default: return nullptr;
        }
    }
};

}  // namespace silta::fuzz
