#pragma once
// The online host of the editor dialog tests: offline session, `prompt` answering its
// messages, writes kept in `written` instead of sent.

#include <memory>
#include <vector>

#include "client/localsettings/forms/ls_qt_host.h"

namespace silta::test {

inline std::unique_ptr<CSiltaLsQtHost> MakeRecordingLsHost(ISiltaPrompt& prompt,
                                                          std::vector<CSiltaLocalSettings>& written) {
    return std::make_unique<CSiltaLsQtHost>(
        CSiltaLsQtHost::Services{&prompt, [] { return false; }, {},
                                 [&written](const CSiltaLocalSettings& w, LsMode, const CSiltaConnectionPoint*) {
                                     written.push_back(w);
                                     return true;
                                 }},
        nullptr);
}

}  // namespace silta::test
