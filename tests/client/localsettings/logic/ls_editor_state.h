#pragma once
// What an editor shows the person, control by control, and where two editors differ: after a
// Write an editor is to be what a fresh opening on the device's record is.

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/localsettings/logic/editor_model.h"
#include "tests/support/text.h"

namespace silta::test {

// Everything a control shows the person, in one line (a hidden one shows nothing).
// `asRead`: a list shown without a selection.
inline std::string LsControlState(const CSiltaLocalSettingsEditorModel& m, const CLsControl& c, bool asRead = false) {
    std::string s = std::string(c.enabled ? "enabled" : "disabled") + (c.visible ? " shown" : " hidden");
    if (!c.visible) return s;
    if (c.marked) s += " marked";
    if (!c.tip.empty()) s += " tip \"" + Narrow(c.tip) + "\"";
    if (const CLsList* list = m.List(c.id)) {
        s += " selected " +
             (list->HasSelection() && !asRead ? std::to_string(list->SelectedData()) : std::string("none"));
        if (list->editable) s += " text \"" + Narrow(list->editText) + "\"";
        s += " items [";
        for (const CLsItem& item : list->items)
            s += Narrow(item.text) + "=" + std::to_string(item.data) + (item.marked ? "*" : "") + ",";
        s += "]";
    } else if (const CLsCheck* box = m.Check(c.id)) {
        s += box->checked ? " checked" : " clear";
    } else if (const CLsByteEdit* edit = m.ByteEdit(c.id)) {
        s += std::string(edit->readOnly ? " read-only" : "") + " \"" + Narrow(edit->text) + "\"";
    } else if (const CLsText* text = m.Text(c.id)) {
        s += " \"" + Narrow(text->text) + "\"";
    }
    return s;
}

// The lines in which two editors differ: each control by id, then the flags of the editor.
// After a Write the editor repairs nothing: where a fresh open replaces a value the device
// holds (its repair line names it), the list shows that value as read, without a selection,
// and the editor counts as unchanged; all else is as the fresh open shows it.
inline std::vector<std::string> LsEditorDifferences(const CSiltaLocalSettingsEditorModel& after,
                                                    const CSiltaLocalSettingsEditorModel& fresh) {
    const bool repaired = !fresh.repairText().empty();
    std::vector<std::string> lines;
    std::set<int> ids;
    for (const CLsControl* c : after.Controls()) ids.insert(c->id);
    for (const CLsControl* c : fresh.Controls()) ids.insert(c->id);
    for (int id : ids) {
        const CLsControl* a = after.Find(id);
        const CLsControl* f = fresh.Find(id);
        const std::string as = a ? LsControlState(after, *a) : "absent";
        const std::string fs = f ? LsControlState(fresh, *f) : "absent";
        if (as == fs || (repaired && a && f && as == LsControlState(fresh, *f, true))) continue;
        lines.push_back("control " + std::to_string(id) + ": after the Write " + as + "; fresh " + fs);
    }
    if (after.changed() != (fresh.changed() && !repaired))
        lines.push_back(std::string("changed: after the Write ") + (after.changed() ? "yes" : "no") + "; fresh " +
                        (fresh.changed() ? "yes" : "no"));
    if (after.title() != fresh.title()) lines.push_back("title differs");
    return lines;
}

}  // namespace silta::test
