/*
 * Keeps the script keywords in registration order and turns a statement into a command object.
 * Registering a keyword builds one prototype command and records where its argument types lie, per
 * form. Building a command then copies and parses one form's types into an arena block and has the
 * creator copy the prototype around them. Lookups go through a hash table of entry numbers that is
 * rebuilt after each registration, and they expect names already in lower case.
 */
#include "script/framework/command_factory.h"

#include <cstdint>
#include <new>

#include "script/reader/script_preprocessor.h"

namespace silta {

namespace {

// The command's copy of a type, in its block.
CArgType* CopyIn(std::byte* block, const CCmdLayout::Copy& c) {
    return std::launder(reinterpret_cast<CArgType*>(block + c.offset));
}

}  // namespace

bool CScriptCommandFactory::Register(std::u16string_view spelling, CommandCreator create, CommandScope scope,
                                     ArenaCommandCreator createInArena) {
    std::u16string keyword(spelling);
    LowerCaseAscii(keyword);
    // Duplicates are judged in lower case, so two spellings that differ only in ASCII case count
    // as one keyword.
    if (create == nullptr || createInArena == nullptr || Lookup(keyword) != nullptr) return false;
    // The prototype's construction is recorded: compiled commands are copies of it. Its
    // store's blocks hold each form's types together; should a form's types still fall
    // into two blocks, it is built again with one block for all.
    std::shared_ptr<const CCmd> prototype;
    std::vector<CCmdLayout> layouts;
    for (const size_t blockBytes : {size_t{4096}, size_t{256} * 1024}) {
        CCmdRecording recording;
        recording.storeBlockBytes = blockBytes;
        {
            // The recording is current only while the constructor runs; the block ends before
            // Layouts reads it.
            const CCurrentScope<CCmdRecording> scope(&recording);
            prototype = create();
        }
        if (!prototype) return false;
        layouts = CCmd::Layouts(*prototype, recording);
        if (layouts.size() == prototype->GetFormCount()) break;
    }
    if (layouts.size() != prototype->GetFormCount()) return false;
    entries_.push_back(Entry{std::move(keyword), std::u16string(spelling), create, createInArena, scope,
                             &InternKeyword(spelling), std::move(prototype), std::move(layouts)});
    // Slots hold entry numbers, which survive growth of entries_. Entry pointers from Find do not,
    // so none may be held across a later Register.
    Reindex();
    return true;
}

const CScriptCommandFactory::Entry* CScriptCommandFactory::Lookup(std::u16string_view keyword) const {
    // Without this check an empty table would give a wrapped mask and an out-of-range slot.
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    // Linear probing ends because the table always has free slots.
    for (size_t slot = Slot(keyword, mask);; slot = (slot + 1) & mask) {
        const int32_t n = slots_[slot];
        if (n < 0) return nullptr;
        if (Spells(entries_[size_t(n)], keyword)) return &entries_[size_t(n)];
    }
}

void CScriptCommandFactory::Reindex() {
    // The size stays a power of two so that size - 1 works as a mask: 32 entries fit 256 slots,
    // the 33rd needs 264 and doubles it to 512.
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

std::shared_ptr<CCmd> CScriptCommandFactory::Build(const Entry& entry, const StatementView& statement,
                                                  CCommandArena& arena) const {
    if (!entry.prototype) return nullptr;
    const CCmd& prototype = *entry.prototype;
    const size_t count = statement.Size();
    StatementView kept;
    bool haveKept = false;
    for (uint32_t form = 0; form < entry.layouts.size(); ++form) {
        if (!prototype.forms_[form]->AcceptsCount(count)) continue;
        // Done once, at the first form that accepts the count, and shared by later forms.
        if (!haveKept) {
            // What the command keeps, parsed from there: text values keep views of it.
            kept = arena.KeepsSource() && statement.literal.size() == count ? statement
                                                                             : CCmd::CopyArguments(statement, arena);
            haveKept = true;
        }
        const CCmdLayout& layout = entry.layouts[form];
        // The copies, at their offsets in one block. Each copy with an argument parses it
        // at once; the first refusal ends the form.
        auto* block = static_cast<std::byte*>(arena.Allocate(layout.span, alignof(std::max_align_t)));
        size_t made = 0;
        bool fits = true;
        for (const CCmdLayout::Copy& c : layout.copies) {
            void* at = block + c.offset;
            // Counted before parsing, so a copy that refuses its argument is destroyed below too.
            ++made;
            // With two arguments, positions 0 and 1 are parsed, while position 2 keeps the
            // prototype's state.
            if (c.position < count) {
                if (c.copyParse(at, *c.from, kept.arguments[c.position]) == nullptr) {
                    fits = false;
                    break;
                }
            } else {
                c.copy(at, *c.from);
            }
        }
        std::shared_ptr<CCmd> command;
        if (fits) {
            CCmdBuildPlan plan{&prototype, &arena, &layout, layout.first, layout.span, block,
                               &kept, form, entry.interned};
            const CCurrentScope<CCmdBuildPlan> scope(&plan);
            try {
                command = entry.createInArena(arena, prototype);
            } catch (...) {
                // No command exists to own the copies, and all of them were made, so each listed
                // one is destroyed here.
                for (const uint32_t i : layout.destroyed) layout.copies[i].destroy(CopyIn(block, layout.copies[i]));
                throw;
            }
        }
        for (const uint32_t i : layout.destroyed) {
            // Relies on destroyed being in ascending order: if the third copy refused, made is 3
            // and indices from 3 on were never constructed.
            if (i >= made) break;
            const CCmdLayout::Copy& c = layout.copies[i];
            // A finished command's store takes over the destruction; otherwise it happens now,
            // before the next form is tried.
            if (command) command->store_.DestroyWithStore(CopyIn(block, c), c.destroy);
            else c.destroy(CopyIn(block, c));
        }
        if (!command) continue;  // the next form may fit
        command->OnParsed(kept);
        return command;
    }
    return nullptr;
}

}  // namespace silta
