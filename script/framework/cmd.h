#pragma once
// A command of the script language: one class per keyword, each owning the argument
// types of its argument positions. The compiler builds one per statement, checks it,
// parses it, and the block runner executes it against a ScriptContext.
//
// Contents:
//   ErrorReport   what WriteRequest/ReadReply report on failure
//   CArgForm      one argument list of a command and the argument counts it accepts
//   CCmd          the command base: FirstFittingForm, Parse, Execute, WriteRequest, ReadReply,
//                 WriteScript and the four description texts of the macro list; the
//                 statement it was compiled from, which the default WriteScript writes
//   CCmdArgs      a command whose trailing arguments may be left out
//
// Related headers of the framework:
//   script/framework/script_context.h    ScriptContext (what Execute acts on)
//   script/framework/compiled_script.h   CompiledScriptBlock, CompileScript, RunScriptBlock
//   script/framework/command_factory.h   keyword -> command registration and lookup
//   script/framework/window_services.h   client window services for client-only commands
//
// Ownership: commands live in their compiled block as shared pointers, so that the
// client's queue of commands for the server (CSiltaNetwork::commandQueue) can keep one
// alive after its block is gone. A command that queues itself derives from
// std::enable_shared_from_this of its own class: the base has no weak count to keep,
// which would cost every command atomic operations.
//
// Compiled commands share their grammar: the factory keeps one command per keyword
// (its prototype), built once by its constructor; every compiled command is a copy of
// it. A compiled command owns only the argument types of the form its statement chose,
// copied from the prototype's into one block and parsed there; its forms and the types
// of its other forms are the prototype's, read-only, at their start values. Command
// classes therefore keep the types their constructor adds in CArgPtr members, never in
// raw pointers: copying a CArgPtr is what moves it to the command's own type (see
// CCmdLayout and CArgPtr).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "script/args/arg_type.h"
#include "script/framework/script_context.h"
#include "script/reader/parsed_script.h"
#include "script/reader/tokenized_script.h"

namespace silta {

class CSiltaNetwork;
class CSiltaDataBuffer;
class CSiltaBufferCommand;
class CArgForm;
class CCmd;
class CCommandArena;

// The one copy of each keyword spelling the commands point to (never freed).
const std::u16string& InternKeyword(std::u16string_view spelling);

// Views of a statement's arguments, for code that holds a ScriptStatement.
class CStatementViews {
public:
    explicit CStatementViews(const ScriptStatement& statement);
    const StatementView& View() const { return view_; }

private:
    std::vector<std::u16string_view> arguments_;
    std::vector<uint8_t> literal_;
    StatementView view_;
};

struct ErrorReport {
    std::u16string text;
    std::u16string caption;  // the message box caption, "Error"
    uint32_t code = 0;       // 2: damaged content (the reader must stop)
};

// How a compiled command of one keyword owns one form's argument types: copies of the
// prototype's, at their start values, in one block of the compile's arena, each at its
// distance from the first as in the prototype (which holds no other type between them),
// so that a pointer to one moves to the copy by one offset.
struct CCmdLayout {
    static constexpr uint32_t kOtherForm = UINT32_MAX;
    struct Copy {
        size_t offset = 0;              // in the command's block
        const CArgType* from = nullptr; // the prototype's type, at its start value
        uint32_t position = kOtherForm; // in the form, or another form's type lying between
        CArgType* (*copy)(void* at, const CArgType& from) = nullptr;
        // The copy, then TryParse of the argument at `position`: null when it refuses.
        CArgType* (*copyParse)(void* at, const CArgType& from, std::u16string_view token) = nullptr;
        void (*destroy)(CArgType* type) = nullptr;  // null when there is nothing to destroy
    };
    std::vector<Copy> copies;
    std::vector<uint32_t> destroyed;  // those of `copies` with a destroy, in order
    std::vector<uint32_t> offsets;    // of the form's types, by position (one each)
    uintptr_t first = 0;     // the address of the prototype's type at offset 0
    uintptr_t span = 0;      // the copied types lie in [first, first + span)
};

// While the factory copies a keyword's prototype into a compiled command on this thread:
// the command's own types, for which the copy's argument pointers swap the prototype's.
struct CCmdBuildPlan {
    const CCmd* prototype = nullptr;
    CCommandArena* arena = nullptr;
    const CCmdLayout* layout = nullptr;
    uintptr_t first = 0;  // the layout's
    uintptr_t span = 0;
    std::byte* block = nullptr;  // the command's, where its copies lie
    // What the copy keeps: its statement's arguments, its form and keyword.
    const StatementView* kept = nullptr;
    uint32_t form = 0;
    const std::u16string* keyword = nullptr;

