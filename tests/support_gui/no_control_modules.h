#pragma once
// While it lives no panel module is registered where the pages look: the machine and user
// settings point at empty folders of its own. Pages made meanwhile show why their panel
// is missing.

#include <QTemporaryDir>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace silta::test {

class CNoControlModules {
public:
    CNoControlModules() {
        Point("SILTAVOX_SYSTEM_DIR", "machine");
        Point("XDG_CONFIG_HOME", "user");
    }
    ~CNoControlModules() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }
    CNoControlModules(const CNoControlModules&) = delete;
    CNoControlModules& operator=(const CNoControlModules&) = delete;

private:
    void Point(const char* name, const char* folder) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, dir_.filePath(QString::fromLatin1(folder)).toLocal8Bit().constData(), 1);
    }

    QTemporaryDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace silta::test
