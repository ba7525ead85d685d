#include "script/framework/command_factory.h"

#include "platform/process_kind.h"
#include "script/reader/script_preprocessor.h"

namespace silta {

bool CScriptCommandFactory::Register(std::u16string_view spelling, CommandCreator create, CommandScope scope,
                                     SharedCommandCreator createShared, ArenaCommandCreator createInArena) {
    std::u16string keyword(spelling);
    LowerCaseAscii(keyword);
    if (create == nullptr || index_.find(keyword) != index_.end()) return false;
    index_.emplace(keyword, entries_.size());
    entries_.push_back(Entry{std::move(keyword), std::u16string(spelling), create, createShared, createInArena, scope,
                             &InternKeyword(spelling), std::shared_ptr<const CCmd>(create())});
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
    if (command) command->keyword_ = e->interned;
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
    if (command) command->keyword_ = e->interned;
    return command;
}

std::shared_ptr<CCmd> CScriptCommandFactory::Build(const Entry& entry, const StatementView& statement, uint32_t form,
                                                  const std::shared_ptr<CCommandArena>& arena) const {
    if (!entry.prototype || form >= entry.prototype->GetFormCount()) return nullptr;
    CCmdBuildPlan plan{entry.prototype.get(), entry.createInArena != nullptr ? arena.get() : nullptr, form};
    struct Guard {
        CCmdBuildPlan* previous = CCmdBuildPlan::Current();
        ~Guard() { CCmdBuildPlan::Current() = previous; }
    } guard;
    CCmdBuildPlan::Current() = &plan;
    std::shared_ptr<CCmd> command = plan.arena != nullptr ? entry.createInArena(arena) : MakeSharedCommand(entry);
    CCmdBuildPlan::Current() = guard.previous;
    if (!command || command->GetFormCount() != entry.prototype->GetFormCount()) return nullptr;
    command->keyword_ = entry.interned;
    command->ParseForm(statement, form);
    return command;
}

std::unique_ptr<CCmd> CScriptCommandFactory::Create(const ScriptStatement& statement) const {
    return Create(statement.name, IsServerProcess());
}

}  // namespace silta
