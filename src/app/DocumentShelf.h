#pragma once
// The document shelf: the list "i\teksty\pdf.txt" of the PDF documents the
// title may open, one a line as name, "|" and title. A document is opened
// by name only when the list names it; its file is "^i\pliki\" + name +
// ".pdf".

#include <string>
#include <string_view>
#include <vector>

class TiLoader;

struct TiShelfDocument {
    std::string Name;
    std::string Title;
};

// The documents of the list's bytes; blank lines and lines without a name
// are left out, a line without "|" has an empty title.
std::vector<TiShelfDocument> ReadDocumentList(std::string_view bytes);

class TiDocumentShelf {
public:
    // Reads the list through the loader; a missing or unreadable list
    // leaves the shelf empty.
    void Load(TiLoader& loader);
    const std::vector<TiShelfDocument>& Documents() const { return documents_; }
    // The list names the document (letter case ignored).
    bool Listed(const std::string& name) const;
    // The file of a document in the title's form, "^" standing for the
    // title's folder.
    static std::string FileOf(const std::string& name);

    static constexpr const char* ListName = "i\\teksty\\pdf.txt";

private:
    std::vector<TiShelfDocument> documents_;
};
