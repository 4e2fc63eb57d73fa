// A provider is one typed settings object inside a backend record. It reads and writes itself as JSON, and knows
// whether it holds its defaults and whether it has unsaved changes.
#pragma once

#include <string>
#include <vector>

#include "platform/base/tracked.h"

namespace Json {
class Reader;
class Writer;
}

namespace GameCore::SaveSystem {

class ISerializableSettings {
public:
    virtual ~ISerializableSettings() = default;

    // The reader stands before the value.
    virtual void Deserialize(Json::Reader& jsonReader) = 0;
    // The writer stands inside an open object.
    virtual void Serialize(Json::Writer& jsonWriter) const = 0;
};

class IDataBaseProvider : public ISerializableSettings {
public:
    virtual bool IsDirty() const = 0;
    virtual bool IsDefault() const = 0;
    virtual void WriteDefault() = 0;
};

class IRemoteDataBaseProvider : public IDataBaseProvider {
public:
    virtual void SetFresh() = 0;
};

}

namespace GameCore::DatabaseSystem {

class IUserDataBaseProvider : public virtual SaveSystem::IRemoteDataBaseProvider {
public:
    // The provider's property in a player's record.
    virtual std::string UniqueId() const = 0;
};

class ICommonDataBaseProvider : public virtual SaveSystem::IRemoteDataBaseProvider {
public:
    // The provider's properties in a shared record.
    virtual std::vector<std::string> UniqueIds() const = 0;
};

class IProjectDataBaseProvider : public ICommonDataBaseProvider {};

class DataBaseProvider : public Engine::Tracked, public virtual SaveSystem::IRemoteDataBaseProvider {
public:
    // The second step of construction: a new provider holds its defaults, and is dirty.
    void PostConstruct() { WriteDefault(); }

    bool IsDirty() const final { return _isDirty; }
    bool IsDefault() const final { return _isDefault; }
    void SetDirty() { _isDirty = true; }
    void SetFresh() final { _isDirty = false; }

    void WriteDefault() final {
        if (_isDefault) return;
        SetDefault();
        _isDirty = _isDefault = true;
    }

    void Deserialize(Json::Reader& jsonReader) final {
        ReadData(jsonReader);
        _isDirty = _isDefault = false;
    }

    void Serialize(Json::Writer& jsonWriter) const final { WriteData(jsonWriter); }

protected:
    virtual void WriteData(Json::Writer&) const {}
    virtual void ReadData(Json::Reader& jsonReader) = 0;
    virtual void SetDefault() = 0;

private:
    bool _isDirty = false;
    bool _isDefault = false;
};

}
