#pragma once
// The registry of the current user, as the title uses it: keys named with
// "\" between their parts ("\Software\Vexo\Brindle\Korvel"), letter case
// ignored, holding named values that are texts, 32-bit integers or bytes.
//
// It is kept in a settings file in the user's configuration folder; every
// write replaces the file as a whole, so the file is never left
// half-written. Names and texts are engine strings.

#include "core/Exceptions.h"
#include "core/Objects.h"
#include "platform/RegistryValues.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class QSettings;

class TRegistry : public TObject {
public:
    TRegistry();
    ~TRegistry() override;
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    // Opens a key: a path starting with "\" from the root, otherwise below
    // the current key. Without canCreate a key that does not exist is not
    // opened (false).
    bool OpenKey(const std::string& key, bool canCreate);
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    // The open key's path from the root ("\" between its parts), or empty.
    const std::string& CurrentPath() const { return current_; }
    bool KeyExists(const std::string& key);
    bool DeleteKey(const std::string& key);
    std::vector<std::string> GetKeyNames();

    bool ValueExists(const std::string& name);
    bool DeleteValue(const std::string& name);
    std::vector<std::string> GetValueNames();
    TRegDataType GetDataType(const std::string& name);

    // Reads raise ERegistryException "Failed to get data for 'NAME'" for a
    // missing value (ReadString gives "" instead) and "Invalid data type
    // for 'NAME'" for a value of another type; writes raise "Failed to set
    // data for 'NAME'" when the value cannot be stored.
    std::string ReadString(const std::string& name);
    void WriteString(const std::string& name, const std::string& value);
    int32_t ReadInteger(const std::string& name);
    void WriteInteger(const std::string& name, int32_t value);
    // Stored as an integer 0 or 1.
    bool ReadBool(const std::string& name);
    void WriteBool(const std::string& name, bool value);
    // Stored as the 8 bytes of the double.
    double ReadFloat(const std::string& name);
    void WriteFloat(const std::string& name, double value);
    std::vector<uint8_t> ReadBinaryData(const std::string& name);
    void WriteBinaryData(const std::string& name, const void* data, int64_t size);

private:
    TRegistryValue Read(const std::string& name);
    void Write(const std::string& name, const TRegistryValue& value);
    // The stored spelling of a key path (parts matched ignoring case).
    std::string Resolve(const std::string& key, bool& exists);
    std::string StoredValueName(const std::string& name);
    // The names of the open key's subkeys (keys) or values.
    std::vector<std::string> Children(bool keys);

    std::unique_ptr<QSettings> settings_;
    std::string current_;
    bool open_ = false;
    bool readOnly_ = false;
};

// The settings file (empty: the default in the user's configuration folder).
void SetRegistryFile(const std::string& path);
std::string RegistryFile();
