/*
 * Turns a plugin's JSON metadata into a ControlIdentity, or into nothing when a required field is
 * absent or malformed. ParseControlIdentity owns one ok flag and passes it by reference to a
 * FieldReader; the readers that Object returns share it, so parsing runs through to the end and
 * the flag is judged once. IDs and ProgIDs go through CanonicalGuid and IsValidProgId, which the
 * registration lookups use as well, so both sides build the same key spelling.
 */
#include "controls/common/control_identity.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QUuid>

namespace silta::controls {

namespace {

// Reads fields of one metadata object; any missing or bad field clears the shared flag.
class FieldReader {
public:
    // The flag is kept by reference, so it must outlive the reader and the readers derived from
    // it. Readers only clear it and never set it back to true.
    FieldReader(const QJsonObject& object, bool& ok) : object_(object), ok_(ok) {}

    // An empty string counts as missing, so metadata has to give real text even for help fields.
    QString Text(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isString() || value.toString().isEmpty()) ok_ = false;
        return value.toString();
    }
    // A missing field arrives here as an empty string, which CanonicalGuid refuses by its length.
    QString Guid(const char* key) {
        auto guid = CanonicalGuid(Text(key));
        if (!guid) ok_ = false;
        return guid.value_or(QString());
    }
    QString ProgId(const char* key) {
        QString text = Text(key);
        if (!IsValidProgId(text)) ok_ = false;
        return text;
    }
    int64_t Number(const char* key, int64_t max) {
        const QJsonValue value = object_.value(QLatin1String(key));
        // The -1 default makes a non-numeric value fail the range test too. The range is tested
        // before the cast to an integer, because converting a double that does not fit is
        // undefined. The last test refuses fractions: 2.5 casts to 2, and 2 differs from 2.5.
        const double number = value.toDouble(-1);
        if (!value.isDouble() || number < 0 || number > static_cast<double>(max) ||
            number != static_cast<double>(static_cast<int64_t>(number))) {
            ok_ = false;
            return 0;
        }
        return static_cast<int64_t>(number);
    }
    FieldReader Object(const char* key) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!value.isObject()) ok_ = false;
        // A value that is not an object yields a reader over an empty object, so the caller can go
        // on reading without a check of its own.
        return FieldReader(value.toObject(), ok_);
    }

private:
    // Held by value: Object builds readers from temporaries that are gone once it returns.
    QJsonObject object_;
    bool& ok_;
};

InterfaceIdentity ReadInterface(FieldReader reader) {
    InterfaceIdentity identity;
    identity.id = reader.Guid("iid");
    identity.name = reader.Text("name");
    identity.help = reader.Text("help");
    return identity;
}

}  // namespace

std::optional<QString> CanonicalGuid(QStringView text) {
    // Only the braced form: that is how the settings and the metadata spell it.
    if (text.size() != 38 || !text.startsWith(u'{') || !text.endsWith(u'}')) return std::nullopt;
    // fromString reports bad text as a null UUID, so the null test below is also the syntax check.
    // The length of 38 is 36 characters of digits and hyphens plus two braces.
    const QUuid uuid = QUuid::fromString(text);
    if (uuid.isNull()) return std::nullopt;
    return uuid.toString(QUuid::WithBraces).toUpper();
}

bool IsValidProgId(QStringView text) {
    // At least one dot: no ProgID can then be one of the classes root's own keys (CLSID).
    if (text.size() > 255 || !text.contains(u'.') || text.front() == u'.') return false;
    // Empty text never reaches front() above, since it has no dot. A backslash is refused here, so
    // a ProgID stays a single level of a settings key.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') ||
                           (u >= u'0' && u <= u'9') || u == u'.' || u == u'_';
        if (!plain) return false;
    }
    return true;
}

std::optional<ControlIdentity> ParseControlIdentity(const QJsonObject& pluginMetaData) {
    bool ok = true;
    ControlIdentity identity;
    FieldReader meta = FieldReader(pluginMetaData, ok).Object("MetaData");
    identity.moduleName = meta.Text("module");
    identity.classId = meta.Guid("classId");
    identity.progId = meta.ProgId("progId");
    identity.typeName = meta.Text("typeName");
    identity.className = meta.Text("className");
    identity.classHelp = meta.Text("classHelp");
    identity.threadingModel = meta.Text("threadingModel");
    // The maximum given to Number matches the target type, so the narrowing cast loses nothing.
    identity.miscStatus = static_cast<uint32_t>(meta.Number("miscStatus", 0xFFFFFFFF));
    identity.toolboxBitmap = static_cast<int>(meta.Number("toolboxBitmap", 0xFFFF));
    identity.persistVersion = static_cast<uint32_t>(meta.Number("persistVersion", 0xFFFFFFFF));

    FieldReader lib = meta.Object("typeLib");
    identity.typeLib.id = lib.Guid("id");
    identity.typeLib.name = lib.Text("name");
    identity.typeLib.version = lib.Text("version");
    identity.typeLib.lcid = static_cast<int>(lib.Number("lcid", 0xFFFF));
    identity.typeLib.help = lib.Text("help");
    identity.typeLib.helpFile = lib.Text("helpFile");

    identity.dispatch = ReadInterface(meta.Object("dispatch"));
    identity.events = ReadInterface(meta.Object("events"));

    FieldReader page = meta.Object("propertyPage");
    identity.propertyPage.classId = page.Guid("classId");
    identity.propertyPage.progId = page.ProgId("progId");
    identity.propertyPage.typeName = page.Text("typeName");
    identity.propertyPage.caption = page.Text("caption");
    // The version names a settings key, the module name a file.
    static const QRegularExpression version(QStringLiteral("^[0-9]{1,5}\\.[0-9]{1,5}$"));
    static const QRegularExpression module(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    // "1.0" passes the version pattern, while "1" and "1.0.3" do not. A slash in the module name
    // fails, so the name cannot point into another folder.
    if (!version.match(identity.typeLib.version).hasMatch() ||
        !module.match(identity.moduleName).hasMatch())
        ok = false;
    if (!ok) return std::nullopt;
    return identity;
}

}  // namespace silta::controls
