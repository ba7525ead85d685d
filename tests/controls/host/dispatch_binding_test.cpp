// The controls' dispatch and event tags against the interface tables, and the binding's
// refusal of a control that differs from its table in any way that a call depends on.

#include "controls/common/module_registration.h"
#include "controls/host/dispatch_binding.h"
#include "host_fixture.h"

namespace silta::controls::test {
namespace {

using DispatchBindingTest = RegisteredControlsTest;

// Checks the interface tables by themselves and then against the real controls. Methods and events
// are numbered from 1 without gaps, so id minus 1 is the index into both the table and the
// binding. BindDispatch works from a control's meta-object and a table, and its result holds a
// binding on success or problem texts on failure. The refusal test alters a copy of the table,
// since the compiled control cannot be changed.
TEST(DispatchTables, IdsArePositionsAndCountsMatchTheInterfaces) {
    struct Case {
        const DispatchInterfaceTable* table;
        size_t methods;
        size_t events;
    };
    // The counts are written out here because the position loops alone would still pass if the
    // last entry of a table were dropped.
    for (const Case& c : {Case{&PatchPanelInterface(), 22, 1}, Case{&GainPanelInterface(), 24, 3}}) {
        SCOPED_TRACE(c.table->dispatchName);
        ASSERT_EQ(c.table->methods.size(), c.methods);
        ASSERT_EQ(c.table->events.size(), c.events);
        for (size_t i = 0; i < c.table->methods.size(); ++i)
            EXPECT_EQ(c.table->methods[i].id, static_cast<int>(i + 1));
        for (size_t i = 0; i < c.table->events.size(); ++i)
            EXPECT_EQ(c.table->events[i].id, static_cast<int>(i + 1));
        EXPECT_EQ(InterfaceOfClass(QString::fromLatin1(c.table->classId)), c.table);
    }
    EXPECT_EQ(GainPanelInterface().MethodId("bSetPADLimits"), 23);
    EXPECT_EQ(GainPanelInterface().Method(23)->result, DispatchType::Bool);
    EXPECT_EQ(PatchPanelInterface().MethodId("bSetTargetDisabled"), 21);
    EXPECT_EQ(PatchPanelInterface().EventId("vConnectionSelected"), 1);
    // Ids start at 1, so 0 is free to mean that no method has this name.
    EXPECT_EQ(PatchPanelInterface().MethodId("nothing"), 0);
}

TEST_F(DispatchBindingTest, EveryDispatchAndEventIdMatchesItsTable) {
    for (DispatchDriver* driver : {patch_.get(), gain_.get()}) {
        SCOPED_TRACE(driver->Interface().dispatchName);
        const BindResult result = BindDispatch(*driver->Control()->metaObject(), driver->Interface());
        EXPECT_TRUE(result.problems.isEmpty()) << result.problems.join(u'\n').toStdString();
        ASSERT_TRUE(result.binding);
        const DispatchBinding& binding = *result.binding;
        for (const DispatchMethodEntry& m : driver->Interface().methods) {
            const QMetaMethod& method = binding.methods[static_cast<size_t>(m.id - 1)];
            EXPECT_EQ(method.name(), m.name);
            // The control carries its ids as class info, with the id in the key and the method
            // name as the value. On the patch panel, for example, "DISPID 21" must hold
            // bSetTargetDisabled.
            EXPECT_EQ(driver->Control()->metaObject()->classInfo(
                          driver->Control()->metaObject()->indexOfClassInfo(
                              ("DISPID " + std::to_string(m.id)).c_str())).value(),
                      std::string_view(m.name));
        }
        for (const DispatchEventEntry& e : driver->Interface().events) {
            const QMetaMethod& signal = binding.events[static_cast<size_t>(e.id - 1)];
            EXPECT_EQ(signal.name(), e.name);
            EXPECT_EQ(signal.methodType(), QMetaMethod::Signal);
        }
        // Parameter names are compared by a separate function that takes a finished binding, which
        // is why the binding is asserted first.
        EXPECT_TRUE(ParameterNameMismatches(binding).isEmpty())
            << ParameterNameMismatches(binding).join(u'\n').toStdString();
    }
}

// Each change of the table stands for a control that differs from it the other way.
TEST_F(DispatchBindingTest, RefusesAControlThatDiffersFromItsTable) {
    struct Case {
        const char* name;
        std::function<void(DispatchInterfaceTable&)> change;
        const char* mentions;
    };
    // Each change spoils one entry, and the problem text must point at it: by name where the
    // signature differs, by id where the name or the entry itself does. Index 8 is id 9, hence
    // "DISPID 9". The check has to run both ways: dropping the last of 22 methods leaves the
    // control's tag 22 without an entry, and adding a 23rd leaves an entry without a tag.
    const std::vector<Case> cases{
        {"result type", [](auto& s) { s.methods[2].result = DispatchType::Long; }, "bSetTarget"},
        {"parameter type",
         [](auto& s) { s.methods[3].params[2].type = DispatchType::Long; }, "bSetColumnLabel"},
        {"parameter count", [](auto& s) { s.methods[5].params.push_back({DispatchType::Long, "x"}); },
         "lGetWidth"},
        {"method name", [](auto& s) { s.methods[8].name = "bSetSizes"; }, "DISPID 9"},
        {"untagged id in the control",
         [](auto& s) { s.methods.pop_back(); }, "DISPID 22"},
        {"id the control lacks",
         [](auto& s) { s.methods.push_back({23, "vSetHorizontal", DispatchType::Void, {}}); },
         "DISPID 23"},
        {"event parameter type",
         [](auto& s) { s.events[0].params[1].type = DispatchType::Short; }, "vConnectionSelected"},
        {"event name", [](auto& s) { s.events[0].name = "vConnectionChanged"; }, "EVENTID 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because PatchPanelInterface() returns a reference to a shared table and a change
        // made there would spill into the later cases.
        DispatchInterfaceTable table = PatchPanelInterface();
        c.change(table);
        const BindResult result = BindDispatch(*patch_->Control()->metaObject(), table);
        EXPECT_FALSE(result.binding);
        EXPECT_TRUE(result.problems.join(u'\n').contains(QLatin1String(c.mentions)))
            << result.problems.join(u'\n').toStdString();
    }
    // The gain panel is not a patch panel.
    EXPECT_FALSE(BindDispatch(*gain_->Control()->metaObject(), PatchPanelInterface()).binding);
    // The control still belongs to gain_, which deletes it at teardown, so a refused Bind must not
    // take it over.
    EXPECT_EQ(DispatchDriver::Bind(gain_->Control(), PatchPanelInterface()), nullptr);
}

}  // namespace
}  // namespace silta::controls::test
