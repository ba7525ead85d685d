#pragma once
// The modal questions a window asks of the person in front of it: message boxes and file
// names. Windows take an ISiltaPrompt so tests can answer with a scripted fake instead of
// blocking in a modal loop; CSiltaQtPrompt (prompt_qt.h) is the real one.

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

namespace silta {

// Message box style codes, combined as the system's texts give them: one button set and
// one icon, e.g. kPromptOk | kPromptIconError.
inline constexpr uint32_t kPromptOk = 0x00;
inline constexpr uint32_t kPromptOkCancel = 0x01;
inline constexpr uint32_t kPromptYesNoCancel = 0x03;
inline constexpr uint32_t kPromptYesNo = 0x04;
inline constexpr uint32_t kPromptRetryCancel = 0x05;
inline constexpr uint32_t kPromptButtonsMask = 0x0F;
inline constexpr uint32_t kPromptIconError = 0x10;
inline constexpr uint32_t kPromptIconQuestion = 0x20;
inline constexpr uint32_t kPromptIconWarning = 0x30;
inline constexpr uint32_t kPromptIconInformation = 0x40;
inline constexpr uint32_t kPromptIconMask = 0xF0;

// The button a message box was closed with (closing it otherwise answers Cancel, or OK
// when it has no Cancel button).
enum class PromptAnswer : uint8_t { kOk = 1, kCancel = 2, kRetry = 4, kYes = 6, kNo = 7 };

struct CSiltaSaveFileRequest {
    QString defaultExtension;  // without the dot, added when the name typed has none
    QString fileName;          // proposed name
    QString filter;            // the system's form: "Text (*.txt)|*.txt|All (*.*)|*.*||"
    bool overwritePrompt = true;
};

// An existing file to open.
struct CSiltaOpenFileRequest {
    QString filter;            // the system's form, as for saving
};

class ISiltaPrompt {
public:
    virtual ~ISiltaPrompt() = default;
    virtual PromptAnswer Message(QWidget* parent, const QString& text, uint32_t style) = 0;
    // The chosen path; none when cancelled.
    virtual std::optional<QString> SaveFileName(QWidget* parent, const CSiltaSaveFileRequest& request) = 0;
    // The chosen existing file; none when cancelled.
    virtual std::optional<QString> OpenFileName(QWidget* parent, const CSiltaOpenFileRequest& request) = 0;
};

}  // namespace silta