    // `type` itself, or the command's own copy of it.
    template <class T>
    T* Relocate(T* type) const {
        const uintptr_t offset = reinterpret_cast<uintptr_t>(type) - first;
        if (offset >= span) return type;
        return std::launder(reinterpret_cast<T*>(block + offset));
    }
    static CCmdBuildPlan*& Current() {
        static thread_local CCmdBuildPlan* current = nullptr;
        return current;
    }
};

// While the factory builds a keyword's prototype on this thread: every type its
// constructor adds, in order, and how to copy it.
struct CCmdRecording {
    struct Added {
        const CArgForm* form = nullptr;
        const CArgType* type = nullptr;
        const void* object = nullptr;  // the T the type is part of
        size_t size = 0;
        size_t align = 0;
        CArgType* (*copy)(void* at, const CArgType& from) = nullptr;
        CArgType* (*copyParse)(void* at, const CArgType& from, std::u16string_view token) = nullptr;
        void (*destroy)(CArgType* type) = nullptr;
    };
    std::vector<Added> added;
    size_t storeBlockBytes = 0;  // the store's blocks at least: one holds a form's types

    static CCmdRecording*& Current() {
        static thread_local CCmdRecording* current = nullptr;
        return current;
    }
};

// Sets T::Current() (a build plan or a recording) for a scope, then puts back what was
// there.
template <class T>
class CCurrentScope {
public:
    explicit CCurrentScope(T* now) : previous_(T::Current()) { T::Current() = now; }
    ~CCurrentScope() { T::Current() = previous_; }
    CCurrentScope(const CCurrentScope&) = delete;
    CCurrentScope& operator=(const CCurrentScope&) = delete;

private:
    T* previous_;
};

// A command's pointer to one of its argument types: what CArgForm::Add returns, kept in
// a member. A compiled command is a copy of its keyword's prototype; copying it points
// each of these at the command's own copy of the type, where it has one.
template <class T>
class CArgPtr {
public:
    CArgPtr() = default;
    CArgPtr(std::nullptr_t) {}
    CArgPtr(const CArgPtr& other) : type_(Relocated(other.type_)) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    CArgPtr(const CArgPtr<U>& other) : type_(other.get()) {}
    CArgPtr& operator=(const CArgPtr&) = default;

    T* get() const { return type_; }
    T* operator->() const { return type_; }
    T& operator*() const { return *type_; }
    explicit operator bool() const { return type_ != nullptr; }
    bool operator==(std::nullptr_t) const { return type_ == nullptr; }

private:
    template <class>
    friend class CArgPtr;
    friend class CArgForm;
    explicit CArgPtr(T* type) : type_(type) {}
    static T* Relocated(T* type) {
        const CCmdBuildPlan* plan = CCmdBuildPlan::Current();
        return plan == nullptr ? type : plan->Relocate(type);
    }

    T* type_ = nullptr;
};

// How a type of the store is destroyed: null for the many that own nothing.
template <class T>
constexpr void (*kDestroyArgType)(CArgType*) =
    std::is_trivially_destructible_v<T> ? nullptr : +[](CArgType* type) { static_cast<T*>(type)->T::~T(); };

// The memory of the commands one compile builds: taken in large pieces, never given
// back one by one, released when the compile and the last of its commands let go (each
// command holds it once). Released pieces wait in a pool for the next compile, up to a
// limit: the next load of a script then writes into memory the process has, not into
// pages just faulted in.
class CCommandArena {
public:
    static constexpr size_t kChunkBytes = 256 * 1024;
    static constexpr size_t kPoolChunks = 128;  // 32 MB kept at most

    // Holds an arena; the last holder frees it.
    class Ref {
    public:
        explicit Ref(CCommandArena* arena) : arena_(arena) {}
        ~Ref() {
            if (arena_ != nullptr) arena_->ReleaseCompile();
        }
        Ref(const Ref&) = delete;
        Ref& operator=(const Ref&) = delete;
        CCommandArena& operator*() const { return *arena_; }

    private:
        CCommandArena* arena_;
    };
    static Ref Create();

    CCommandArena(const CCommandArena&) = delete;
    CCommandArena& operator=(const CCommandArena&) = delete;

