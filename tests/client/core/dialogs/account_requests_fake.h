#pragma once
// The account requests as a test scripts them: each answers the next queued result (true
// when none is left) and is recorded.

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "client/core/dialogs/user_accounts_model.h"

namespace silta::test {

class FakeAccountRequests final : public ISiltaAccountRequests {
public:
    struct Sent {
        std::string kind;  // "add", "modify", "remove"
        CSiltaUser key;    // the account named (the old key for modify)
        CSiltaUserAccount account;
    };

    bool Add(const CSiltaUserAccount& account) override { return Answer({"add", account.user, account}); }
    bool Modify(const CSiltaUser& old, const CSiltaUserAccount& account) override {
        return Answer({"modify", old, account});
    }
    bool Remove(const CSiltaUser& user) override { return Answer({"remove", user, {}}); }
    // The server's list when a test gives one; else the read fails.
    bool Read(CSiltaUserList& list) override {
        ++reads;
        if (!server) return false;
        list = *server;
        return true;
    }

    std::deque<bool> results;
    std::optional<CSiltaUserList> server;
    int reads = 0;
    std::vector<Sent> sent;

private:
    bool Answer(Sent s) {
        sent.push_back(std::move(s));
        if (results.empty()) return true;
        const bool r = results.front();
        results.pop_front();
        return r;
    }
};

}  // namespace silta::test
