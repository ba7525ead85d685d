#pragma once
// Who a control module is: the identities and strings its plugin metadata carries (class
// ID, ProgID, type library, dispatch and event interfaces, property page). Registration
// writes them into the machine settings and the host checks a module against them.

#include <QJsonObject>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace silta::controls {

struct InterfaceIdentity {
    QString id;  // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case
    QString name;
    QString help;
};

struct TypeLibIdentity {
    QString id;
    QString name;
    QString version;  // "1.0"
    int lcid = 0;
    QString help;
    QString helpFile;
};

struct PropertyPageIdentity {
    QString classId;
    QString progId;
    QString typeName;
    QString caption;
};

struct ControlIdentity {
    QString moduleName;  // base name of the module file, without "lib" and ".so"
    QString classId;
    QString progId;
    QString typeName;   // the control's type name
    QString className;  // the control class of the type library
    QString classHelp;
    QString threadingModel;
    uint32_t miscStatus = 0;
    int toolboxBitmap = 0;
    uint32_t persistVersion = 0;
    TypeLibIdentity typeLib;
    InterfaceIdentity dispatch;
    InterfaceIdentity events;
    PropertyPageIdentity propertyPage;
};

// A class or interface ID in the one spelling the settings use (braces, upper case);
// none when `text` is not a GUID.
std::optional<QString> CanonicalGuid(QStringView text);

// True for a ProgID that can name a settings key: letters, digits, '.' and '_', with a
// dot but not at the start.
bool IsValidProgId(QStringView text);

// The identity in a plugin's metadata (the object QPluginLoader::metaData() returns);
// none when a field is missing or malformed.
std::optional<ControlIdentity> ParseControlIdentity(const QJsonObject& pluginMetaData);

}  // namespace silta::controls
