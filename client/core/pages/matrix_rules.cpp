/*
 * Fills a patch panel whose rows are the outputs of one device's group and whose fields are the
 * source devices, with their inputs as columns. BuildMatrix must run first: it records in layout_
 * which slot, rows and fields the panel shows, and the refresh methods rely on that record to
 * address the panel. They first ask ShownDevice whether the record still fits the network and
 * otherwise send nothing. A click travels the other way, from field and column to a source written
 * into the device. The public methods that read the network take its lock, and the helpers they
 * call expect it to be held.
 */
#include "client/core/pages/matrix_rules.h"

#include <algorithm>
#include <climits>

#include "client/core/pages/outputs_page_rules.h"
#include "model/device/device.h"
#include "model/models/ub5.h"
#include "model/network/network.h"
#include "model/text/script_format.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {

namespace {

constexpr std::u16string_view kDash = u" \u2014 ";

// A header stripe's caption from a printf-style pattern.
std::u16string StripeText(std::u16string_view format, std::initializer_list<FormatArg> args) {
    std::u16string out;
    AppendFormat(out, format, args);
    return out;
}

// ": name" after a text, for a named device or channel.
void AppendName(std::u16string& text, std::u16string_view name) {
    if (name.empty()) return;
    text += u": ";
    text += name;
}

std::u16string_view PortStripeName(DeviceTypeCode type, int port) {
    static constexpr std::u16string_view kTp[] = {u"Device", u"AES A", u"AES B"};
    static constexpr std::u16string_view kFxCard[] = {u"Port 1", u"Port 2", u"Port 3", u"Port 4",
                                                      u"Port 5", u"Port 6", u"Port 7", u"Port 8"};
    static constexpr std::u16string_view kLettersThenNumbers[] = {u"Port A", u"Port B", u"Port C", u"Port D",
                                                                  u"Port 5", u"Port 6", u"Port 7", u"Port 8"};
    static constexpr std::u16string_view kLetters[] = {u"Port A", u"Port B", u"Port C", u"Port D",
                                                       u"Port E", u"Port F", u"Port G", u"Port H"};
    const auto pick = [port](const auto& names) -> std::u16string_view {
        // A port number outside the chosen table gives "Undefined" instead of an out-of-range
        // read.
        return port >= 0 && size_t(port) < std::size(names) ? names[size_t(port)] : u"Undefined";
    };
    if (IsTpType(type)) return pick(kTp);
    if (IsFxCardType(type)) return pick(kFxCard);
    if (IsKw57RFxType(type)) return pick(kLettersThenNumbers);
    return pick(kLetters);
}

// Lays the stripes of one field from its left edge; every stripe and splitter goes to
// the panel as it is decided.
class FieldStripes {
public:
    FieldStripes(ISiltaPatchPanelCalls& panel, int32_t field, int columns)
        : panel_(panel), field_(field), columns_(columns) {}

    // The smaller of `wanted` and the columns no stripe has yet, 0 when none are left.
    int Take(int wanted) const { return std::clamp(std::min(wanted, columns_ - given_), 0, columns_); }
    int Given() const { return given_; }
    bool ColumnsLeft() const { return given_ < columns_; }

