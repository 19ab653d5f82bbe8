/*
 * Reads the shelf's list through the loader into memory. It then answers, with letter case
 * ignored, whether the list names a document, and builds the path of a document's file from its
 * name.
 */
#include "app/DocumentShelf.h"

#include "core/CodePages.h"
#include "core/iStrings.h"
#include "resources/iLoaders.h"

#include <exception>

std::vector<TiShelfDocument> ReadDocumentList(std::string_view bytes)
{
    std::vector<TiShelfDocument> documents;
    // Each pass cuts one line off the front. A last line without a newline still counts: npos
    // makes substr take the rest and the view then empties. For example "a|A\nb" gives two
    // documents, the second with an empty title.
    while (!bytes.empty()) {
        const size_t newline = bytes.find('\n');
        const std::string line = Trim(std::string(bytes.substr(0, newline)));
        bytes = newline == std::string_view::npos ? std::string_view() : bytes.substr(newline + 1);
        const size_t bar = line.find('|');
        TiShelfDocument document{Trim(line.substr(0, bar)),
                                 bar == std::string::npos ? std::string() : Trim(line.substr(bar + 1))};
        if (!document.Name.empty())
            documents.push_back(std::move(document));
    }
    return documents;
}

void TiDocumentShelf::Load(TiLoader& loader)
{
    // The old list is dropped first, so a throw from the loader or stream leaves the shelf empty
    // rather than holding a stale list.
    documents_.clear();
    try {
        if (const TiLoaderStream stream = loader.OpenStreamHeld(ListName))
            documents_ = ReadDocumentList(stream->ReadRest());
    } catch (const std::exception&) {
        // No list: no document opens.
    }
}

bool TiDocumentShelf::Listed(const std::string& name) const
{
    for (const TiShelfDocument& document : documents_) {
        if (SameTextAscii(document.Name, name))
            return true;
    }
    return false;
}

std::string TiDocumentShelf::FileOf(const std::string& name)
{
    return "^i\\pliki\\" + name + ".pdf";
}
