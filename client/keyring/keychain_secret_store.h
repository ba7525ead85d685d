#pragma once
// The desktop keyring (Secret Service or KWallet) as the client's secret store.
//
// What the caller must provide: a QCoreApplication (a QApplication will do) that exists
// while the store is used, and calls from that application's thread; elsewhere every
// call answers "unavailable". No running main loop is needed: each call runs a local
// event loop (without user input events) until the keyring answers, for at most the
// time-out. After one time-out the store stays unavailable for the rest of the process,
// since the keychain library queues its jobs and every later one would wait behind the
// stuck one.
//
// Nothing is ever written to a file: the library's clear-text fallback stays off, so no
// keyring answering means the secret is not kept.

#include <chrono>
#include <string>
#include <string_view>

#include "client/core/options/secret_store.h"

namespace silta {

class KeychainSecretStore final : public ISecretStore {
public:
    static constexpr std::u16string_view kDefaultService = u"Siltavox Client";
    static constexpr std::chrono::milliseconds kDefaultTimeout{10000};

    explicit KeychainSecretStore(std::u16string service = std::u16string(kDefaultService),
                                 std::chrono::milliseconds timeout = kDefaultTimeout);

    SecretRead Read(std::string_view name) override;
    [[nodiscard]] bool Write(std::string_view name, std::u16string_view secret) override;
    [[nodiscard]] bool Remove(std::string_view name) override;
    std::u16string WriteFailure() const override { return writeFailure_; }

private:
    std::u16string writeFailure_;
    std::u16string service_;
    std::chrono::milliseconds timeout_;
};

}  // namespace silta