    bool Stripe(int width, std::u16string_view text) {
        // A zero width sends nothing and returns false, which lets callers pass the result of Take
        // unchecked and skip the splitter that would follow.
        if (width <= 0) return false;
        panel_.bSetFieldStripe(field_, width, text);
        given_ += width;
        return true;
    }
    // The panel numbers columns from 1 again after a segment of `length`.
    void Splitter(int length) {
        if (length > 0) panel_.bSetFieldSplitter(field_, length);
    }

private:
    ISiltaPatchPanelCalls& panel_;
    int32_t field_;
    int columns_;
    int given_ = 0;
};

void MadiStripes(const CSiltaDevice& d, FieldStripes& s) {
    const int streams = d.GetMadiStreamCount();
    if (streams >= 2) {
        // Covers half of the streams: four streams give stripes for 0 and 1, captioned "MADI 1"
        // and "MADI 2".
        for (int k = 0; k < streams / 2; ++k) {
            const int w = s.Take(d.GetMadiInputCount(k));
            // Stripe has to run before ColumnsLeft, which then sees the columns it used. With 100
            // columns and two inputs of 64, the first stripe takes 64 and gets a splitter; the
            // second takes 36 and gets none, as nothing follows it.
            if (s.Stripe(w, StripeText(u"MADI %u", {Arg(k + 1)})) && s.ColumnsLeft()) s.Splitter(w);
        }
    }
    if (!IsFxType(d.typeCode)) return;
    const int w = s.Take(d.GetGroupInputCount(0));
    if (s.Stripe(w, u"MADI CAT 1") && s.ColumnsLeft()) s.Splitter(w);
    s.Stripe(s.Take(d.GetGroupInputCount(1)), u"MADI CAT 2");
}

void PortStripes(const CSiltaDevice& d, int columns, FieldStripes& s) {
    const int own = int(d.GetInputCount(0));
    // The port stripes end with the device's own inputs even if the field is wider; the columns
    // beyond them belong to the groups below.
    const int limit = std::min(columns, own);
    for (int p = 0; s.Given() < limit && p < d.GetPortCount(); ++p)
        s.Stripe(s.Take(d.GetPortInputCount(p)), PortStripeName(d.typeCode, p));
    if (!IsFxType(d.typeCode)) return;
    const int before = s.Given();
    // With 100 columns, 64 own inputs and a group of 64, the stripe gets min(64, 36) = 36. It is 0
    // when the field ends within the own inputs, and Stripe then sends nothing.
    const int cat1 = columns > own ? std::min(d.GetGroupInputCount(0), columns - own) : 0;
    s.Stripe(cat1, u"MADI CAT 1");
    if (s.ColumnsLeft()) s.Splitter(before);
    s.Stripe(s.Take(d.GetGroupInputCount(1)), u"MADI CAT 2");
}

// The first matching branch decides, and a type that matches none gets a field without stripes.
void AddFieldStripes(const CSiltaDevice& d, int columns, FieldStripes& s) {
    const DeviceTypeCode type = d.typeCode;
    if (HasMadiPorts(type)) {
        MadiStripes(d, s);
    } else if (HasLocalAudioPorts(type)) {
        PortStripes(d, columns, s);
    } else if (type <= 2) {
        constexpr int kRun = 16;
        for (int first = 0; first < columns; first += kRun) {
            // The last run may be short: 40 columns give 1 to 16, 17 to 32 and 33 to 40.
            const int w = std::min(kRun, columns - first);
            s.Stripe(w, StripeText(u"%u \u2014 %u", {Arg(first + 1), Arg(first + w)}));
        }
    } else if (type == 3 || type == 4) {
        // One stripe without text across the whole field.
        s.Stripe(columns, u"");
    } else if (type == kUb5Type) {
        const int run = GetCardChannelCount(d.consoleCard.kind);
        // Without the test of run, a card with no channels would loop forever: Take(0) uses up
        // nothing, so columns would always be left.
        for (int k = 0; run > 0 && s.ColumnsLeft(); ++k)
            s.Stripe(s.Take(run), k == 0 ? std::u16string(u"UB5") : StripeText(u"UF5 %u", {Arg(k)}));
    }
}

// Borrows the device from the network, so it is to be used only while the network lock is held.
struct SourceField {
    const CSiltaDevice* device;
    int columns;
};

// The devices that become fields, in slot order: present in the network, visible in the
// slot's matrix, with inputs the audio input map puts on the ring.
std::vector<SourceField> CollectSourceFields(const CSiltaNetwork& network, uint8_t slot) {
    std::vector<SourceField> fields;
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        const CSiltaDevice* d = network.GetDeviceAt(n);
        // The id is checked here because BuildMatrix later uses it as an index into the layout's
        // per-device arrays.
        if (d == nullptr || slot >= CSiltaNetwork::kSlotCount || d->id >= CSiltaNetwork::kSlotCount) continue;
        const uint32_t mapped = GetAudioInputMapEntry(network.globalSetup, d->id);
        // The smaller count wins: a device with 64 inputs of which 32 are mapped gets 32 columns,
        // and one with none mapped gets no field.
        const int columns = int(std::min(d->GetInputCount(kAllChannelsKind), mapped));
        if (columns > 0 && network.IsMatrixVisible(slot, d->id)) fields.push_back({d, columns});
    }
    return fields;
}

// Only Connection is shown as a crosspoint, with a field and column; the other kinds are shown as
// text in the row.
enum class TargetKind { None, MissingInput, Connection, NamedInput, OutsideNetwork };

