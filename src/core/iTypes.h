#pragma once
// The runtime's core types: a pointer list whose additions chain, the
// subscriber lists through which engine objects announce destruction and state
// changes, the staged progress counter used while the title loads, and a ring
// buffer of owned frames.

#include "core/Methods.h"
#include "core/Objects.h"

#include <cstdint>
#include <memory>
#include <vector>

// Raises EListError "List index out of bounds (N)" unless 0 <= index < count.
void CheckListIndex(int index, int count);

// A list of pointers it does not own.
template<class T>
class TiList : public TObject {
public:
    // Appends and returns the list, so that additions chain.
    TiList& Add(T* item)
    {
        items_.push_back(item);
        return *this;
    }
    void Insert(int index, T* item)
    {
        CheckListIndex(index, Count() + 1);
        items_.insert(items_.begin() + index, item);
    }
    void Delete(int index)
    {
        CheckListIndex(index, Count());
        items_.erase(items_.begin() + index);
    }
    // Deletes the first occurrence; returns its index, or -1.
    int Remove(const T* item)
    {
        const int index = IndexOf(item);
        if (index >= 0)
            Delete(index);
        return index;
    }
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < Count(); ++i) {
            if (items_[i] == item)
                return i;
        }
        return -1;
    }
    void Clear() { items_.clear(); }

    int Count() const { return static_cast<int>(items_.size()); }
    T* Items(int index) const
    {
        CheckListIndex(index, Count());
        return items_[index];
    }
    T* operator[](int index) const { return Items(index); }
    void SetItems(int index, T* item)
    {
        CheckListIndex(index, Count());
        items_[index] = item;
    }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T*> items_;
};

// A handler told about a component (a destroyed object, a changed layer).
using TiNotifyMethod = TiMethod<TObject*>;

// Subscribers keyed by the subscribing object; one entry per key.
class TiNotifies : public TObject {
public:
    // Appends unless the key is present already.
    void Add(const TObject* key, TiNotifyMethod handler);
    // Deletes the entry of key, if any.
    void Remove(const TObject* key);
    void Delete(int index);
    void Clear();
    int IndexOf(const TObject* key) const;
    int Count() const { return static_cast<int>(entries_.size()); }

    // Calls every subscriber with component. Handlers may remove themselves or
    // others meanwhile: an entry removed before its turn is not called.
    void Notify(TObject* component);

private:
    struct TEntry {
        const TObject* key;
        TiNotifyMethod handler;
    };
    std::vector<TEntry> entries_;
};

// A handler told about a state change: (sender, state code).
using TiStateMethod = TiMethod<TObject*, int>;

// Subscribers to state changes, compared by the handler routine alone (not by
// the object it runs for): one routine is registered at most once.
class TiStateNotifies : public TObject {
public:
    void Add(TiStateMethod handler);
    void Remove(TiStateMethod handler);
    int IndexOf(TiStateMethod handler) const;
    void Delete(int index);
    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }

    // Calls every entry in order. An entry removed by an earlier handler of
    // the same notification is not called.
    void Notify(TObject* sender, int state);

private:
    std::vector<TiStateMethod> entries_;
};

class TiProgress;
using TiProgressMethod = TiMethod<TiProgress*>;

// Progress in stages: each stage has a share of the whole, the shares adding
// up to 1, and reports how far it has got.
class TiProgress : public TObject {
public:
    // Closes the current stage (it counts in full) and opens one of share.
    void BeginStage(double share);
    // How far the current stage has got, 0 to 1.
    void SetStagePosition(double fraction);
    // The part of the whole done, never more than 1.
    double Value() const;

    double Total() const { return total_; }
    double Span() const { return span_; }
    double Position() const { return position_; }

    // Called with the progress after each change; may be empty.
    TiProgressMethod OnChange;

private:
    double total_ = 0;
    double span_ = 0;
    double position_ = 0;
};

// A ring of owned items (frames) that a writer fills and a reader drains. The
// capacity is the number of items added; read index and fill count start at 0.
class TiBuffer : public TObject {
public:
    void AddItem(std::unique_ptr<TObject> item);
    // Frees every item; read index and count go back to 0.
    void Clear();
    // Read index and count go back to 0; the items stay.
    void Reset();

    bool HasItems() const { return count_ > 0; }
    int Count() const { return count_; }
    int Capacity() const { return static_cast<int>(items_.size()); }
    bool CanWrite() const { return count_ < Capacity(); }

    // The oldest filled item.
    TObject* ReadItem() const;
    // Releases the steps oldest items.
    void ReadNext(int steps);
    // The free item after the filled ones, to be filled and then committed.
    TObject* WriteItem() const;
    void WriteNext();

private:
    std::vector<std::unique_ptr<TObject>> items_;
    int readIndex_ = 0;
    int count_ = 0;
};
