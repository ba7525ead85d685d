// The identities in each module's metadata, and the parser's refusal of metadata that
// could not name settings keys safely.

#include "controls/common/control_identity.h"
#include "host_fixture.h"

#include <QJsonDocument>
#include <QPluginLoader>

namespace silta::controls::test {
namespace {

// QPluginLoader reads the metadata from the file without loading the module, so none of its code
// runs here. The identity fields sit one level down, under the key MetaData. A file that cannot be
// read gives an empty object, which then shows up as a failed parse in the tests.
QJsonObject MetaDataOf(const std::string& module) {
    return QPluginLoader(QString::fromStdString(ModuleFile(module).string())).metaData();
}

TEST(ControlIdentity, ModulesCarryEveryIdentityAndString) {
    struct Case {
        const char* module;
        std::vector<std::pair<QString, QString>> fields;  // value, expected
    };
    // Both results are optional and have to be checked before the table below is built, because
    // its rows read the fields through them.
    const auto patch = ParseControlIdentity(MetaDataOf("SiltaPatchPanel"));
    const auto gain = ParseControlIdentity(MetaDataOf("SiltaGainPanel"));
    ASSERT_TRUE(patch);
    ASSERT_TRUE(gain);
    const std::vector<Case> cases{
        {"SiltaPatchPanel",
         {{patch->moduleName, "SiltaPatchPanel"},
          {patch->classId, "{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}"},
          {patch->progId, "SILTAPATCHPANEL.SiltaPatchPanelCtrl.1"},
          {patch->typeName, "Siltavox Patch Panel Control"},
          {patch->className, "SiltaPatchPanel"},
          {patch->classHelp, "SiltaPatchPanel Control"},
          {patch->threadingModel, "Apartment"},
          {patch->typeLib.id, "{4A7C2E90-3B15-4D6A-9E21-7F0C85D3B6A1}"},
          {patch->typeLib.name, "SILTAPATCHPANELLib"},
          {patch->typeLib.version, "1.0"},
          {patch->typeLib.help, "SiltaPatchPanel ActiveX Control module"},
          {patch->typeLib.helpFile, "SiltaPatchPanel.hlp"},
          {patch->dispatch.id, "{C2D58A17-6F43-4E9B-8A5C-D13B07E962F4}"},
          {patch->dispatch.name, "_DSiltaPatchPanel"},
          {patch->dispatch.help, "Dispatch interface for SiltaPatchPanel Control"},
          {patch->events.id, "{8F1A6C3B-27D9-4B80-96E4-5A0D2C7B19E3}"},
          {patch->events.name, "_DSiltaPatchPanelEvents"},
          {patch->events.help, "Event interface for SiltaPatchPanel Control"},
          {patch->propertyPage.classId, "{3E9A51C7-B86D-4F02-9A34-0C7D2B6E85F1}"},
          {patch->propertyPage.progId, "SILTAPATCHPANEL.SiltaPatchPanelPropPage.1"},
          {patch->propertyPage.typeName, "Siltavox Patch Panel Property Page"},
          {patch->propertyPage.caption, "General"}}},
        {"SiltaGainPanel",
         {{gain->moduleName, "SiltaGainPanel"},
          {gain->classId, "{2B6F83E1-9D04-4A7C-8C15-F7A39E6D0B28}"},
          {gain->progId, "SILTAGAINPANEL.SiltaGainPanelCtrl.1"},
          {gain->typeName, "Siltavox Gain Panel Control"},
          {gain->className, "SiltaGainPanel"},
          {gain->classHelp, "Siltavox Gain Panel Control"},
          {gain->threadingModel, "Apartment"},
          {gain->typeLib.id, "{D9E04B72-1C58-4F3A-A6B7-3E8F91C20D45}"},
          {gain->typeLib.name, "SILTAGAINPANELLib"},
          {gain->typeLib.version, "1.0"},
          {gain->typeLib.help, "SiltaGainPanel ActiveX Control module"},
          {gain->typeLib.helpFile, "SiltaGainPanel.hlp"},
          {gain->dispatch.id, "{7C3D15A9-E4B2-4D68-B9F0-16A8C53E27D4}"},
          {gain->dispatch.name, "_DSiltaGainPanel"},
          {gain->dispatch.help, "Dispatch interface for Siltavox Gain Panel Control"},
          {gain->events.id, "{A04E7F26-5B3C-4E19-8D72-C6F1B94A083E}"},
          {gain->events.name, "_DSiltaGainPanelEvents"},
          {gain->events.help, "Event interface for Siltavox Gain Panel Control"},
          {gain->propertyPage.classId, "{9B2C47E0-5D18-4A63-8F9E-E41D06A3C72B}"},
          {gain->propertyPage.progId, "SILTAGAINPANEL.SiltaGainPanelPropPage.1"},
          {gain->propertyPage.typeName, "Siltavox Gain Panel Property Page"},
          {gain->propertyPage.caption, "General"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        for (const auto& [value, expected] : c.fields) EXPECT_EQ(value, expected);
    }
    // These values are the same for both modules. They are numbers in the metadata, not text, so
    // they are compared apart from the string table. The pointers refer into the two optionals
    // above and are good only as long as those live.
    for (const ControlIdentity* id : {&*patch, &*gain}) {
        EXPECT_EQ(id->typeLib.lcid, 1033);
        EXPECT_EQ(id->miscStatus, 0x20191u);
        EXPECT_EQ(id->toolboxBitmap, 1);
        EXPECT_EQ(id->persistVersion, 0x00010000u);
    }
}

// The unchanged metadata has to parse first. Each case then makes one change to a fresh copy, so a
// refusal can only come from that change.
TEST(ControlIdentity, RefusesMetadataThatCannotNameSettingsSafely) {
    const QJsonObject good = MetaDataOf("SiltaPatchPanel");
    ASSERT_TRUE(ParseControlIdentity(good));
    struct Case {
        const char* name;
        std::function<void(QJsonObject&)> change;
    };
    // The IDs and the version end up in settings keys, so a separator or a pair of dots could lead
    // to a different key, and a ProgID of CLSID would be the name of the folder that holds the
    // classes. The text 131473 is the valid status 0x20191 written in decimal: the number is right
    // and only its type is wrong, so the parser must not convert text.
    const std::vector<Case> cases{
        {"no class ID", [](QJsonObject& m) { m.remove("classId"); }},
        {"class ID without braces",
         [](QJsonObject& m) { m["classId"] = "6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6"; }},
        {"class ID with a path", [](QJsonObject& m) { m["classId"] = "{..\\..\\x}"; }},
        {"ProgID naming the class folder", [](QJsonObject& m) { m["progId"] = "CLSID"; }},
        {"ProgID climbing", [](QJsonObject& m) { m["progId"] = "..\\Evil.1"; }},
        {"version climbing",
         [](QJsonObject& m) {
             // toObject() returns a copy, so the changed object has to be written back into m.
             // Without that step the metadata would stay valid and the case would test nothing.
             QJsonObject lib = m["typeLib"].toObject();
             lib["version"] = "..";
             m["typeLib"] = lib;
         }},
        {"negative status", [](QJsonObject& m) { m["miscStatus"] = -1; }},
        {"status as text", [](QJsonObject& m) { m["miscStatus"] = "131473"; }},
        {"module name with a slash", [](QJsonObject& m) { m["module"] = "../lib"; }},
        {"no event interface", [](QJsonObject& m) { m.remove("events"); }},
        {"empty page caption",
         [](QJsonObject& m) {
             QJsonObject page = m["propertyPage"].toObject();
             page["caption"] = "";
             m["propertyPage"] = page;
         }},
    };
    // The change is made to the inner MetaData object, which then replaces the one in a copy of
    // the whole. The original stays as it was for the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject meta = good["MetaData"].toObject();
        c.change(meta);
        QJsonObject plugin = good;
        plugin["MetaData"] = meta;
        EXPECT_FALSE(ParseControlIdentity(plugin));
    }
}

// Lower-case digits come back in upper case, so one class cannot end up under two differently
// spelled keys. Braces are required and are not added when they are absent.
TEST(ControlIdentity, GuidsHaveOneSpelling) {
    EXPECT_EQ(CanonicalGuid(u"{6e3b91d4-8a27-4c5f-b3d0-2c9e47a815f6}"),
              QStringLiteral("{6E3B91D4-8A27-4C5F-B3D0-2C9E47A815F6}"));
    // The refused inputs are empty text, braces with nothing inside, a GUID without braces, one
    // with a character after the closing brace, and the all-zero GUID, which is well formed but
    // names no class.
    for (const char16_t* bad : {u"", u"{}", u"6e3b91d4-8a27-4c5f-b3d0-2c9e47a815f6",
                                u"{6e3b91d4-8a27-4c5f-b3d0-2c9e47a815f6}x",
                                u"{00000000-0000-0000-0000-000000000000}"})
        EXPECT_FALSE(CanonicalGuid(bad)) << QString::fromUtf16(bad).toStdString();
}

}  // namespace
}  // namespace silta::controls::test