struct RowTarget {
    TargetKind kind = TargetKind::None;
    int32_t field = -1;
    int32_t column = -1;
    std::u16string text;
};

// Decides how a row shows its source, from the least to the most that is known: no source, device
// missing, input missing, crosspoint on the panel, and last an input that exists but has no
// column. Each test relies on the ones before it, so their order must stay.
RowTarget ClassifyTarget(const CSiltaNetwork& network, const CSiltaMatrixLayout& layout,
                         const CSiltaChannelSource& source, MatrixTextOrigin origin) {
    if (IsNoSource(source)) return {TargetKind::None, -1, -1, u"None"};
    const int number = source.channel + 1;
    // The range test guards GetDevice and also the layout arrays indexed by source.device further
    // down.
    const CSiltaDevice* d = source.device < CSiltaNetwork::kSlotCount ? network.GetDevice(source.device) : nullptr;
    if (d == nullptr) {
        const std::u16string_view format = origin == MatrixTextOrigin::Build ? u"Input %d \u2014 %s:"
                                                                               : u"Input %u: \u2014 %s:";
        return {TargetKind::OutsideNetwork, -1, -1, StripeText(format, {Arg(number), Arg(GetDeviceIdName(source.device))})};
    }
    const auto found = FindChannelSource(network, source);
    if (!found) {
        std::u16string text = StripeText(u"Input %d \u2014 %s", {Arg(number), Arg(GetDeviceIdName(d->id))});
        AppendName(text, d->name);
        return {TargetKind::MissingInput, -1, -1, std::move(text)};
    }
    const int32_t field = layout.fieldOfDevice[source.device];
    // A field can be narrower than its device. With 32 columns, source channel 31 is a crosspoint,
    // while channel 40 is described as "Input 41" with its names.
    if (field >= 0 && source.channel < layout.columnsOfDevice[source.device])
        return {TargetKind::Connection, field, source.channel, {}};
    std::u16string text = StripeText(u"Input %d", {Arg(number)});
    AppendName(text, d->GetName(found->channel));
    text += kDash;
    text += GetDeviceIdName(d->id);
    AppendName(text, d->name);
    return {TargetKind::NamedInput, -1, -1, std::move(text)};
}

void SendTarget(int32_t row, const RowTarget& target, ISiltaPatchPanelCalls& panel) {
    if (target.kind == TargetKind::Connection) panel.bSetTarget(row, target.field, target.column);
    else panel.bSetTargetImplicit(row, target.text);
}

CSiltaChannelSource SourceOf(const CSiltaDevice& device, int channel) {
    CSiltaChannelSource source;  // none, as GetSource leaves it for a bad channel
    device.GetSource(channel, source);
    return source;
}

}  // namespace

std::u16string MatrixDeviceTipText(uint8_t id, std::u16string_view name) {
    std::u16string text(GetDeviceIdName(id));
    AppendName(text, name);
    return text;
}

// Unlike the tip text, which joins id and name with a colon, the label uses a dash. An unnamed
// device shows its id text alone in both.
std::u16string MatrixFieldLabel(uint8_t id, std::u16string_view name) {
    std::u16string text(GetDeviceIdName(id));
    if (!name.empty()) {
        text += kDash;
        text += name;
    }
    return text;
}

CSiltaChannelGroupView CSiltaMatrixRules::Rows(const CSiltaDevice& device) const {
    // The matrix routes every output of the group, not only a page's 64 rows.
    return CSiltaChannelGroupView(device, layout_.group, false, INT_MAX);
}

// Gives the device only while the panel's rows still describe it. The type check catches a slot
// that now holds another kind of device, whose channels the recorded rows would address wrongly.
// Callers hold the network lock.
const CSiltaDevice* CSiltaMatrixRules::ShownDevice(const CSiltaNetwork& network) const {
    const CSiltaDevice* d = network.GetDevice(layout_.slot);
    if (d == nullptr || layout_.hidden || IsAnalogSatelliteTypeClient(d->typeCode)) return nullptr;
    return d->typeCode == layout_.type ? d : nullptr;
}

