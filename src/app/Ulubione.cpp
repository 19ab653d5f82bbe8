/*
 * Keeps the favourite designs as pointers into the loaded projekty list and mirrors them to a
 * registry string. Read rebuilds the list from the stored identifiers through Parsed. Add and
 * Remove change the list and then store it whole through Joined and Write; Set picks one of the
 * two.
 */
#include "app/Ulubione.h"

#include "core/ProblemReports.h"
#include "platform/Registry.h"

#include <algorithm>

const char* const TiUlubione::Key = "\\Software\\Vexo\\Brindle\\Korvel";
const char* const TiUlubione::Value = "Ulubione";

std::string TiUlubione::Joined(const TiProjektList& list)
{
    std::string value;
    for (const TiProjekt* projekt : list) {
        if (!value.empty())
            value += ",";
        // For designs with identifiers A7 and B2, this gives "A7,B2".
        value += projekt->Identyfikator;
    }
    return value;
}

TiProjektList TiUlubione::Parsed(const std::string& value, const TiProjekty& projekty)
{
    TiProjektList list;
    size_t start = 0;
    // The <= lets the text after the last comma form a token too. An empty value yields one empty
    // token, which matches nothing.
    while (start <= value.size()) {
        size_t end = value.find(',', start);
        if (end == std::string::npos)
            end = value.size();
        const std::string token = value.substr(start, end - start);
        for (const auto& projekt : projekty.Projekty) {
            // Every design with a matching identifier joins, so duplicate identifiers, stored or
            // among the designs, give repeated entries.
            if (!token.empty() && projekt->Identyfikator == token)
                list.push_back(projekt.get());
        }
        start = end + 1;
    }
    return list;
}

void TiUlubione::Read(const TiProjekty& projekty)
{
    // Cleared first, so a missing key or a failed read leaves no favourites.
    list_.clear();
    try {
        TRegistry registry;
        if (!registry.OpenKeyReadOnly(Key) || !registry.ValueExists(Value))
            return;
        list_ = Parsed(registry.ReadString(Value), projekty);
    } catch (const std::exception& error) {
        // A value of another type is as good as none.
        ReportError(error);
    }
}

bool TiUlubione::Contains(const TiProjekt* projekt) const
{
    return std::find(list_.begin(), list_.end(), projekt) != list_.end();
}

void TiUlubione::Add(TiProjekt* projekt)
{
    // A null design or one already present changes nothing and writes nothing.
    if (!projekt || Contains(projekt))
        return;
    list_.push_back(projekt);
    Write();
}

void TiUlubione::Remove(TiProjekt* projekt)
{
    const auto at = std::find(list_.begin(), list_.end(), projekt);
    // Absent designs are ignored without a write.
    if (at == list_.end())
        return;
    list_.erase(at);
    Write();
}

void TiUlubione::Set(TiProjekt* projekt, bool favourite)
{
    if (favourite)
        Add(projekt);
    else
        Remove(projekt);
}

void TiUlubione::Write() const
{
    try {
        TRegistry registry;
        if (registry.OpenKey(Key, true))
            registry.WriteString(Value, Joined(list_));
    } catch (const std::exception& error) {
        // The stored value stays as it was: the registry replaces its file whole.
        ReportError(error);
    }
}
