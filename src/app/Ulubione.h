#pragma once
// The user's favourite designs, in the order they were added. They are
// kept in the registry of the current user as the designs' identifiers
// joined with ",", written whole after every change.

#include "app/KatalogFilters.h"

#include <string>

class TiUlubione {
public:
    // The registry key and value that keep the favourites.
    static const char* const Key;
    static const char* const Value;

    // Reads the stored favourites: every design whose Identyfikator equals a
    // stored identifier (letter case counts) joins, in stored order; an
    // identifier of no design is dropped. A missing value gives none.
    void Read(const TiProjekty& projekty);

    const TiProjektList& List() const { return list_; }
    bool Contains(const TiProjekt* projekt) const;
    // Adds at the end unless present, or removes; then writes the list.
    void Add(TiProjekt* projekt);
    void Remove(TiProjekt* projekt);
    void Set(TiProjekt* projekt, bool favourite);

    // The stored form and its reading, for the registry and tests.
    static std::string Joined(const TiProjektList& list);
    static TiProjektList Parsed(const std::string& value, const TiProjekty& projekty);

private:
    void Write() const;

    TiProjektList list_;
};
