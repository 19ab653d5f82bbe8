#pragma once
// Filers: named items that load on demand into memory, for the scene engine.
// A filer owns its items; an item loads its bytes through the filer the first
// time it is acquired. TiFilerDirectory reads files from a folder;
// TiDirectorFiler asks up to six archives first.

#include "core/Streams.h"
#include "components/Components.h"
#include "resources/StorageChains.h"
#include "resources/iStorages.h"

#include <memory>
#include <string>
#include <vector>

class TiFilerItem;

class TiFiler : public TPersistent {
    HEARTH_CLASS(TiFiler, TPersistent)

    TiFiler() = default;
    ~TiFiler() override;
    TiFiler(const TiFiler&) = delete;
    TiFiler& operator=(const TiFiler&) = delete;

    // Loads the named resource into stream; false when it is found nowhere.
    virtual bool Load(const std::string& name, TMemoryStream& stream) = 0;
    virtual bool Exists(const std::string& name) = 0;

    // A new, unloaded item owned by this filer.
    TiFilerItem* Add(const std::string& name);
    int Count() const { return static_cast<int>(items_.size()); }
    // Raises "TiFile index (I) is out of bounds (0..N) in TiFiler.StreamGet."
    TiFilerItem* Item(int index) const;

private:
    friend class TiFilerItem;
    std::vector<TiFilerItem*> items_;
};

// Loads files from a folder.
class TiFilerDirectory : public TiFiler {
    HEARTH_CLASS(TiFilerDirectory, TiFiler)

    TiFilerDirectory() = default;

    // The folder, kept with a trailing "\" unless empty (the current folder).
    const std::string& Path() const { return path_; }
    void SetPath(const std::string& path);
    // Replaces "~" in every name.
    const std::string& Language() const { return language_; }
    void SetLanguage(const std::string& language) { language_ = language; }

    // A name holding ":" is used as it is, any other is joined to Path as it
    // is (letter case kept). Never raises: a file that cannot be read is
    // reported as not loaded.
    bool Load(const std::string& name, TMemoryStream& stream) override;
    bool Exists(const std::string& name) override;
    // The folder rule: the localized name as it is when it holds ":", else
    // joined to Path.
    std::string FilePath(const std::string& name) const;

protected:
    std::string Localize(const std::string& name) const;

private:

    std::string path_;
    std::string language_ = "pl";
};

// Asks its archives, in order, before the folder.
class TiDirectorFiler : public TiFilerDirectory {
    HEARTH_CLASS(TiDirectorFiler, TiFilerDirectory)

    TiDirectorFiler() = default;

    TiStorage* Storage() const { return storages_.At(0); }
    void SetStorage(TiStorage* storage) { storages_.Set(0, storage); }
    TiStorage* Storage1() const { return storages_.At(1); }
    void SetStorage1(TiStorage* storage) { storages_.Set(1, storage); }
    TiStorage* Storage2() const { return storages_.At(2); }
    void SetStorage2(TiStorage* storage) { storages_.Set(2, storage); }
    TiStorage* Storage3() const { return storages_.At(3); }
    void SetStorage3(TiStorage* storage) { storages_.Set(3, storage); }
    TiStorage* Storage4() const { return storages_.At(4); }
    void SetStorage4(TiStorage* storage) { storages_.Set(4, storage); }
    TiStorage* Storage5() const { return storages_.At(5); }
    void SetStorage5(TiStorage* storage) { storages_.Set(5, storage); }

    // The first set storage holding the name supplies it; else the folder.
    bool Load(const std::string& name, TMemoryStream& stream) override;
    bool Exists(const std::string& name) override;

private:
    TiStorageChain<6> storages_;
};

// One named resource of a filer, loaded lazily. Creating an item adds it to
// its filer; destroying it unloads it and removes it from the filer.
class TiFilerItem {
public:
    ~TiFilerItem();
    TiFilerItem(const TiFilerItem&) = delete;
    TiFilerItem& operator=(const TiFilerItem&) = delete;

    TiFiler& Owner() const { return owner_; }
    const std::string& Name() const { return name_; }
    bool Loaded() const { return stream_ != nullptr; }
    // Loading asks the filer; when it fails the item stays unloaded.
    void SetLoaded(bool loaded);
    // Loads the item unless it is loaded; a loaded item's stream is moved to
    // position 0. Returns whether the item is loaded.
    bool Acquire();
    // The loaded bytes, or null.
    TMemoryStream* Stream() const { return stream_.get(); }
    // Unloads and destroys the item.
    void Free() { delete this; }

private:
    friend class TiFiler; // items are created through TiFiler::Add
    TiFilerItem(TiFiler& owner, const std::string& name);
    void Load();

    TiFiler& owner_;
    std::string name_;
    std::unique_ptr<TMemoryStream> stream_;
};
