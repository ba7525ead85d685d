/*
 * Writes, removes and looks up a control module's entries under the classes root of a
 * SettingsStore. Registration runs in two groups, type library and classes, each with its own
 * KeyWriter that can delete what its group wrote; a failure among the classes therefore leaves the
 * type library entries in place. Lookups go from ProgID to class ID and from class ID to module
 * file, and bring IDs into canonical form so that they meet the keys registration wrote.
 */
#include "controls/common/module_registration.h"

#include <string_view>
#include <system_error>
#include <vector>

namespace silta::controls {

namespace {

constexpr std::string_view kClassesRoot = "Software\\Classes\\";
// The registry's unnamed default value of a key.
constexpr std::string_view kDefault = "";

// The prefix brings its own trailing backslash: "CLSID\\" puts the part one level down, while an
// empty prefix puts a ProgID directly under the classes root.
std::string Key(std::string_view prefix, const QString& part) {
    return std::string(kClassesRoot) + std::string(prefix) + part.toStdString();
}

std::u16string Text(const QString& text) { return text.toStdU16String(); }

std::u16string PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string()).toStdU16String();
}

// Writes a run of keys and remembers which ones, so a failed run can be taken back.
class KeyWriter {
public:
    explicit KeyWriter(SettingsStore& store) : store_(store) {}

    void Put(const std::string& key, std::string_view name, const std::u16string& value) {
        if (!ok_) return;
        // Recorded before the write, so TakeBack also covers a key whose write failed partway.
        // After the first failure later calls do nothing, which lets callers write a whole run and
        // check ok() once at the end.
        written_.push_back(key);
        ok_ = store_.WriteString(key, name, value);
    }
    bool ok() const { return ok_; }
    // Best effort: the store already failed once.
    void TakeBack() {
        // Newest first, so subkeys go before the parent keys that were written ahead of them. A
        // key that got two values is listed twice, and the second deletion's result is ignored
        // like the others.
        for (auto it = written_.rbegin(); it != written_.rend(); ++it)
            static_cast<void>(store_.DeleteKey(*it));
    }

private:
    SettingsStore& store_;
    std::vector<std::string> written_;
    bool ok_ = true;
};

// Removes a key folder that no longer holds anything (the type library's versions).
[[nodiscard]] bool DeleteKeyIfEmpty(SettingsStore& store, const std::string& key) {
    const auto file = store.KeyFile(key);
    if (!file) return false;
    std::error_code ec;
    // Subkeys are looked for in a folder beside the key's file, named like it without the
    // extension. If that folder still has content, another version is registered; keeping the key
    // then counts as success.
    const auto folder = std::filesystem::path(*file).replace_extension();
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_empty(folder, ec)) return true;
    return store.DeleteKey(key);
}

bool RegisterTypeLib(SettingsStore& store, const ControlIdentity& id,
                     const std::filesystem::path& moduleFile) {
    const TypeLibIdentity& lib = id.typeLib;
    const std::string libKey = TypeLibKey(lib.id, lib.version);
    KeyWriter w(store);
    w.Put(libKey, kDefault, Text(lib.help));
    // The language level is written in hexadecimal without a prefix: an lcid of 1033 becomes the
    // subkey "409".
    w.Put(libKey + "\\" + QString::number(lib.lcid, 16).toStdString() + "\\linux", kDefault,
          PathText(moduleFile));
    w.Put(libKey + "\\FLAGS", kDefault, u"0");
    w.Put(libKey + "\\HELPDIR", kDefault, PathText(moduleFile.parent_path()));
    // Each interface points back to its library by ID and version, so these values must match the
    // parts of libKey.
    for (const InterfaceIdentity* itf : {&id.dispatch, &id.events}) {
        const std::string key = InterfaceKey(itf->id);
        w.Put(key, kDefault, Text(itf->name));
        w.Put(key + "\\TypeLib", kDefault, Text(lib.id));
        w.Put(key + "\\TypeLib", "Version", Text(lib.version));
    }
    if (!w.ok()) w.TakeBack();
    return w.ok();
}

