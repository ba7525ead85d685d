/*
 * Records each trigger text, then hands it to the script commands' own parser.
 */
#include "tests/support/window_services_fake.h"

#include "script/commands/trigger_byte_sequence.h"

namespace silta::test {

bool FakeScriptWindowServices::ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) {
    // Stored before parsing, so rejected texts are kept too.
    triggerTexts.emplace_back(text);
    return ParseTriggerByteSequenceText(entry, text);
}

}  // namespace silta::test
