#pragma once
// What an editor's write tells the person about the device it goes to: the device's name,
// the question when someone else changed the device after the editor read it, and the
// words added to the message of a write that failed.

#include <cstdint>
#include <string>
#include <vector>

#include "client/localsettings/logic/ls_controls.h"
#include "model/settings/local_settings.h"

namespace silta {

// The ring device by its ID ("ID 3 (KW57E)"); the device on the port by its type and serial
// number ("KW57 A01-0005"), since a device-mode write may give it another ID.
std::u16string LsDeviceName(const CSiltaLocalSettings& settings, LsMode mode);

// The values changed both in this editor and elsewhere since it read them. Yes writes this
// editor's values for them, No reloads the editor, Cancel writes nothing.
std::u16string LsChangedElsewhereQuestion(const std::u16string& device, const std::vector<std::u16string>& values);
// The values the read after a write found changed by someone else while it wrote.
std::u16string LsChangedWhileWritingNote(const std::u16string& device, const std::vector<std::u16string>& values);

// Added to the message of a write that failed with `status` (and the instruction a status 9
// names): a failed step that writes may have left part of the new settings in the device; a
// device that did not answer before anything was sent got nothing. Empty for other failures.
std::u16string LsWriteFailureNote(const std::u16string& device, uint8_t status, uint8_t instruction);
// Added to the message of the read a write makes first, when that read failed.
std::u16string LsNothingWrittenNote(const std::u16string& device);
// Added to the message of the read after a successful write, when that read failed.
std::u16string LsNotReadBackNote(const std::u16string& device);

}  // namespace silta
