/*
 * Gives commands their memory, their grammar and their way from statement to values and back to
 * text. A prototype builds its forms in heap blocks, Layouts works out from the recording how its
 * argument types can be copied, and a compiled command then shares those forms while its values go
 * to its own types in the compile's arena. Parsing first copies the arguments into the command's
 * store, because values and the written script line may refer to them later. Arenas pass their
 * used chunks on through one pool shared by the whole process.
 */
#include "script/framework/cmd.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "model/text/script_format.h"

namespace silta {

namespace {

// The mutex is needed because the last hold on an arena, and with it the return of its chunks, can
// fall on another thread than the one compiling.
struct CommandArenaPool {
    std::mutex mutex;
    std::vector<std::unique_ptr<std::byte[]>> chunks;  // each kChunkBytes long
};

CommandArenaPool& GetCommandArenaPool() {
    static CommandArenaPool pool;
    return pool;
}

}  // namespace

CCommandArena::Ref CCommandArena::Create() { return Ref(new CCommandArena); }

void CCommandArena::Release(size_t holds) {
    // fetch_sub returns the count before the subtraction, so equality means it has just reached
    // zero: 5 holders less 5 holds returns 5 and deletes. The acquire-release order lets the
    // deleting thread see what other holders wrote before letting go.
    if (holders_.fetch_sub(holds, std::memory_order_acq_rel) == holds) delete this;
}

CCommandArena::~CCommandArena() {
    CommandArenaPool& pool = GetCommandArenaPool();
    const std::lock_guard lock(pool.mutex);
    for (auto& chunk : chunks_) {
        // Chunks left over when the pool is full are freed with chunks_, as are the oversized
        // pieces.
        if (pool.chunks.size() >= kPoolChunks) break;
        pool.chunks.push_back(std::move(chunk));
    }
}

void* CCommandArena::AllocateChunk(size_t size) {
    // Chunks are aligned for any type the arena holds.
    if (size > kChunkBytes) {  // a piece of its own, never pooled
        // current_ and used_ stay as they are, so later small requests go on filling the present
        // chunk.
        oversized_.push_back(std::make_unique_for_overwrite<std::byte[]>(size));
        return oversized_.back().get();
    }
    std::unique_ptr<std::byte[]> chunk;
    {
        CommandArenaPool& pool = GetCommandArenaPool();
        const std::lock_guard lock(pool.mutex);
        if (!pool.chunks.empty()) {
            chunk = std::move(pool.chunks.back());
            pool.chunks.pop_back();
        }
    }
    // Allocated outside the pool's lock. Neither a new nor a pooled chunk is zeroed, so users must
    // construct what they place in it.
    if (!chunk) chunk = std::make_unique_for_overwrite<std::byte[]>(kChunkBytes);
    current_ = chunk.get();
    chunks_.push_back(std::move(chunk));
    // The piece lies at offset 0 and the next one follows it; the unused rest of the chunk before
    // is given up.
    used_ = size;
    return current_;
}

void CArgStore::Free() {
    // Must come before the blocks go, since both the types and these list nodes lie in store
    // memory. The newest type is destroyed first. In an arena last_ is null and this loop is all
    // that runs.
    for (ToDestroy* d = toDestroy_; d != nullptr; d = d->next) d->destroy(d->type);
    while (last_) {
        // The link to the older block lies inside the block being freed, so it is moved out first.
        // The byte array does not destroy it by itself, hence the explicit destroy_at.
        Block previous = std::move(PreviousOf(last_.get()));
        std::destroy_at(&PreviousOf(last_.get()));
        last_ = std::move(previous);
    }
}

void CArgStore::DestroyWithStore(CArgType* type, void (*destroy)(CArgType*)) {
    toDestroy_ = ::new (Allocate(sizeof(ToDestroy), alignof(ToDestroy))) ToDestroy{toDestroy_, type, destroy};
}

void* CArgStore::AllocateBlock(size_t size) {
    // Room for the link comes on top of the request: with a 16-byte link, a request of 400 bytes
    // makes a block of 416, and one of 40 makes the minimum of 384.
    size_ = std::max(kLinkBytes + size, kBlockBytes);
    // A prototype's: its forms' types each in one block (see CCmdLayout).
    if (const CCmdRecording* recording = CCmdRecording::Current()) size_ = std::max(size_, recording->storeBlockBytes);
    Block block = std::make_unique_for_overwrite<std::byte[]>(size_);
    ::new (block.get()) Block(std::move(last_));
    // The old last_ has already moved into the new block's head; overwriting it earlier would free
    // the older blocks while they are in use.
    last_ = std::move(block);
    used_ = kLinkBytes + size;
    return last_.get() + kLinkBytes;
}

const std::u16string& InternKeyword(std::u16string_view spelling) {
    static std::mutex mutex;
    static std::unordered_set<std::u16string> keywords;
    const std::lock_guard lock(mutex);
    // A set's elements keep their address when it grows, so the reference stays valid; a known
    // spelling returns the existing element.
    return *keywords.emplace(spelling).first;
}

// literal_ gets one flag per argument, zero where the statement has fewer flags. The view refers
// to these vectors and to the statement's own strings, so both must outlive its use.
CStatementViews::CStatementViews(const ScriptStatement& statement)
    : arguments_(statement.arguments.begin(), statement.arguments.end()), literal_(statement.arguments.size()) {
    for (size_t i = 0; i < literal_.size() && i < statement.literal.size(); ++i) literal_[i] = statement.literal[i];
    view_ = {statement.name, arguments_, literal_};
}

// Count 3 sets bit 3. Counts from 64 up have no bit and are ignored, as a shift that wide is
// undefined.
void CArgForm::AcceptCounts(std::initializer_list<uint32_t> counts) {
    for (uint32_t n : counts)
        if (n < 64) extraCounts_ |= uint64_t{1} << n;
}

bool CArgForm::Check(const StatementView& statement) const {
    const auto& args = statement.arguments;
    // Also keeps the loop in range: an accepted count is at most the number of types.
    if (!AcceptsCount(args.size())) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (!types_[i]->Check(args[i])) return false;
    return true;
}

void CArgForm::Parse(const StatementView& statement) {
    const auto& args = statement.arguments;
    const size_t n = std::min(args.size(), types_.Size());
    for (size_t i = 0; i < n; ++i) types_[i]->Parse(args[i]);
}

CCmd::CCmd() : store_(nullptr) {}

namespace {

// Runs in the copy constructor's first initializer, so a copy without a matching plan aborts
// before it has taken over anything.
const CCmdBuildPlan& PlanFor(const CCmd& prototype) {
    const CCmdBuildPlan* plan = CCmdBuildPlan::Current();
    if (plan == nullptr || plan->prototype != &prototype) {
        // Its argument pointers would share another command's types.
        std::fputs("silta: a command is copied only by the script compiler\n", stderr);
        std::abort();
    }
    return *plan;
}

}  // namespace

// Takes its state from the plan instead of the prototype and parses nothing. The plan must stay
// current until the derived class's members are copied too, because each CArgPtr looks it up to
// find the command's own type.
CCmd::CCmd(const CCmd& prototype) : store_(PlanFor(prototype).arena) {
    const CCmdBuildPlan& plan = *CCmdBuildPlan::Current();
    forms_.Alias(prototype.forms_);
    ownLayout_ = plan.layout;
    ownBlock_ = plan.block;
    keyword_ = plan.keyword;
    KeepArguments(*plan.kept);
    form_ = plan.form;
}

// Forms own nothing but store memory; the store destroys the types that need it.
CCmd::~CCmd() = default;

// Turns recorded addresses into offsets, one layout per form. An empty result means that the
// recording and the forms disagree, or that the types cannot be copied at fixed distances.
std::vector<CCmdLayout> CCmd::Layouts(const CCmd& prototype, const CCmdRecording& recording) {
    const size_t formCount = prototype.forms_.Size();
    std::vector<CCmdLayout> layouts(formCount);
    size_t recorded = 0;
    for (size_t f = 0; f < formCount; ++f) {
        const CArgForm* form = prototype.forms_[f];
        CCmdLayout& layout = layouts[f];
        // The span of the form's types in the prototype's store.
        uintptr_t first = UINTPTR_MAX;
        uintptr_t end = 0;
        std::vector<const CCmdRecording::Added*> mine;
        for (const CCmdRecording::Added& added : recording.added) {
            if (added.form != form) continue;
            const auto at = reinterpret_cast<uintptr_t>(added.type);
            first = std::min(first, at);
            end = std::max(end, at + added.size);
            mine.push_back(&added);
        }
        // Every type the prototype's forms hold was recorded, in position order.
        if (mine.size() != form->Size()) return {};
        for (size_t i = 0; i < mine.size(); ++i)
            if (mine[i]->type != &form->At(i)) return {};
        recorded += mine.size();
        if (mine.empty()) continue;
        layout.first = first;
        // For types at 1000 (40 bytes) and 1048 (24 bytes), first is 1000 and end is 1072: the
        // span is 72 and the offsets are 0 and 48.
        layout.span = end - first;
        if (layout.span > 64 * 1024) return {};  // the store split the form's types apart
        // Copied: every recorded type in the span, the form's own and any other form's
        // lying between them, each at its offset from the first.
        for (const CCmdRecording::Added& added : recording.added) {
            const auto at = reinterpret_cast<uintptr_t>(added.type);
            if (at + added.size <= first || at >= end) continue;
            if (at < first || at + added.size > end) return {};  // overlapping the span's edge
            uint32_t position = CCmdLayout::kOtherForm;
            for (size_t i = 0; i < mine.size(); ++i)
                if (mine[i] == &added) position = uint32_t(i);
            // Notes the index the copy is about to get, so this has to precede the push_back.
            if (added.destroy != nullptr) layout.destroyed.push_back(uint32_t(layout.copies.size()));
            // The copies are at their types' distances only where each type's address is its
            // object's (the compiler finds a copy by its offset).
            if (static_cast<const void*>(added.type) != added.object) return {};
            layout.copies.push_back({at - first, added.type, position, added.copy, added.copyParse, added.destroy});
        }
        layout.offsets.resize(mine.size());
        for (const CCmdLayout::Copy& c : layout.copies)
            if (c.position != CCmdLayout::kOtherForm) layout.offsets[c.position] = uint32_t(c.offset);
    }
    // Catches a recorded type that belongs to none of the prototype's forms.
    if (recorded != recording.added.size()) return {};
    return layouts;
}

// The order of AddForm calls decides ties: a statement that fits forms 0 and 1 gets 0.
uint32_t CCmd::FirstFittingForm(const StatementView& statement) const {
    for (uint32_t n = 0; n < forms_.Size(); ++n)
        if (forms_[n]->Check(statement)) return n;
    return kNoForm;
}

void CCmd::Parse(const ScriptStatement& statement) { Parse(CStatementViews(statement).View()); }

void CCmd::Parse(const StatementView& statement) {
    // One form: Check has accepted it already, no need to ask every type again.
    const uint32_t n = forms_.Size() == 1 && forms_[0]->AcceptsCount(statement.Size()) ? 0 : FirstFittingForm(statement);
    // A compiled command has memory for its own form's types only, so a statement fitting another
    // form is ignored and the present values stay.
    if (n == kNoForm || (ownLayout_ != nullptr && n != form_)) return;
    ParseForm(statement, n);
}

void CCmd::ParseForm(const StatementView& statement, uint32_t n) {
    const StatementView kept = CopyArguments(statement, store_);
    KeepArguments(kept);
    ParseInto(kept, n);
}

// Makes a single allocation with views, then texts, then flags; falling alignment leaves no gaps.
// Two arguments of 3 and 5 characters, with 16-byte views, take 32 + 16 + 2 = 50 bytes. The name
// is not copied and still refers to the caller's text.
template <class Memory>
StatementView CCmd::CopyArguments(const StatementView& statement, Memory& store) {
    const size_t count = statement.Size();
    size_t chars = 0;
    for (std::u16string_view a : statement.arguments) chars += a.size();
    auto* views = static_cast<std::u16string_view*>(
        store.Allocate(count * sizeof(std::u16string_view) + chars * sizeof(char16_t) + count, alignof(std::u16string_view)));
    auto* text = reinterpret_cast<char16_t*>(views + count);
    auto* literal = reinterpret_cast<uint8_t*>(text + chars);
    for (size_t i = 0; i < count; ++i) {
        const std::u16string_view a = statement.arguments[i];
        // An empty view may have a null pointer, which memcpy must not get even for zero bytes.
        if (!a.empty()) std::memcpy(text, a.data(), a.size() * sizeof(char16_t));
        ::new (views + i) std::u16string_view(text, a.size());
        text += a.size();
        literal[i] = statement.IsLiteral(i) ? 1 : 0;
    }
    return {statement.name, std::span(views, count), std::span(literal, count)};
}

// The template's body is visible only in this source file, so both kinds of memory are
// instantiated here.
template StatementView CCmd::CopyArguments(const StatementView&, CArgStore&);
template StatementView CCmd::CopyArguments(const StatementView&, CCommandArena&);

// Keeps pointers only: the arrays behind `kept` must live as long as the command.
void CCmd::KeepArguments(const StatementView& kept) {
    sourceArguments_ = kept.arguments.data();
    sourceLiteral_ = kept.literal.data();
    sourceCount_ = uint32_t(kept.Size());
}

void CCmd::ParseInto(const StatementView& kept, uint32_t n) {
    if (ownLayout_ != nullptr) {
        // A compiled command's form is the prototype's: its values go to the own types.
        const size_t count = std::min<size_t>(kept.Size(), ownLayout_->offsets.size());
        for (size_t i = 0; i < count; ++i) OwnType(i)->Parse(kept.arguments[i]);
    } else {
        // Only for a command with forms of its own; in a compiled one this would write into the
        // types shared through the prototype.
        forms_[n]->Parse(kept);
    }
    // Set before OnParsed, so that an override can already ask GetForm.
    form_ = n;
    OnParsed(kept);
}

ScriptStatement CCmd::GetSourceStatement() const {
    ScriptStatement s;
    if (keyword_ != nullptr) s.name = *keyword_;
    // Before any parse both pointers are null and the count is 0, which gives empty lists.
    s.arguments.assign(sourceArguments_, sourceArguments_ + sourceCount_);
    s.literal.assign(sourceLiteral_, sourceLiteral_ + sourceCount_);
    return s;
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
    // A command without arguments also writes nothing, whether it was parsed so or not at all.
    if (keyword_ == nullptr || keyword_->empty() || sourceCount_ == 0) return;
    out += u"   ";
    out += *keyword_;
    out += u'(';
    for (size_t i = 0; i < sourceCount_; ++i) {
        if (i > 0) out += u", ";
        // Literals get their quotes back, other arguments go out as read: 1 and the literal abc
        // give (1, "abc").
        if (sourceLiteral_[i] != 0) {
            out += u'"';
            out += EscapeScriptName(sourceArguments_[i]);
            out += u'"';
        } else {
            out += sourceArguments_[i];
        }
    }
    out += u");\r\n";
}

std::u16string CCmd::GetTitle() const { return {}; }
std::u16string CCmd::GetDeviceText(const CSiltaNetwork*) const { return u"None"; }
std::u16string CCmd::GetChannelText(const CSiltaNetwork*) const { return u"None"; }
std::u16string CCmd::GetValueText(const CSiltaNetwork*) const { return {}; }

// The form keeps the address of store_ and takes the memory for its types from there as they are
// added.
CArgForm& CCmd::AddForm() {
    static_assert(std::is_trivially_destructible_v<CArgForm>, "the store frees forms without destroying them");
    CArgForm* form = ::new (store_.Allocate(sizeof(CArgForm), alignof(CArgForm))) CArgForm(store_);
    forms_.Push(store_, form);
    return *form;
}

void CCmdArgs::ResetTokenCount() {
    // Until a statement is parsed, optional arguments count as given; a command without forms
    // starts at 0.
    tokenCount_ = GetFormCount() > 0 ? static_cast<uint32_t>(Form(0).Size()) : 0;
}

void CCmdArgs::OnParsed(const StatementView& statement) {
    // Replaces the full length by the real count, so 3 arguments for a form of 4 tell Execute to
    // leave the last one alone.
    tokenCount_ = static_cast<uint32_t>(statement.Size());
}

}  // namespace silta
