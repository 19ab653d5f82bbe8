#include "ToolTitleFiles.h"

#include "ToolTitleErrors.h"

#include <QCryptographicHash>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>

namespace fs = std::filesystem;

std::string ReadTitleFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw ETitleError("cannot read '" + path.string() + "': " + std::strerror(errno));
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        throw ETitleError("cannot read '" + path.string() + "'");
    return bytes;
}

void WriteTitleFile(const fs::path& path, std::string_view bytes)
{
    std::error_code error;
    if (path.has_parent_path())
        fs::create_directories(path.parent_path(), error);
    const fs::path temporary = path.string() + ".tmp" + std::to_string(std::random_device()() % 1000000);
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            fs::remove(temporary, error);
            throw ETitleError("cannot write '" + path.string() + "'");
        }
    }
    fs::rename(temporary, path, error);
    if (error) {
        fs::remove(temporary, error);
        throw ETitleError("cannot write '" + path.string() + "': " + error.message());
    }
}

std::vector<std::string> TitleLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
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
    parts_ += std::to_string(part.size());
    parts_ += ':';
    parts_.append(part.data(), part.size());
    return *this;
}

TTitleHash& TTitleHash::Add(long long number)
{
    return Add(std::to_string(number));
}

std::string TTitleHash::Hex() const
{
    const QByteArray digest =
        QCryptographicHash::hash(QByteArrayView(parts_.data(), static_cast<qsizetype>(parts_.size())),
                                 QCryptographicHash::Sha256);
    return digest.toHex().left(32).toStdString();
}
