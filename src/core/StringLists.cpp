/*
 * A list of strings kept in two parallel vectors, strings and their attached objects, that every
 * insert, delete and sort moves together. When sorted, adding places each string by binary search
 * and applies the duplicates rule, while Insert is refused. Comparisons use the code page's
 * locale-aware functions, with or without letter case. Changes to the strings end with Changed,
 * which calls OnChange when it is set. Changing an attached object does not call it.
 */
#include "core/StringLists.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"

#include <algorithm>
#include <numeric>

TStringList::TStringList(std::initializer_list<std::string> lines)
    : items_(lines), objects_(lines.size(), nullptr)
{
}

// OnChange is not in the list, so the copy does not take the source's handler.
TStringList::TStringList(const TStringList& other)
    : TObject(other), items_(other.items_), objects_(other.objects_), sorted_(other.sorted_),
      caseSensitive_(other.caseSensitive_), duplicates_(other.duplicates_)
{
}

TStringList& TStringList::operator=(const TStringList& other)
{
    // Settings are copied before Assign so that Assign sorts by the new rules. This list keeps its
    // own OnChange, which Assign calls.
    if (this != &other) {
        sorted_ = other.sorted_;
        caseSensitive_ = other.caseSensitive_;
        duplicates_ = other.duplicates_;
        Assign(other);
    }
    return *this;
}

void TStringList::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

const std::string& TStringList::Strings(int index) const
{
    CheckIndex(index);
    return items_[static_cast<size_t>(index)];
}

void TStringList::SetString(int index, const std::string& s)
{
    CheckIndex(index);
    items_[static_cast<size_t>(index)] = s;
    Changed();
}

TObject* TStringList::Objects(int index) const
{
    CheckIndex(index);
    return objects_[static_cast<size_t>(index)];
}

void TStringList::SetObject(int index, TObject* object)
{
    CheckIndex(index);
    objects_[static_cast<size_t>(index)] = object;
}

int TStringList::Add(const std::string& s)
{
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const std::string& s, TObject* object)
{
    // An unsorted list appends at Count. For a sorted list, Find moves index to the string's
    // place. With dupAccept the string is inserted beside its equals.
    int index = Count();
    if (sorted_ && Find(s, index)) {
        if (duplicates_ == TDuplicates::dupIgnore)
            return index;
        if (duplicates_ == TDuplicates::dupError)
            throw EListError("String list does not allow duplicates");
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::AddStrings(const TStringList& other)
{
    // Goes through AddObject, so a sorted target places each string and applies its duplicates
    // rule.
    for (int i = 0; i < other.Count(); ++i)
        AddObject(other.items_[static_cast<size_t>(i)], other.objects_[static_cast<size_t>(i)]);
}

void TStringList::Insert(int index, const std::string& s)
{
    if (sorted_)
        throw EListError("Operation not allowed on sorted list");
    // Index may equal Count, which appends.
    if (index < 0 || index > Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    InsertItem(index, s, nullptr);
}

void TStringList::InsertItem(int index, const std::string& s, TObject* object)
{
    items_.insert(items_.begin() + index, s);
    objects_.insert(objects_.begin() + index, object);
    Changed();
}

void TStringList::Delete(int index)
{
    CheckIndex(index);
    items_.erase(items_.begin() + index);
    objects_.erase(objects_.begin() + index);
    Changed();
}

void TStringList::Clear()
{
    if (items_.empty())
        return;
    items_.clear();
    objects_.clear();
    Changed();
}

void TStringList::Assign(const TStringList& other)
{
    if (this == &other)
        return;
    items_ = other.items_;
    objects_ = other.objects_;
    // The source may be in another order, or have other comparison rules, so a sorted list sorts
    // the copied items again.
    if (sorted_)
        Sort();
    Changed();
}

int TStringList::IndexOf(const std::string& s) const
{
    int index = -1;
    // A sorted list is searched by bisection; an unsorted one is scanned for the first match.
    if (sorted_)
        return Find(s, index) ? index : -1;
    for (int i = 0; i < Count(); ++i) {
        if (CompareStrings(items_[static_cast<size_t>(i)], s) == 0)
            return i;
    }
    return -1;
}

// Bisection over a list sorted by CompareStrings. Index ends where s belongs, at the first string
// not less than it. With dupAccept the search goes on leftward past a match, so index is the first
// equal string; otherwise it stops at the match it meets. Example with dupAccept, "a","b","b","c"
// and "b": middle 1 matches and high becomes 0; middle 0 is less and low becomes 1; the index is
// 1.
bool TStringList::Find(const std::string& s, int& index) const
{
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = CompareStrings(items_[static_cast<size_t>(middle)], s);
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (order == 0) {
                found = true;
                if (duplicates_ != TDuplicates::dupAccept)
                    low = middle;
            }
        }
    }
    index = low;
    return found;
}

void TStringList::SetSorted(bool sorted)
{
    // Turning sorting off leaves the current order in place.
    if (sorted_ == sorted)
        return;
    sorted_ = sorted;
    if (sorted_)
        Sort();
}

void TStringList::SetCaseSensitive(bool caseSensitive)
{
    if (caseSensitive_ == caseSensitive)
        return;
    caseSensitive_ = caseSensitive;
    // A sorted list must be put in order again under the new comparison.
    if (sorted_)
        Sort();
}

void TStringList::Sort()
{
    // Sorts a permutation of indices, stably, so equal strings keep their order and each object
    // follows its string.
    std::vector<size_t> order(items_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return CompareStrings(items_[a], items_[b]) < 0;
    });
    std::vector<std::string> items;
    std::vector<TObject*> objects;
    items.reserve(order.size());
    objects.reserve(order.size());
    for (size_t i : order) {
        items.push_back(std::move(items_[i]));
        objects.push_back(objects_[i]);
    }
    items_ = std::move(items);
    objects_ = std::move(objects);
    Changed();
}

std::string TStringList::Text() const
{
    std::string text;
    for (const std::string& line : items_) {
        text += line;
        // Every line, the last included, ends with CR LF; an empty list gives an empty text.
        text += "\r\n";
    }
    return text;
}

void TStringList::SetText(const std::string& text)
{
    items_.clear();
    objects_.clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = start;
        // A line ends at CR LF, a lone CR or a lone LF, and a final break adds no empty line:
        // "a\r\nb\n" gives "a" and "b", while "a\n\nb" gives "a", "" and "b".
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        items_.push_back(text.substr(start, end - start));
        objects_.push_back(nullptr);
        if (end < text.size() && text[end] == '\r')
            ++end;
        if (end < text.size() && text[end] == '\n')
            ++end;
        start = end;
    }
    if (sorted_)
        Sort();
    Changed();
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const
{
    // The case-sensitive and case-insensitive comparisons both follow the active code page's
    // rules.
    return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

void TStringList::Changed()
{
    // An empty OnChange is skipped, so lists without a handler change silently.
    if (OnChange)
        OnChange();
}