// Takes no lock itself; BuildMatrix and the refresh methods call it with the lock held.
void CSiltaMatrixRules::SetRowTarget(const CSiltaNetwork& network, int32_t row, const CSiltaChannelSource& source,
                                     MatrixTextOrigin origin, ISiltaPatchPanelCalls& panel) const {
    SendTarget(row, ClassifyTarget(network, layout_, source, origin), panel);
}

MatrixBuildOutcome CSiltaMatrixRules::BuildMatrix(const CSiltaNetwork& network, uint8_t slot,
                                                  const ChannelGroup& group, ISiltaPatchPanelCalls& panel) {
    // This return and the one for a missing device come before the layout is reset, so the
    // previous build stays in force.
    if (slot == CSiltaNetwork::kNone) return MatrixBuildOutcome::NotBuilt;
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* device = network.GetDevice(slot);
    if (device == nullptr) return MatrixBuildOutcome::NotBuilt;
    // Starts from an empty layout, so fields recorded for the previous slot cannot be taken for
    // fields of this one.
    layout_ = CSiltaMatrixLayout{};
    layout_.slot = slot;
    layout_.group = group;
    // The panel keeps what it showed, but no longer for this slot: nothing is written
    // through it until the next build.
    if (IsAnalogSatelliteTypeClient(device->typeCode)) return MatrixBuildOutcome::NotBuilt;

    layout_.type = device->typeCode;
    const CSiltaChannelGroupView rows = Rows(*device);
    layout_.rows = rows.Count();
    if (layout_.rows == 0) {
        // Makes ShownDevice return null, so later refreshes leave the panel alone.
        layout_.hidden = true;
        return MatrixBuildOutcome::Hidden;
    }

    const std::vector<SourceField> fields = CollectSourceFields(network, slot);
    // The row and field indexes sent below all stay inside these dimensions.
    panel.bSetDimensions(layout_.rows, int32_t(fields.size()));
    panel.vSetTTText(MatrixDeviceTipText(device->id, device->name));
    for (size_t f = 0; f < fields.size(); ++f) {
        const CSiltaDevice& d = *fields[f].device;
        const int32_t field = int32_t(f);
        const int columns = fields[f].columns;
        panel.bSetFieldColumns(field, columns);
        panel.bSetFieldLabel(field, MatrixFieldLabel(d.id, d.name));
        FieldStripes stripes(panel, field, columns);
        AddFieldStripes(d, columns, stripes);
        panel.bSetFieldTTText(field, MatrixDeviceTipText(d.id, d.name));
        // OnConnectionSelected reads this id back to learn which device a clicked field stands
        // for.
        panel.bSetFieldData(field, d.id);
        for (int i = 0; i < columns; ++i) panel.bSetColumnLabel(field, i, d.GetName(d.InputToChannel(i)));
        // The fields must be recorded before the rows are sent below, because ClassifyTarget looks
        // here for a source's column; otherwise routed rows would appear as text instead of
        // crosspoints.
        layout_.fieldOfDevice[d.id] = field;
        layout_.columnsOfDevice[d.id] = columns;
        // Pushed once for each field in order, so the position in this list equals the field
        // number.
        layout_.deviceOfField.push_back(d.id);
    }
    for (int r = 0; r < layout_.rows; ++r) {
        const int channel = rows.RowToChannel(r);
        panel.bSetRowLabel(r, device->GetName(channel));
        SetRowTarget(network, r, SourceOf(*device, channel), MatrixTextOrigin::Build, panel);
    }
    return MatrixBuildOutcome::Built;
}

void CSiltaMatrixRules::UpdateRowTarget(const CSiltaNetwork& network, int channel,
                                        ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = ShownDevice(network);
    // Inputs have no row of their own; a changed input name goes through RefreshColumnLabels.
    if (d == nullptr || channel < 0 || d->IsInput(channel)) return;
    const int row = Rows(*d).IndexToRow(d->GetIndexInGroup(channel));
    // The group may have more outputs now than at the build, and the panel has rows only for the
    // recorded count.
    if (row < 0 || row >= layout_.rows) return;
    SetRowTarget(network, row, SourceOf(*d, channel), MatrixTextOrigin::Refresh, panel);
}

