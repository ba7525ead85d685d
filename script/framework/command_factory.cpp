#include "script/framework/command_factory.h"

#include "platform/process_kind.h"
#include "script/reader/script_preprocessor.h"

namespace silta {

bool CScriptCommandFactory::Register(std::u16string_view spelling, CommandCreator create, CommandScope scope,
                                     SharedCommandCreator createShared) {
    std::u16string keyword(spelling);
    LowerCaseAscii(keyword);
    if (create == nullptr || index_.find(keyword) != index_.end()) return false;
    index_.emplace(keyword, entries_.size());
    entries_.push_back(Entry{std::move(keyword), std::u16string(spelling), create, createShared, scope});
    return true;
}

const CScriptCommandFactory::Entry* CScriptCommandFactory::Find(std::u16string_view keyword, bool serverProcess) const {
    const auto it = index_.find(keyword);
    if (it == index_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    if (serverProcess && e.scope != CommandScope::kBoth) return nullptr;
    return &e;
}

std::unique_ptr<CCmd> CScriptCommandFactory::Create(std::u16string_view keyword, bool serverProcess) const {
    const Entry* e = Find(keyword, serverProcess);
    if (e == nullptr) return nullptr;
    std::unique_ptr<CCmd> command = e->create();
    if (command) command->SetKeyword(e->spelling);
    return command;
}

namespace {

std::shared_ptr<CCmd> MakeSharedCommand(const CScriptCommandFactory::Entry& e) {
    return e.createShared != nullptr ? e.createShared() : std::shared_ptr<CCmd>(e.create());
}

}  // namespace

std::shared_ptr<CCmd> CScriptCommandFactory::CreateShared(std::u16string_view keyword, bool serverProcess) const {
    const Entry* e = Find(keyword, serverProcess);
    if (e == nullptr) return nullptr;
    std::shared_ptr<CCmd> command = MakeSharedCommand(*e);
    if (command) command->SetKeyword(e->spelling);
    return command;
}

std::shared_ptr<CCmd> CScriptCommandFactory::CreateShared(std::u16string&& name, bool serverProcess) const {
    const Entry* e = Find(name, serverProcess);
    if (e == nullptr) return nullptr;
    std::shared_ptr<CCmd> command = MakeSharedCommand(*e);
    if (command) {
        name.assign(e->spelling);  // as long as the name: no new storage
        command->SetKeyword(std::move(name));
    }
    return command;
}

std::unique_ptr<CCmd> CScriptCommandFactory::Create(const ScriptStatement& statement) const {
    return Create(statement.name, IsServerProcess());
}

}  // namespace silta
