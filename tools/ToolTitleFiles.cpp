/*
 * Reads and writes files for the title build, turning the tool's own errors into ETitleError so
 * callers catch a single kind of error. It also splits text sources into lines and builds content
 * hashes from length-prefixed parts.
 */
#include "ToolTitleFiles.h"

#include "ToolFiles.h"
#include "ToolTitleErrors.h"

#include <QCryptographicHash>


namespace fs = std::filesystem;

std::string ReadTitleFile(const fs::path& path)
{
    try {
        return ReadToolFile(path.string());
    } catch (const EToolError& error) {
        throw ETitleError(error.Message());
    }
}

void WriteTitleFile(const fs::path& path, std::string_view bytes)
{
    // A failure to create the folders is ignored here, because WriteReplacing then fails and
    // reports it.
    std::error_code ignored;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), ignored);
    try {
        WriteReplacing(path.string(), std::string(bytes));
    } catch (const Exception& error) {
        throw ETitleError(error.Message());
    }
}

std::vector<std::string> TitleLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty text gives no lines, and a final "\n" adds no empty last line: "a\r\n\nb" gives "a",
    // "", "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        if (!lines.back().empty() && lines.back().back() == '\r')
            lines.back().pop_back();
        start = end + 1;
    }
    return lines;
}

TTitleHash& TTitleHash::Add(std::string_view part)
{
    // Each part is added as its length, a colon and the bytes: ("ab", "c") gives "2:ab1:c", while
    // ("a", "bc") gives "1:a2:bc".
    parts_ += std::to_string(part.size());
    parts_ += ':';
    parts_.append(part.data(), part.size());
    return *this;
}

TTitleHash& TTitleHash::Add(long long number)
{
    // A number is added as its decimal text, so Add(12) and Add("12") add the same bytes.
    return Add(std::to_string(number));
}

std::string TTitleHash::Hex() const
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(parts_.data(), static_cast<qsizetype>(parts_.size())),
                                 QCryptographicHash::Sha256);
    // Keeps 32 hex digits, which are the first 16 bytes of the digest.
    return digest.toHex().left(32).toStdString();
}
