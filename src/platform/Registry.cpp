/*
 * Implements TRegistry on top of an INI file read through QSettings. Key paths become settings
 * groups, and each value is stored as typed text produced by RegistryValues. Resolve matches each
 * path part against the existing group names ignoring letter case, so later accesses reuse the
 * stored spelling. The open key is kept as a path in current_, and value names are matched the
 * same way through StoredValueName. Value reads and writes need an open key. Every write or delete
 * calls sync at once and reports failure from the settings status.
 */
#include "platform/Registry.h"

#include "core/CodePages.h"
#include "platform/QtBridge.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <cstring>

namespace {

std::string& FileOverride()
{
    // The path lives in a function-local static, so it is ready before any TRegistry is built;
    // when it is empty, the default location is used.
    static std::string file;
    return file;
}

QString Group(const std::string& path)
{
    QString group = ToQString(path);
    // QSettings separates groups with '/'. Resolved paths begin with a separator, which is why
    // callers drop the first character with mid(1).
    group.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return group;
}

// The parts of a key path, empty parts dropped.
std::vector<std::string> Parts(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    // The extra trailing separator flushes the last part. Both slash kinds split, so "\A//B\"
    // gives {"A", "B"}.
    for (char c : path + "\\") {
        if (c == '\\' || c == '/') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    return parts;
}

std::string Failed(const char* what, const std::string& name)
{
    return std::string(what) + " '" + name + "'";
}

} // namespace

void SetRegistryFile(const std::string& path)
{
    FileOverride() = path;
}

std::string RegistryFile()
{
    if (!FileOverride().empty())
        return FileOverride();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("hearth/registry.ini")).toStdString();
}

TRegistry::TRegistry()
    : settings_(std::make_unique<QSettings>(QString::fromStdString(RegistryFile()), QSettings::IniFormat))
{
}

TRegistry::~TRegistry()
{
    // Closing in the destructor syncs any pending changes to the file.
    CloseKey();
}

