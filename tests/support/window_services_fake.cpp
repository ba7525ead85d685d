#include "tests/support/window_services_fake.h"

#include "script/framework/window_script_lines.h"

namespace silta::test {

bool FakeScriptWindowServices::ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) {
    triggerTexts.emplace_back(text);
    return silta::ParseTriggerByteSequence(entry, text);
}

}  // namespace silta::test