    [[gnu::always_inline]] void* Allocate(size_t size, size_t align) {
        const size_t at = (used_ + align - 1) & ~(align - 1);
        if (current_ == nullptr || at + size > kChunkBytes) return AllocateChunk(size);
        used_ = at + size;
        return current_ + at;
    }
    // A command's hold. While the compile runs it comes out of the compile's reserve,
    // which only the compiling thread touches: no atomic operation per command.
    void Hold() {
        if (reserve_ > 0) [[likely]] {
            --reserve_;
            return;
        }
        holders_.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() {
        if (ReleaseBatch* batch = ReleaseBatch::Current(); batch != nullptr && (batch->arena_ == this || batch->arena_ == nullptr)) {
            batch->arena_ = this;
            ++batch->holds_;
            return;
        }
        Release(1);
    }

    // While one lives on a thread, the holds its commands give back there (the first
    // arena's) are given back at once when it ends: freeing a block of commands takes one
    // atomic operation, not one each.
    class ReleaseBatch {
    public:
        ReleaseBatch() : previous_(Current()) { Current() = this; }
        ~ReleaseBatch() {
            Current() = previous_;
            if (arena_ != nullptr) arena_->Release(holds_);
        }
        ReleaseBatch(const ReleaseBatch&) = delete;
        ReleaseBatch& operator=(const ReleaseBatch&) = delete;

    private:
        friend class CCommandArena;
        static ReleaseBatch*& Current() {
            static thread_local ReleaseBatch* current = nullptr;
            return current;
        }
        ReleaseBatch* previous_;
        CCommandArena* arena_ = nullptr;
        size_t holds_ = 0;
    };

    // Keeps the tokenized script the compile reads as long as the arena: its commands
    // then keep views of their statements in it instead of copies.
    void KeepSource(PooledTokenizedScript source) { source_ = std::move(source); }
    bool KeepsSource() const { return source_ != nullptr; }

private:
    CCommandArena() = default;
    ~CCommandArena();
    void* AllocateChunk(size_t size);
    void Release(size_t holds);
    // The compile lets go: its own hold and what is left of its reserve.
    void ReleaseCompile() {
        const size_t left = reserve_;
        reserve_ = 0;
        Release(1 + left);
    }

    static constexpr size_t kReserve = size_t{1} << 40;
    std::atomic<size_t> holders_{1 + kReserve};  // the compile's hold and its reserve
    size_t reserve_ = kReserve;
    std::byte* current_ = nullptr;
    size_t used_ = 0;
    std::vector<std::unique_ptr<std::byte[]>> chunks_;     // kChunkBytes each
    std::vector<std::unique_ptr<std::byte[]>> oversized_;  // larger single pieces
    PooledTokenizedScript source_;
};

// Puts a command (with its shared count) into an arena, which the count holds until
// the command's memory is given back.
template <class T>
class CArenaAllocator {
public:
    using value_type = T;
    explicit CArenaAllocator(CCommandArena& arena) : arena_(&arena) {}
    template <class U>
    CArenaAllocator(const CArenaAllocator<U>& other) : arena_(&other.Arena()) {}

    T* allocate(size_t n) {
        arena_->Hold();
        return static_cast<T*>(arena_->Allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T*, size_t) { arena_->Release(); }
    CCommandArena& Arena() const { return *arena_; }
    template <class U>
    bool operator==(const CArenaAllocator<U>& other) const { return arena_ == &other.Arena(); }

private:
    CCommandArena* arena_;
};

// A command's forms and argument types are built together, live as long as it and are
// read together: a compiled command takes their memory from its compile's arena, any
// other from heap blocks of its own. Memory comes back with the store (or the arena).
class CArgStore {
public:
    explicit CArgStore(CCommandArena* arena) : arena_(arena) {}
    ~CArgStore() {
        if (toDestroy_ != nullptr || last_ != nullptr) Free();  // most in an arena have neither
    }
    CArgStore(const CArgStore&) = delete;
    CArgStore& operator=(const CArgStore&) = delete;

    // `type`, in this store, is destroyed with it (before its memory goes).
    void DestroyWithStore(CArgType* type, void (*destroy)(CArgType*));

    void* Allocate(size_t size, size_t align) {
        if (arena_ != nullptr) return arena_->Allocate(size, align);
        const size_t at = (used_ + align - 1) & ~(align - 1);
        if (at + size <= size_) {
            used_ = at + size;
            return last_.get() + at;
        }
        return AllocateBlock(size);
    }

private:
    static constexpr size_t kBlockBytes = 384;
    // Each block starts with the block before it: a store in a compile's arena (which
    // has none) is small and frees nothing.
    using Block = std::unique_ptr<std::byte[]>;
    static constexpr size_t kLinkBytes = alignof(std::max_align_t);
    static_assert(sizeof(Block) <= kLinkBytes);
    static Block& PreviousOf(std::byte* block) { return *std::launder(reinterpret_cast<Block*>(block)); }
    void* AllocateBlock(size_t size);
    void Free();