std::string TRegistry::Resolve(const std::string& key, bool& exists)
{
    std::vector<std::string> parts = Parts(key);
    // A relative path goes below the open key only while one is open; with no key open, it
    // resolves from the root. An empty key resolves to the root with an empty path and is reported
    // as existing.
    if (!key.empty() && key[0] != '\\' && open_) {
        std::vector<std::string> below = std::move(parts);
        parts = Parts(current_);
        parts.insert(parts.end(), below.begin(), below.end());
    }
    exists = true;
    std::string path;
    for (const std::string& part : parts) {
        std::string stored = part;
        bool found = false;
        // Once a part is missing, later parts are not looked up; they keep the caller's spelling,
        // and exists stays false.
        if (exists) {
            settings_->beginGroup(Group(path).mid(1));
            const QStringList children = settings_->childGroups();
            settings_->endGroup();
            for (const QString& child : children) {
                // The first child whose name matches ignoring case wins. So "\software\x" becomes
                // "\Software\x" when "Software" is stored, and exists is false if "x" is missing.
                if (AnsiSameText(FromQString(child), part)) {
                    stored = FromQString(child);
                    found = true;
                    break;
                }
            }
        }
        exists = exists && found;
        path += "\\" + stored;
    }
    return path;
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    bool exists = false;
    const std::string path = Resolve(key, exists);
    // With canCreate, a missing key is only recorded in current_; nothing is written, so KeyExists
    // stays false until a value is stored under it.
    if (!exists && !canCreate)
        return false;
    current_ = path;
    open_ = true;
    // Every successful open clears read-only; OpenKeyReadOnly sets it again afterwards.
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key)
{
    if (!OpenKey(key, false))
        return false;
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey()
{
    settings_->sync();
    // With the path cleared, later relative paths resolve from the root.
    current_.clear();
    open_ = false;
    readOnly_ = false;
}

bool TRegistry::KeyExists(const std::string& key)
{
    bool exists = false;
    Resolve(key, exists);
    return exists;
}

bool TRegistry::DeleteKey(const std::string& key)
{
    bool exists = false;
    const std::string path = Resolve(key, exists);
    if (!exists)
        return false;
    // Removing a group removes its subkeys and values with it.
    settings_->remove(Group(path).mid(1));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

std::vector<std::string> TRegistry::Children(bool keys)
{
    std::vector<std::string> names;
    // With no key open, current_ is empty, so this lists the root group.
    settings_->beginGroup(Group(current_).mid(1));
    for (const QString& child : keys ? settings_->childGroups() : settings_->childKeys())
        names.push_back(FromQString(child));
    settings_->endGroup();
    return names;
}

std::vector<std::string> TRegistry::GetKeyNames()
{
    return Children(true);
}

std::vector<std::string> TRegistry::GetValueNames()
{
    return Children(false);
}

std::string TRegistry::StoredValueName(const std::string& name)
{
    // A linear scan returns the first case-insensitive match. The empty result doubles as "not
    // found", so an empty value name is never found.
    for (const std::string& stored : Children(false)) {
        if (AnsiSameText(stored, name))
            return stored;
    }
    return {};
}

bool TRegistry::ValueExists(const std::string& name)
{
    return open_ && !StoredValueName(name).empty();
}

bool TRegistry::DeleteValue(const std::string& name)
{
    const std::string stored = open_ ? StoredValueName(name) : std::string();
    if (stored.empty() || readOnly_)
        return false;
    // A value is the settings entry named by the key's group and the stored name joined with '/'.
    settings_->remove(Group(current_ + "\\" + stored).mid(1));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

TRegistryValue TRegistry::Read(const std::string& name)
{
    const std::string stored = open_ ? StoredValueName(name) : std::string();
    if (stored.empty())
        return {};
    const QVariant raw = settings_->value(Group(current_ + "\\" + stored).mid(1));
    // toStdString yields UTF-8, and text that matches no known prefix decodes as rdUnknown.
    return DecodeRegistryValue(raw.toString().toStdString());
}

TRegDataType TRegistry::GetDataType(const std::string& name)
{
    return Read(name).Type;
}

void TRegistry::Write(const std::string& name, const TRegistryValue& value)
{
    // A name holding a separator is refused, because QSettings would read it as a subgroup.
    if (!open_ || readOnly_ || name.find_first_of("\\/") != std::string::npos)
        throw ERegistryException(Failed("Failed to set data for", name));
    // Reusing an existing spelling keeps "Width" and "width" from becoming two entries.
    std::string stored = StoredValueName(name);
    if (stored.empty())
        stored = name;
    settings_->setValue(Group(current_ + "\\" + stored).mid(1), QString::fromStdString(EncodeRegistryValue(value)));
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw ERegistryException(Failed("Failed to set data for", name));
}

std::string TRegistry::ReadString(const std::string& name)
{
    const TRegistryValue value = Read(name);
    // Read gives rdUnknown both for a missing value and for an undecodable one. Only the missing
    // case returns "", and a damaged value falls through to "Invalid data type".
    if (value.Type == TRegDataType::rdUnknown && !ValueExists(name))
        return {};
    if (value.Type != TRegDataType::rdString && value.Type != TRegDataType::rdExpandString)
        throw ERegistryException(Failed("Invalid data type for", name));
    // Texts are stored as UTF-8 and converted back to the engine code page; WriteString converts
    // the other way.
    return CodePageFromUtf8(value.Text);
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    Write(name, TRegistryValue::OfText(CodePageToUtf8(value)));
}

int32_t TRegistry::ReadInteger(const std::string& name)
{
    // The existence check comes first, so a missing value raises "Failed to get data" rather than
    // "Invalid data type".
    if (!ValueExists(name))
        throw ERegistryException(Failed("Failed to get data for", name));
    const TRegistryValue value = Read(name);
    if (value.Type != TRegDataType::rdInteger)
        throw ERegistryException(Failed("Invalid data type for", name));
    return value.Integer;
}

void TRegistry::WriteInteger(const std::string& name, int32_t value)
{
    Write(name, TRegistryValue::OfInteger(value));
}

bool TRegistry::ReadBool(const std::string& name)
{
    // Any nonzero stored integer reads as true.
    return ReadInteger(name) != 0;
}

void TRegistry::WriteBool(const std::string& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

double TRegistry::ReadFloat(const std::string& name)
{
    const std::vector<uint8_t> bytes = ReadBinaryData(name);
    // Only binary data of exactly 8 bytes is accepted. The bytes are copied in the machine's own
    // byte order.
    if (bytes.size() != sizeof(double))
        throw ERegistryException(Failed("Invalid data type for", name));
    double value = 0;
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

void TRegistry::WriteFloat(const std::string& name, double value)
{
    WriteBinaryData(name, &value, sizeof value);
}

std::vector<uint8_t> TRegistry::ReadBinaryData(const std::string& name)
{
    if (!ValueExists(name))
        throw ERegistryException(Failed("Failed to get data for", name));
    const TRegistryValue value = Read(name);
    if (value.Type != TRegDataType::rdBinary)
        throw ERegistryException(Failed("Invalid data type for", name));
    return value.Bytes;
}

void TRegistry::WriteBinaryData(const std::string& name, const void* data, int64_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    // A zero or negative size stores an empty byte string without reading data.
    Write(name, TRegistryValue::OfBytes(std::vector<uint8_t>(bytes, bytes + (size > 0 ? size : 0))));
}
