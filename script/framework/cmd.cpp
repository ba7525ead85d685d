#include "script/framework/cmd.h"

#include <algorithm>

#include "model/text/script_format.h"

namespace silta {

void* CArgStore::AllocateMore(size_t size, size_t align) {
    size_t at = (blockUsed_ + align - 1) & ~(align - 1);
    if (blocks_.empty() || at + size > blockSize_) {
        // Heap blocks are aligned for any type the store holds.
        blockSize_ = std::max(size, kInlineBytes * 2);
        blocks_.push_back(std::make_unique_for_overwrite<std::byte[]>(blockSize_));
        at = 0;
    }
    blockUsed_ = at + size;
    return blocks_.back().get() + at;
}

CArgForm::~CArgForm() {
    for (CArgType* type : types_) type->~CArgType();
}

void CArgForm::AcceptCounts(std::initializer_list<uint32_t> counts) {
    for (uint32_t n : counts)
        if (n < 64) extraCounts_ |= uint64_t{1} << n;
}

bool CArgForm::AcceptsCount(size_t count) const {
    if (count == types_.Size()) return true;
    return count < types_.Size() && count < 64 && (extraCounts_ >> count & 1) != 0;
}

bool CArgForm::Check(const ScriptStatement& statement) const {
    const auto& args = statement.arguments;
    if (!AcceptsCount(args.size())) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (!types_[i]->Check(args[i])) return false;
    return true;
}

void CArgForm::Parse(const ScriptStatement& statement) {
    const auto& args = statement.arguments;
    const size_t n = std::min(args.size(), types_.Size());
    for (size_t i = 0; i < n; ++i) types_[i]->Parse(args[i]);
}

CCmd::~CCmd() {
    for (CArgForm* form : forms_) form->~CArgForm();
}

bool CCmd::Check(const ScriptStatement& statement) const {
    for (const CArgForm* f : forms_)
        if (f->Check(statement)) return true;
    return false;
}

bool CCmd::ParseForms(const ScriptStatement& statement) {
    // One form: Check has accepted it already, no need to ask every type again.
    if (forms_.Size() == 1 && forms_[0]->AcceptsCount(statement.arguments.size())) {
        forms_[0]->Parse(statement);
        form_ = 0;
        return true;
    }
    uint32_t n = 0;
    while (n < forms_.Size() && !forms_[n]->Check(statement)) ++n;
    if (n == forms_.Size()) return false;
    forms_[n]->Parse(statement);
    form_ = n;
    return true;
}

void CCmd::Parse(const ScriptStatement& statement) {
    if (!ParseForms(statement)) return;
    source_.arguments = statement.arguments;
    source_.literal = statement.literal;
    source_.literal.resize(source_.arguments.size());
    OnParsed(statement);
}

void CCmd::ParseTaking(ScriptStatement&& statement) {
    if (!ParseForms(statement)) return;
    // OnParsed reads only the count, which the moved lists keep.
    source_.arguments = std::move(statement.arguments);
    source_.literal = std::move(statement.literal);
    source_.literal.resize(source_.arguments.size());
    OnParsed(source_);
}

static void ReportNotImplemented(ErrorReport& report) {
    report.text = u"Not implemented";
    report.caption = u"Error";
    report.code = 0;
}

bool CCmd::WriteRequest(const CSiltaNetwork&, CSiltaBufferCommand&, ErrorReport& report) {
    ReportNotImplemented(report);
    return false;
}

bool CCmd::ReadReply(CSiltaDataBuffer&, CSiltaNetwork&, ErrorReport& report) {
    ReportNotImplemented(report);
    return false;
}

void CCmd::WriteScript(std::u16string& out, const CSiltaNetwork*) const {
    if (source_.name.empty() || source_.arguments.empty()) return;
    out += u"   ";
    out += source_.name;
    out += u'(';
    for (size_t i = 0; i < source_.arguments.size(); ++i) {
        if (i > 0) out += u", ";
        if (source_.literal[i]) {
            out += u'"';
            out += EscapeScriptName(source_.arguments[i]);
            out += u'"';
        } else {
            out += source_.arguments[i];
        }
    }
    out += u");\r\n";
}

std::u16string CCmd::GetTitle() const { return {}; }
std::u16string CCmd::GetDeviceText(const CSiltaNetwork*) const { return u"None"; }
std::u16string CCmd::GetChannelText(const CSiltaNetwork*) const { return u"None"; }
std::u16string CCmd::GetValueText(const CSiltaNetwork*) const { return {}; }

CArgForm& CCmd::AddForm() {
    CArgForm* form = ::new (store_.Allocate(sizeof(CArgForm), alignof(CArgForm))) CArgForm(store_);
    forms_.Push(store_, form);
    return *form;
}

void CCmdArgs::ResetTokenCount() {
    tokenCount_ = GetFormCount() > 0 ? static_cast<uint32_t>(Form(0).Size()) : 0;
}

void CCmdArgs::OnParsed(const ScriptStatement& statement) {
    tokenCount_ = static_cast<uint32_t>(statement.arguments.size());
}

}  // namespace silta
