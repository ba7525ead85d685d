#pragma once
// Where the client keeps a secret it was asked to remember (the log-in password): the
// desktop keyring, never a settings file. The client core sees only this interface; the
// application hands it an implementation (client/keyring) or none.

#include <string>
#include <string_view>

namespace silta {

enum class SecretStatus {
    Ok,
    NotFound,     // the keyring answered: no such secret
    Unavailable,  // no keyring answered, or it refused: nothing is known
};

struct SecretRead {
    SecretStatus status = SecretStatus::Unavailable;
    std::u16string secret;  // only with Ok
};

class ISecretStore {
public:
    virtual ~ISecretStore() = default;

    virtual SecretRead Read(std::string_view name) = 0;
    // False when the secret could not be stored; nothing is then kept anywhere else.
    [[nodiscard]] virtual bool Write(std::string_view name, std::u16string_view secret) = 0;
    // Why the last Write failed, as the end of a sentence ("no keyring is running").
    virtual std::u16string WriteFailure() const = 0;
    // True when no such secret remains afterwards, whether it existed or not.
    [[nodiscard]] virtual bool Remove(std::string_view name) = 0;
};

}  // namespace silta
