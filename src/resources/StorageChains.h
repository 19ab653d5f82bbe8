#pragma once
// A fixed row of archive references asked in order (a loader's Storage to
// Storage3, a director filer's Storage to Storage5). Unset places and
// destroyed archives are skipped.

#include "components/Components.h"
#include "resources/iStorages.h"

#include <cstddef>
#include <string>

template <size_t N>
class TiStorageChain {
public:
    TiStorage* At(size_t index) const { return storages_[index]; }
    void Set(size_t index, TiStorage* storage) { storages_[index] = storage; }

    // The first / last archive in the row that holds name, or null.
    TiStorage* FirstWith(const std::string& name) const
    {
        for (const TComponentRef<TiStorage>& storage : storages_) {
            if (storage && storage->Exists(name))
                return storage;
        }
        return nullptr;
    }

    TiStorage* LastWith(const std::string& name) const
    {
        for (size_t i = N; i-- > 0;) {
            if (storages_[i] && storages_[i]->Exists(name))
                return storages_[i];
        }
        return nullptr;
    }

private:
    TComponentRef<TiStorage> storages_[N];
};