void CSiltaMatrixRules::RefreshColumnLabels(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* shown = ShownDevice(network);
    if (shown == nullptr) return;
    for (size_t f = 0; f < layout_.deviceOfField.size(); ++f) {
        const uint8_t id = layout_.deviceOfField[f];
        const CSiltaDevice* d = network.GetDevice(id);
        if (d == nullptr) continue;
        // Limited by both counts: the panel has only the columns of the build, and the device may
        // have fewer inputs by now.
        const int columns = std::min(layout_.columnsOfDevice[id], int(d->GetInputCount(kAllChannelsKind)));
        for (int i = 0; i < columns; ++i)
            panel.bSetColumnLabel(int32_t(f), i, d->GetName(d->InputToChannel(i)));
    }
    // Rows described by their input's name show that name too.
    const CSiltaChannelGroupView rows = Rows(*shown);
    for (int r = 0; r < layout_.rows; ++r) {
        const RowTarget target =
            ClassifyTarget(network, layout_, SourceOf(*shown, rows.RowToChannel(r)), MatrixTextOrigin::Refresh);
        // The other kinds do not contain an input's name, so resending them would change nothing
        // that this refresh is about.
        if (target.kind == TargetKind::NamedInput) SendTarget(r, target, panel);
    }
}

void CSiltaMatrixRules::RefreshRowLabels(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = ShownDevice(network);
    if (d == nullptr) return;
    const CSiltaChannelGroupView rows = Rows(*d);
    // Goes by the row count of the build, not a new count, so it stays within the panel's
    // dimensions.
    for (int r = 0; r < layout_.rows; ++r) panel.bSetRowLabel(r, d->GetName(rows.RowToChannel(r)));
}

void CSiltaMatrixRules::RefreshTargets(const CSiltaNetwork& network, ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = ShownDevice(network);
    if (d == nullptr) return;
    const CSiltaChannelGroupView rows = Rows(*d);
    for (int r = 0; r < layout_.rows; ++r) {
        const int channel = rows.RowToChannel(r);
        panel.bSetRowLabel(r, d->GetName(channel));
        // Sent together with the label, so one call brings both halves of a row up to date.
        SetRowTarget(network, r, SourceOf(*d, channel), MatrixTextOrigin::Refresh, panel);
    }
}

void CSiltaMatrixRules::UpdatePanelEnable(const CSiltaNetwork& network, const CSiltaPageRightsContext& rights,
                                          ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    const CSiltaDevice* d = ShownDevice(network);
    if (d == nullptr) return;
    panel.vSetEnabled(IsPageControlEnabled(PageControl::Matrix, d, layout_.slot, rights));
}

// Writes a connection made on the panel into the network, or puts the row back when the layout no
// longer fits. A default result means nothing was written; otherwise the result names the
// refreshes that follow from the change.
CSiltaRoutingWrite CSiltaMatrixRules::OnConnectionSelected(CSiltaNetwork& network, int32_t row, int32_t field,
                                                           int32_t column, bool online,
                                                           ISiltaPatchPanelCalls& panel) const {
    const CSiltaNetworkLock lock(network);
    CSiltaDevice* d = network.GetDevice(layout_.slot);
    const bool rowShown = row >= 0 && row < layout_.rows;
    // Found before the layout is checked, so that the undo below can still show the row's real
    // source.
    const int channel = d != nullptr && rowShown ? Rows(*d).RowToChannel(row) : -1;
    if (d == nullptr || ShownDevice(network) != d || channel < 0) {
        // The network changed under the panel: undo the panel's own drawing.
        if (!rowShown) return {};
        if (channel >= 0) SetRowTarget(network, row, SourceOf(*d, channel), MatrixTextOrigin::Refresh, panel);
        else panel.bSetTarget(row, -1, -1);
        return {};
    }
    const int32_t data = panel.lGetFieldData(field);
    // Keeps the low 8 and 16 bits: a column of -1 becomes 0xFFFF, and field data of -1 becomes
    // device 255.
    const CSiltaChannelSource source{uint8_t(data & 0xFF), uint16_t(column & 0xFFFF)};
    d->SetSource(channel, source);
    // The source is stored either way; the channel is flagged only when online.
    if (online) d->SetFlags(channel, kChannelFlagSource);
    // Nothing is redrawn here on success. The other views that show this routing, and this
    // matrix's own labels, are named for refresh instead.
    return {true,
            online,
            {PendingRefresh::kOutputsSources, PendingRefresh::kInputsOutputLabels},
            {PendingRefresh::kMatrixColumnLabels, PendingRefresh::kMatrixRowLabels}};
}

}  // namespace silta