bool RegisterClasses(SettingsStore& store, const ControlIdentity& id,
                     const std::filesystem::path& moduleFile) {
    const std::string classKey = ClassKey(id.classId);
    const std::string pageKey = ClassKey(id.propertyPage.classId);
    // A separate writer from the type library's: taking back a failed class run touches only the
    // keys put here.
    KeyWriter w(store);
    w.Put(ProgIdKey(id.progId), kDefault, Text(id.typeName));
    w.Put(ProgIdKey(id.progId) + "\\CLSID", kDefault, Text(id.classId));
    w.Put(classKey, kDefault, Text(id.typeName));
    w.Put(classKey + "\\ProgID", kDefault, Text(id.progId));
    w.Put(classKey + "\\Control", kDefault, u"");
    // The value is the module path, a comma and space, then the bitmap number in decimal, for
    // example "<path>, 101".
    w.Put(classKey + "\\ToolboxBitmap32", kDefault,
          PathText(moduleFile) + u", " + Text(QString::number(id.toolboxBitmap)));
    w.Put(classKey + "\\MiscStatus", kDefault, u"0");
    w.Put(classKey + "\\MiscStatus\\1", kDefault, Text(QString::number(id.miscStatus)));
    w.Put(classKey + "\\TypeLib", kDefault, Text(id.typeLib.id));
    w.Put(classKey + "\\Version", kDefault, Text(id.typeLib.version));
    w.Put(pageKey, kDefault, Text(id.propertyPage.typeName));
    w.Put(pageKey + "\\InprocServer32", kDefault, PathText(moduleFile));
    // Last: from here on the control can be created.
    w.Put(ServerKey(id.classId), "ThreadingModel", Text(id.threadingModel));
    // RegisteredServer reads this default value, so on a first registration the class has no
    // server until this write succeeds, even though its ThreadingModel is already there.
    w.Put(ServerKey(id.classId), kDefault, PathText(moduleFile));
    if (!w.ok()) w.TakeBack();
    return w.ok();
}

bool UnregisterTypeLib(SettingsStore& store, const ControlIdentity& id) {
    // The version goes first, because the library key above it may be removed only once no version
    // is left. In the lines below the call stands before "&& ok", so each deletion is tried even
    // after an earlier one failed.
    bool ok = store.DeleteKey(TypeLibKey(id.typeLib.id, id.typeLib.version));
    ok = DeleteKeyIfEmpty(store, std::string(kClassesRoot) + "TypeLib\\" +
                                     id.typeLib.id.toStdString()) && ok;
    for (const InterfaceIdentity* itf : {&id.dispatch, &id.events})
        ok = store.DeleteKey(InterfaceKey(itf->id)) && ok;
    return ok;
}

bool UnregisterClasses(SettingsStore& store, const ControlIdentity& id) {
    // The server entry first: a half-removed class can no longer be created.
    if (!store.DeleteKey(ServerKey(id.classId))) return false;
    // From here on a failure is only noted and the remaining keys are still tried; the early
    // return above is kept for the server entry alone.
    bool ok = store.DeleteKey(ClassKey(id.classId));
    ok = store.DeleteKey(ProgIdKey(id.progId)) && ok;
    ok = store.DeleteKey(ClassKey(id.propertyPage.classId)) && ok;
    return ok;
}

}  // namespace

std::string ClassKey(const QString& classId) { return Key("CLSID\\", classId); }
std::string ServerKey(const QString& classId) { return ClassKey(classId) + "\\InprocServer32"; }
std::string ProgIdKey(const QString& progId) { return Key("", progId); }
// The version is a level below the library ID, so several versions of one library can be
// registered side by side.
std::string TypeLibKey(const QString& typeLibId, const QString& version) {
    return Key("TypeLib\\", typeLibId) + "\\" + version.toStdString();
}
std::string InterfaceKey(const QString& interfaceId) { return Key("Interface\\", interfaceId); }

uint32_t RegisterControlModule(SettingsStore& store, const ControlIdentity& identity,
                               const std::filesystem::path& moduleFile) {
    if (!RegisterTypeLib(store, identity, moduleFile)) return kRegisterTypeLibFailed;
    if (!RegisterClasses(store, identity, moduleFile)) return kRegisterClassFailed;
    return kRegisterOk;
}

uint32_t UnregisterControlModule(SettingsStore& store, const ControlIdentity& identity) {
    // When the type library cannot be removed, the classes are not touched, so the server entry
    // stays and the control remains registered.
    if (!UnregisterTypeLib(store, identity)) return kRegisterTypeLibFailed;
    if (!UnregisterClasses(store, identity)) return kRegisterClassFailed;
    return kRegisterOk;
}

std::optional<std::filesystem::path> RegisteredServer(const SettingsStore& store,
                                                      QStringView classId) {
    const auto canonical = CanonicalGuid(classId);
    if (!canonical) return std::nullopt;
    const auto path = store.ReadString(ServerKey(*canonical), kDefault);
    // An empty path is treated like an absent entry, so callers never get an empty path back.
    if (!path || path->empty()) return std::nullopt;
    return std::filesystem::path(QString::fromStdU16String(*path).toStdString());
}

std::optional<QString> RegisteredClassOfProgId(const SettingsStore& store, QStringView progId) {
    if (!IsValidProgId(progId)) return std::nullopt;
    const auto classId = store.ReadString(ProgIdKey(progId.toString()) + "\\CLSID", kDefault);
    if (!classId) return std::nullopt;
    // The stored text is checked again rather than passed on, so a malformed class ID in the
    // settings gives none and a valid one comes back in the spelling ClassKey expects.
    return CanonicalGuid(QString::fromStdU16String(*classId));
}

}  // namespace silta::controls