    struct ToDestroy {
        ToDestroy* next;
        CArgType* type;
        void (*destroy)(CArgType*);
    };

    CCommandArena* arena_;
    Block last_;  // aligned for any type the store holds
    size_t used_ = 0;
    size_t size_ = 0;
    ToDestroy* toDestroy_ = nullptr;  // in the store, last added first
};

// A growing list of pointers kept in a store; it never frees (the store does).
template <class T>
class CStoredList {
public:
    void Push(CArgStore& store, T* item) {
        if (size_ == capacity_) Grow(store);
        items_[size_++] = item;
    }
    // Shares another list's items (never pushed to afterwards).
    void Alias(const CStoredList& other) {
        items_ = other.items_;
        size_ = other.size_;
        capacity_ = other.size_;
    }
    size_t Size() const { return size_; }
    T* operator[](size_t n) const { return items_[n]; }
    T* const* begin() const { return items_; }
    T* const* end() const { return items_ + size_; }

private:
    void Grow(CArgStore& store) {
        const uint32_t capacity = capacity_ == 0 ? 4 : capacity_ * 2;  // most lists have up to four
        auto** items = static_cast<T**>(store.Allocate(sizeof(T*) * capacity, alignof(T*)));
        std::copy(items_, items_ + size_, items);
        items_ = items;
        capacity_ = capacity;
    }

    T** items_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

// One argument list. By default it accepts exactly as many arguments as it has types;
// AcceptCounts widens that for commands whose trailing arguments may be left out.
class CArgForm {
public:
    // `store` holds the form's types and their list (the command's store).
    explicit CArgForm(CArgStore& store) : store_(&store) {}
    CArgForm(const CArgForm&) = delete;
    CArgForm& operator=(const CArgForm&) = delete;

    // Appends the type of the next argument position and returns it.
    template <class T, class... A>
    CArgPtr<T> Add(A&&... a) {
        static_assert(alignof(T) <= alignof(std::max_align_t), "the store aligns to max_align_t at most");
        T* type = ::new (store_->Allocate(sizeof(T), alignof(T))) T(std::forward<A>(a)...);
        if constexpr (kDestroyArgType<T> != nullptr) store_->DestroyWithStore(type, kDestroyArgType<T>);
        types_.Push(*store_, type);
        if (CCmdRecording* recording = CCmdRecording::Current())
            recording->added.push_back(
                {this, type, type, sizeof(T), alignof(T), &CopyArgType<T>, &CopyParseArgType<T>, kDestroyArgType<T>});
        return CArgPtr<T>(type);
    }
    // The argument counts accepted besides the full count (each at most the full count).
    void AcceptCounts(std::initializer_list<uint32_t> counts);
    bool AcceptsCount(size_t count) const {
        if (count == types_.Size()) return true;
        return count < types_.Size() && count < 64 && (extraCounts_ >> count & 1) != 0;
    }

    // The count is accepted and every given argument passes its type's Check.
    [[nodiscard]] bool Check(const StatementView& statement) const;
    // Parses the given arguments, each by the type at its position.
    void Parse(const StatementView& statement);

    size_t Size() const { return types_.Size(); }
    CArgType& At(size_t position) const { return *types_[position]; }

private:
    CArgStore* store_;
    CStoredList<CArgType> types_;
    uint64_t extraCounts_ = 0;  // bit n: n arguments accepted
};

class CCmd {
public:
    static constexpr uint32_t kNoForm = 0xFFFFFFFF;

    CCmd();
    virtual ~CCmd();
    CCmd& operator=(const CCmd&) = delete;

    // The first form the statement fits (tried in order), kNoForm when none does.
    uint32_t FirstFittingForm(const StatementView& statement) const;
    // Parses with the first form that fits and records it in the form selector. A
    // compiled command parses only into the form it was built for.
    void Parse(const ScriptStatement& statement);
    void Parse(const StatementView& statement);
    // Applies the command. False when it could not apply (the runner goes on).
    [[nodiscard]] virtual bool Execute(const ScriptContext& context) = 0;

    // Client's online session: the command as a server request, and the server's reply
    // applied. The defaults report "Not implemented".
    [[nodiscard]] virtual bool WriteRequest(const CSiltaNetwork& network, CSiltaBufferCommand& request,
                                            ErrorReport& report);
    [[nodiscard]] virtual bool ReadReply(CSiltaDataBuffer& reply, CSiltaNetwork& network, ErrorReport& report);

