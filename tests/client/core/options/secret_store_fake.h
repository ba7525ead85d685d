#pragma once
// An in-memory keyring for tests: answering or not, and able to refuse writes.

#include <map>
#include <string>
#include <string_view>

#include "client/core/options/secret_store.h"

namespace silta::test {

class FakeSecretStore : public ISecretStore {
public:
    bool answering = true;     // false: no keyring answers at all
    bool refuseWrites = false;  // answering, but every write fails
    std::map<std::string, std::u16string, std::less<>> secrets;
    int writes = 0;
    std::u16string failure;  // why the last write failed

    SecretRead Read(std::string_view name) override {
        if (!answering) return {SecretStatus::Unavailable, {}};
        const auto it = secrets.find(name);
        if (it == secrets.end()) return {SecretStatus::NotFound, {}};
        return {SecretStatus::Ok, it->second};
    }
    bool Write(std::string_view name, std::u16string_view secret) override {
        if (!answering || refuseWrites) {
            failure = answering ? u"the keyring refused it" : u"no keyring answered";
            return false;
        }
        ++writes;
        secrets.insert_or_assign(std::string(name), std::u16string(secret));
        return true;
    }
    std::u16string WriteFailure() const override { return failure; }
    bool Remove(std::string_view name) override {
        if (!answering) return false;
        if (const auto it = secrets.find(name); it != secrets.end()) secrets.erase(it);
        return true;
    }
};

}  // namespace silta::test
