#pragma once
// A list of byte strings with optional objects, sorting and a change event.
// Comparisons are locale-aware and ignore case unless CaseSensitive is set.

#include "core/Objects.h"

#include <functional>
#include <string>
#include <vector>

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TObject {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines);
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);

    int Count() const { return static_cast<int>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // Raise EListError "List index out of bounds (N)" for a bad index.
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    void SetString(int index, const std::string& s);
    TObject* Objects(int index) const;
    void SetObject(int index, TObject* object);

    // Appends (or, when sorted, inserts in order); returns the index.
    int Add(const std::string& s);
    int AddObject(const std::string& s, TObject* object);
    void AddStrings(const TStringList& other);
    void Insert(int index, const std::string& s);
    void Delete(int index);
    void Clear();
    void Assign(const TStringList& other);

    // First index of s, or -1. Sorted lists search with Find.
    virtual int IndexOf(const std::string& s) const;
    // Binary search of a sorted list: true when found; index is where s is or
    // would be inserted.
    bool Find(const std::string& s, int& index) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    void Sort();
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool caseSensitive);

    // The lines joined with CR LF, each line ended by it.
    std::string Text() const;
    // Replaces the lines with the text split at CR LF, CR or LF.
    void SetText(const std::string& text);

    const std::vector<std::string>& Lines() const { return items_; }

    // Called after every change of the lines.
    std::function<void()> OnChange;

protected:
    virtual int CompareStrings(const std::string& a, const std::string& b) const;

private:
    void CheckIndex(int index) const;
    void InsertItem(int index, const std::string& s, TObject* object);
    void Changed();

    std::vector<std::string> items_;
    std::vector<TObject*> objects_;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
};