    // Appends the command's macro-file line ("   Name(args);\r\n"). `network` (may be
    // null) supplies what a line depends on. The default writes back the statement the
    // command was compiled from, so a hand-written line survives a save; a command built
    // in code (macro recording) has a writer of its own, else it writes nothing.
    virtual void WriteScript(std::u16string& out, const CSiltaNetwork* network) const;

    // Columns of the macro properties list; `network` may be null.
    virtual std::u16string GetTitle() const;                                      // ""
    virtual std::u16string GetDeviceText(const CSiltaNetwork* network) const;     // "None"
    virtual std::u16string GetChannelText(const CSiltaNetwork* network) const;    // "None"
    virtual std::u16string GetValueText(const CSiltaNetwork* network) const;      // ""

    // The form Parse chose (0, 1, 2), kNoForm before.
    uint32_t GetForm() const { return form_; }
    size_t GetFormCount() const { return forms_.Size(); }

    // The keyword as the command table spells it ("SetChannelName"); the factory sets it.
    void SetKeyword(std::u16string_view keyword) { keyword_ = &InternKeyword(keyword); }
    // The statement Parse read: the keyword above, the arguments as read and which were
    // literals. Arguments are empty until Parse (and for a command built in code).
    ScriptStatement GetSourceStatement() const;

protected:
    // A compiled command: a copy of its keyword's prototype, which only the factory makes
    // (its build plan names the prototype and the command's own types). Its argument
    // pointers (CArgPtr) follow to its own types; its other members are the prototype's
    // start values.
    CCmd(const CCmd& prototype);

    // Adds an argument list; the first added is form 0. Constructors add every form.
    CArgForm& AddForm();
    // A compiled command's forms are its prototype's: their types hold start values, not
    // this command's (read values through the pointers the constructor kept).
    CArgForm& Form(uint32_t n) { return *forms_[n]; }
    const CArgForm& Form(uint32_t n) const { return *forms_[n]; }
    // Commands built in code (macro recording) select their form themselves.
    void SelectForm(uint32_t n) { form_ = n; }
    // Called by Parse after the chosen form parsed the statement.
    virtual void OnParsed(const StatementView& /*statement*/) {}

private:
    friend class CScriptCommandFactory;
    // One layout per form of `prototype`, from what its construction recorded; empty when
    // the recording does not match its forms.
    static std::vector<CCmdLayout> Layouts(const CCmd& prototype, const CCmdRecording& recording);
    // A copy of the statement's arguments, their texts and flags in one piece of `memory`
    // (a CArgStore or a CCommandArena): text values may keep views of it.
    template <class Memory>
    static StatementView CopyArguments(const StatementView& statement, Memory& memory);
    // The statement's arguments as the command keeps them (their storage lives as long as
    // the command).
    void KeepArguments(const StatementView& kept);
    // Parses into form `n` (which fits) from a copy of the statement's arguments.
    void ParseForm(const StatementView& statement, uint32_t n);
    // Parses the kept statement into form `n`'s types and records the form.
    void ParseInto(const StatementView& kept, uint32_t n);

    CArgStore store_;  // before the forms it holds
    CStoredList<CArgForm> forms_;
    // A compiled command's own types (its form's): their block in the arena, and where
    // each lies in it.
    CArgType* OwnType(size_t position) const {
        return std::launder(reinterpret_cast<CArgType*>(ownBlock_ + ownLayout_->offsets[position]));
    }
    const CCmdLayout* ownLayout_ = nullptr;
    std::byte* ownBlock_ = nullptr;
    uint32_t form_ = kNoForm;
    uint32_t sourceCount_ = 0;
    const std::u16string* keyword_ = nullptr;
    // The statement's arguments as read, their texts and flags in the store.
    const std::u16string_view* sourceArguments_ = nullptr;
    const uint8_t* sourceLiteral_ = nullptr;
};

// A command that accepts fewer arguments than it has positions; Execute reads the
// token count before it uses an optional argument.
class CCmdArgs : public CCmd {
public:
    // The number of arguments the statement had (the full list until parsed).
    uint32_t GetTokenCount() const { return tokenCount_; }

protected:
    // Starts the token count at the full length of form 0; call after adding the forms.
    void ResetTokenCount();
    // Commands built in code set it with their values.
    void SetTokenCount(uint32_t count) { tokenCount_ = count; }
    void OnParsed(const StatementView& statement) override;

private:
    uint32_t tokenCount_ = 0;
};

}  // namespace silta
