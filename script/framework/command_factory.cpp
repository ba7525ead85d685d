#include "script/framework/command_factory.h"

#include "platform/process_kind.h"

namespace silta {

bool CScriptCommandFactory::Register(std::u16string_view keyword, CommandCreator create, CommandScope scope) {
    if (create == nullptr || index_.find(keyword) != index_.end()) return false;
    index_.emplace(std::u16string(keyword), entries_.size());
    entries_.push_back(Entry{std::u16string(keyword), create, scope});
    return true;
}

std::unique_ptr<CCmd> CScriptCommandFactory::Create(std::u16string_view keyword, bool serverProcess) const {
    const auto it = index_.find(keyword);
    if (it == index_.end()) return nullptr;
    const Entry& e = entries_[it->second];
    if (serverProcess && e.scope != CommandScope::kBoth) return nullptr;
    return e.create();
}

std::unique_ptr<CCmd> CScriptCommandFactory::Create(const ScriptStatement& statement) const {
    return Create(statement.name, IsServerProcess());
}

}  // namespace silta
