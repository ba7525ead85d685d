#pragma once
// Keyword -> command. The table keeps the language's keyword order; the server knows
// only the commands both programs share, the client every one. Which set applies is
// decided by the process kind when a command is created.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "script/framework/cmd.h"

namespace silta {

enum class CommandScope : uint8_t {
    kBoth,        // client and server
    kClientOnly,  // floating windows, matrix visibility, colours, triggers, ...
};

using CommandCreator = std::unique_ptr<CCmd> (*)();
// A compiled command: a copy of the keyword's prototype, with its shared count, in a
// compile's arena.
using ArenaCommandCreator = std::shared_ptr<CCmd> (*)(CCommandArena& arena, const CCmd& prototype);

class CScriptCommandFactory {
public:
    struct Entry {
        std::u16string keyword;   // lower case, no blanks
        std::u16string spelling;  // as files spell it ("SetChannelName"); commands write it back
        CommandCreator create = nullptr;
        ArenaCommandCreator createInArena = nullptr;
        CommandScope scope = CommandScope::kBoth;
        const std::u16string* interned = nullptr;  // InternKeyword(spelling)
        std::shared_ptr<const CCmd> prototype;     // what every compiled command is a copy of
        std::vector<CCmdLayout> layouts;           // per form of the prototype
    };

    // Appends a keyword in table order, given as files spell it: matched in lower case,
    // kept as given for the commands to write back. `createInArena` copies a prototype
    // that `create` made (Register<T> gives the pair). False (nothing added) for a keyword
    // already registered, a missing creator or a command whose constructor adds its
    // argument types other than to its forms.
    [[nodiscard]] bool Register(std::u16string_view spelling, CommandCreator create, CommandScope scope,
                                ArenaCommandCreator createInArena);
    template <class T>
    [[nodiscard]] bool Register(std::u16string_view spelling, CommandScope scope) {
        static_assert(std::is_copy_constructible_v<T>, "compiled commands are copies of the prototype");
        return Register(
            spelling, []() -> std::unique_ptr<CCmd> { return std::make_unique<T>(); }, scope,
            [](CCommandArena& arena, const CCmd& prototype) -> std::shared_ptr<CCmd> {
                return std::allocate_shared<T>(CArenaAllocator<T>(arena), static_cast<const T&>(prototype));
            });
    }

    // A new command for the statement's name, with its arguments at their start values
    // and its keyword's spelling, neither checked nor parsed; null when the name is no
    // keyword of this process.
    std::unique_ptr<CCmd> Create(std::u16string_view keyword, bool serverProcess) const;

    // The entry of a statement name in this process, or null.
    const Entry* Find(std::u16string_view keyword, bool serverProcess) const;
    // A compiled command of `entry` for the statement, in `arena`: it takes the first form
    // of the prototype whose types all accept the statement's arguments (as
    // FirstFittingForm), owns that form's types, parsed from the statement, and keeps the
    // arguments (views when the arena keeps the statement's storage, else copies). Its
    // forms and other types are the prototype's. Null when no form fits.
    std::shared_ptr<CCmd> Build(const Entry& entry, const StatementView& statement, CCommandArena& arena) const;

    const std::vector<Entry>& Entries() const { return entries_; }

    // A statement name is the entry's keyword (both in lower case). Every statement asks:
    // eight units at a time, the last eight overlapping the ones before where the length
    // is no multiple of eight.
    static bool Spells(const Entry& entry, std::u16string_view name) {
        const size_t n = name.size();
        if (entry.keyword.size() != n) return false;
        const char16_t* a = entry.keyword.data();
        const char16_t* b = name.data();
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

private:
    // Keyword -> entry: an open-addressed table of entry numbers (-1 free), at most an
    // eighth full, hashed by length and three letters past the common "set": every
    // statement asks it.
    static size_t Slot(std::u16string_view keyword, size_t mask) {
        const size_t n = keyword.size();
        uint64_t h = n;
        if (n > 0) h = ((h * 131 + keyword[std::min<size_t>(3, n - 1)]) * 131 + keyword[n / 2]) * 131 + keyword[n - 1];
        return size_t((h * 0x9E3779B97F4A7C15ull) >> 40) & mask;
    }
    const Entry* Lookup(std::u16string_view keyword) const;
    void Reindex();

    std::vector<Entry> entries_;
    std::vector<int32_t> slots_;
};

// Fills the factory with every command of the language, in keyword order. Defined with
// the commands (script/commands/).
void RegisterScriptCommands(CScriptCommandFactory& factory);

// The process's factory, filled by RegisterScriptCommands on first use.
const CScriptCommandFactory& GetScriptCommandFactory();

}  // namespace silta
