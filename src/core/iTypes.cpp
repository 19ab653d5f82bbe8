/*
 * Implements the list index check, the two subscriber lists, staged progress and the ring buffer.
 * Both Notify methods walk a copy of the entries and call only those still present in the live
 * list, so handlers may unsubscribe during a notification. TiProgress adds each finished stage's
 * share to total_ and counts the open stage as position_ times span_. TiBuffer uses items_ as a
 * ring: readIndex_ marks the oldest filled item, count_ how many are filled, and the next write
 * lands count_ slots after it, modulo Capacity.
 */
#include "core/iTypes.h"

#include "core/Exceptions.h"
#include "core/iFunctions.h"

#include <algorithm>
#include <string>

void CheckListIndex(int index, int count)
{
    // An index equal to count is rejected, so TiList::Insert passes Count() + 1 to allow
    // appending.
    if (index < 0 || index >= count)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// --- TiNotifies ---

void TiNotifies::Add(const TObject* key, TiNotifyMethod handler)
{
    // A second Add with the same key is ignored and the first handler stays.
    if (IndexOf(key) < 0)
        entries_.push_back({key, handler});
}

void TiNotifies::Remove(const TObject* key)
{
    const int index = IndexOf(key);
    if (index >= 0)
        Delete(index);
}

void TiNotifies::Delete(int index)
{
    CheckListIndex(index, Count());
    entries_.erase(entries_.begin() + index);
}

void TiNotifies::Clear()
{
    entries_.clear();
}

int TiNotifies::IndexOf(const TObject* key) const
{
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [key](const TEntry& entry) { return entry.key == key; });
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

void TiNotifies::Notify(TObject* component)
{
    const std::vector<TEntry> snapshot = entries_;
    for (const TEntry& entry : snapshot) {
        // The check is by key, so an entry a handler removed and re-added before its turn is still
        // called, with the handler held in the snapshot.
        if (IndexOf(entry.key) >= 0)
            entry.handler(component);
    }
}

// --- TiStateNotifies ---

void TiStateNotifies::Add(TiStateMethod handler)
{
    if (IndexOf(handler) < 0)
        entries_.push_back(handler);
}

void TiStateNotifies::Remove(TiStateMethod handler)
{
    const int index = IndexOf(handler);
    if (index >= 0)
        Delete(index);
}

int TiStateNotifies::IndexOf(TiStateMethod handler) const
{
    // Deliberate: the routine alone decides, not its object, as the title compares handlers.
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const TiStateMethod& entry) { return entry.SameRoutine(handler); });
    return found == entries_.end() ? -1 : static_cast<int>(found - entries_.begin());
}

void TiStateNotifies::Delete(int index)
{
    CheckListIndex(index, Count());
    entries_.erase(entries_.begin() + index);
}

void TiStateNotifies::Notify(TObject* sender, int state)
{
    // A handler may unsubscribe (itself or others) while it is told; walking a
    // copy keeps the walk valid, and the check skips whoever left meanwhile.
    const std::vector<TiStateMethod> snapshot = entries_;
    for (const TiStateMethod& entry : snapshot) {
        if (std::find(entries_.begin(), entries_.end(), entry) != entries_.end())
            entry(sender, state);
    }
}

// --- TiProgress ---

void TiProgress::BeginStage(double share)
{
    // e.g. BeginStage(0.3) then BeginStage(0.5): total_ becomes 0.3 and span_ 0.5, and at position
    // 0.5 Value gives 0.55.
    total_ += span_;
    span_ = share;
    position_ = 0;
    OnChange(this);
}

void TiProgress::SetStagePosition(double fraction)
{
    position_ = fraction;
    OnChange(this);
}

double TiProgress::Value() const
{
    // A position of 1 or more counts the stage as full, and min caps shares that add up to more
    // than 1.
    const double value = position_ >= 1 ? total_ + span_ : total_ + position_ * span_;
    return std::min(value, 1.0);
}

// --- TiBuffer ---

void TiBuffer::AddItem(std::unique_ptr<TObject> item)
{
    items_.push_back(std::move(item));
}

void TiBuffer::Clear()
{
    items_.clear();
    // The read index and count refer to slots of the freed items, so they go back to 0 as well.
    Reset();
}

void TiBuffer::Reset()
{
    readIndex_ = 0;
    count_ = 0;
}

TObject* TiBuffer::ReadItem() const
{
    if (count_ <= 0)
        RaiseObjectError(this, "ReadItem", "cannot read item (count<=0)");
    return items_[readIndex_].get();
}

void TiBuffer::ReadNext(int steps)
{
    // A negative step would count items that were never written.
    if (count_ < steps || steps < 0)
        RaiseObjectError(this, "ReadNext", "cannot readnext item (count<=steps)");
    // With no items the modulo would divide by zero; steps can then only be 0.
    if (Capacity() > 0)
        readIndex_ = (readIndex_ + steps) % Capacity();
    count_ -= steps;
}

TObject* TiBuffer::WriteItem() const
{
    if (!CanWrite())
        RaiseObjectError(this, "WriteItem", "cannot write item (buffer is full)");
    // e.g. capacity 4, read index 3, count 2: the write slot is (3 + 2) % 4 = 1.
    return items_[(readIndex_ + count_) % Capacity()].get();
}

void TiBuffer::WriteNext()
{
    if (!CanWrite())
        RaiseObjectError(this, "WriteNext", "cannot writenext item (buffer is full)");
    ++count_;
}
