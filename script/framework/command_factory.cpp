#include "script/framework/command_factory.h"

#include <cstring>

#include "script/reader/script_preprocessor.h"

namespace silta {

bool CScriptCommandFactory::Register(std::u16string_view spelling, CommandCreator create, CommandScope scope,
                                     ArenaCommandCreator createInArena) {
    std::u16string keyword(spelling);
    LowerCaseAscii(keyword);
    if (create == nullptr || createInArena == nullptr || Lookup(keyword) != nullptr) return false;
    // The prototype's construction is recorded: compiled commands are built from it.
    CCmdRecording recording;
    std::shared_ptr<const CCmd> prototype;
    {
        const CCurrentScope<CCmdRecording> scope(&recording);
        prototype = create();
    }
    if (!prototype) return false;
    std::vector<CCmdLayout> layouts = CCmd::Layouts(*prototype, recording);
    if (layouts.size() != prototype->GetFormCount()) return false;
    entries_.push_back(Entry{std::move(keyword), std::u16string(spelling), create, createInArena, scope,
                             &InternKeyword(spelling), std::move(prototype), std::move(layouts)});
    Reindex();
    return true;
}

const CScriptCommandFactory::Entry* CScriptCommandFactory::Lookup(std::u16string_view keyword) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = Slot(keyword, mask);; slot = (slot + 1) & mask) {
        const int32_t n = slots_[slot];
        if (n < 0) return nullptr;
        const std::u16string& candidate = entries_[size_t(n)].keyword;
        if (candidate.size() == keyword.size() &&
            std::memcmp(candidate.data(), keyword.data(), keyword.size() * sizeof(char16_t)) == 0)
            return &entries_[size_t(n)];
    }
}

void CScriptCommandFactory::Reindex() {
    size_t size = 256;
    while (size < entries_.size() * 8) size *= 2;
    slots_.assign(size, -1);
    for (size_t n = 0; n < entries_.size(); ++n) {
        size_t slot = Slot(entries_[n].keyword, size - 1);
        while (slots_[slot] >= 0) slot = (slot + 1) & (size - 1);
        slots_[slot] = int32_t(n);
    }
}

const CScriptCommandFactory::Entry* CScriptCommandFactory::Find(std::u16string_view keyword, bool serverProcess) const {
    const Entry* found = Lookup(keyword);
    if (found == nullptr) return nullptr;
    const Entry& e = *found;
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

std::shared_ptr<CCmd> CScriptCommandFactory::Build(const Entry& entry, const StatementView& statement, uint32_t form,
                                                  CCommandArena& arena) const {
    if (!entry.prototype || form >= entry.layouts.size()) return nullptr;
    const CCmdLayout& layout = entry.layouts[form];
    // The own types, copied from the prototype's, and their list in one block.
    auto* block = static_cast<std::byte*>(arena.Allocate(layout.blockBytes, alignof(std::max_align_t)));
    auto** own = reinterpret_cast<CArgType**>(block + layout.listOffset);
    for (size_t i = 0; i < layout.own.size(); ++i)
        own[i] = layout.own[i].copy(block + layout.own[i].offset, *layout.own[i].from);
    CCmdBuildPlan plan{entry.prototype.get(), &arena, own, layout.calls.data(), uint32_t(layout.calls.size())};
    CArgForm standIn(plan);
    plan.standIn = &standIn;
    std::shared_ptr<CCmd> command;
    {
        const CCurrentScope<CCmdBuildPlan> scope(&plan);
        command = entry.createInArena(arena);
    }
    const bool built = command && !plan.mismatch && plan.forms == layout.forms && plan.next == plan.callCount;
    for (const uint32_t i : layout.destroyed) {
        if (command) command->store_.DestroyWithStore(own[i], layout.own[i].destroy);
        else layout.own[i].destroy(own[i]);
    }
    if (!command) return nullptr;
    command->plan_ = nullptr;
    command->ownTypes_ = own;
    command->ownCount_ = uint32_t(layout.own.size());
    if (!built) return nullptr;
    command->keyword_ = entry.interned;
    // A command in the arena holds it, and with it the statement's storage when kept.
    command->ParseForm(statement, form, arena.KeepsSource());
    return command;
}

}  // namespace silta
