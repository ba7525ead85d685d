#include "script/framework/command_factory.h"

#include <cstdint>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "script/reader/script_preprocessor.h"

namespace silta {

namespace {

// Equal units; keywords are short, and every statement asks. Eight units at a time, the
// last eight overlapping the ones before where the length is no multiple of eight.
bool SameUnits(const char16_t* a, const char16_t* b, size_t n) {
#ifdef __SSE2__
    if (n >= 8) {
        auto same8 = [&](size_t at) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
            const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
            return _mm_movemask_epi8(_mm_cmpeq_epi16(x, y)) == 0xFFFF;
        };
        for (size_t at = 0; at + 8 < n; at += 8)
            if (!same8(at)) return false;
        return same8(n - 8);
    }
#endif
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The command's copy of a type, in its block.
CArgType* CopyIn(std::byte* block, const CCmdLayout::Copy& c) {
    return std::launder(reinterpret_cast<CArgType*>(block + c.offset));
}

}  // namespace

bool CScriptCommandFactory::Register(std::u16string_view spelling, CommandCreator create, CommandScope scope,
                                     ArenaCommandCreator createInArena) {
    std::u16string keyword(spelling);
    LowerCaseAscii(keyword);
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
    Reindex();
    return true;
}

bool CScriptCommandFactory::Spells(const Entry& entry, std::u16string_view name) {
    return entry.keyword.size() == name.size() && SameUnits(entry.keyword.data(), name.data(), name.size());
}

const CScriptCommandFactory::Entry* CScriptCommandFactory::Lookup(std::u16string_view keyword) const {
    if (slots_.empty()) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t slot = Slot(keyword, mask);; slot = (slot + 1) & mask) {
        const int32_t n = slots_[slot];
        if (n < 0) return nullptr;
        if (Spells(entries_[size_t(n)], keyword)) return &entries_[size_t(n)];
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

std::shared_ptr<CCmd> CScriptCommandFactory::Build(const Entry& entry, const StatementView& statement,
                                                  CCommandArena& arena) const {
    if (!entry.prototype) return nullptr;
    const CCmd& prototype = *entry.prototype;
    const size_t count = statement.Size();
    StatementView kept;
    bool haveKept = false;
    for (uint32_t form = 0; form < entry.layouts.size(); ++form) {
        if (!prototype.forms_[form]->AcceptsCount(count)) continue;
        if (!haveKept) {
            // What the command keeps, parsed from there: text values keep views of it.
            kept = arena.KeepsSource() && statement.literal.size() == count ? statement
                                                                             : CCmd::CopyArguments(statement, arena);
            haveKept = true;
        }
        const CCmdLayout& layout = entry.layouts[form];
        // The copies, at their offsets, and the own types' list in one block. Each copy
        // with an argument parses it at once; the first refusal ends the form.
        auto* block = static_cast<std::byte*>(arena.Allocate(layout.blockBytes, alignof(std::max_align_t)));
        auto** own = reinterpret_cast<CArgType**>(block + layout.listOffset);
        size_t made = 0;
        bool fits = true;
        for (const CCmdLayout::Copy& c : layout.copies) {
            void* at = block + c.offset;
            ++made;
            if (c.position < 0) {
                c.copy(at, *c.from);
                continue;
            }
            const auto position = size_t(c.position);
            CArgType* type = position < count ? c.copyParse(at, *c.from, kept.arguments[position]) : c.copy(at, *c.from);
            if (type == nullptr) {
                fits = false;
                break;
            }
            own[position] = type;
        }
        std::shared_ptr<CCmd> command;
        if (fits) {
            CCmdBuildPlan plan{&prototype, &arena, &layout, own, layout.first, layout.span, block,
                               &kept, form, entry.interned};
            const CCurrentScope<CCmdBuildPlan> scope(&plan);
            try {
                command = entry.createInArena(arena, prototype);
            } catch (...) {
                for (const uint32_t i : layout.destroyed) layout.copies[i].destroy(CopyIn(block, layout.copies[i]));
                throw;
            }
        }
        for (const uint32_t i : layout.destroyed) {
            if (i >= made) break;
            const CCmdLayout::Copy& c = layout.copies[i];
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
