/*
 * Opens the title's run-time libraries with dlopen only after a check on the file's first 64 KiB
 * and its size. The file must be an ELF shared object of this program's class, byte order and
 * machine. Every program header must lie inside that head, and the file bytes of every segment
 * must lie inside the file. A file that fails the check, or that dlopen still refuses, raises
 * "Can't find DLL." with the path noted as the file being read. Entries are then looked up on the
 * handle with dlsym.
 */
#include "core/SharedLibraries.h"

#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/ReadingFiles.h"

#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <link.h>

// The program's own ELF header, placed by the linker: the class, byte order
// and machine a library must share to load into this process.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace {

template <class Record>
bool ReadRecord(std::string_view bytes, uint64_t offset, Record& record)
{
    // The first test keeps the subtraction from wrapping, so a huge offset plus the record's size
    // cannot overflow past the check.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(Record))
        return false;
    std::memcpy(&record, bytes.data() + offset, sizeof(Record));
    return true;
}

bool LiesWithin(uint64_t offset, uint64_t size, uint64_t fileSize)
{
    // Same shape as ReadRecord's test: comparing against fileSize minus offset avoids overflow of
    // offset plus size.
    return offset <= fileSize && size <= fileSize - offset;
}

bool MatchesThisProgram(const ElfW(Ehdr)& header)
{
    const ElfW(Ehdr)& own = __ehdr_start;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == own.e_ident[EI_CLASS] &&
           header.e_ident[EI_DATA] == own.e_ident[EI_DATA] && header.e_machine == own.e_machine &&
           header.e_type == ET_DYN && header.e_phentsize == sizeof(ElfW(Phdr)) && header.e_phnum > 0;
}

// The start of the file, enough for the headers of any real library, and
// the file's size; an empty head when it cannot be read as a file.
std::string ReadHead(const std::string& path, uint64_t& fileSize)
{
    constexpr std::streamsize cHeadSize = 64 * 1024;
    std::error_code error;
    // A folder, or a path that cannot be examined, gives size 0 and so an empty head, which the
    // ELF check refuses.
    fileSize = std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
    std::ifstream file(path, std::ios::binary);
    if (error || !file)
        return {};
    std::string head(static_cast<size_t>(std::min<uint64_t>(fileSize, cHeadSize)), '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(file.gcount()));
    return head;
}

} // namespace

bool IsLoadableSharedLibrary(std::string_view head, uint64_t fileSize)
{
    ElfW(Ehdr) header;
    // A head longer than the stated size is refused, since segment bounds are judged against
    // fileSize.
    if (head.size() > fileSize || !ReadRecord(head, 0, header) || !MatchesThisProgram(header))
        return false;
    if (!LiesWithin(header.e_phoff, uint64_t(header.e_phnum) * sizeof(ElfW(Phdr)), head.size()))
        return false;
    bool loads = false;
    for (uint64_t i = 0; i < header.e_phnum; ++i) {
        ElfW(Phdr) segment;
        // The result can be ignored because the whole table was checked to lie within head just
        // above.
        ReadRecord(head, header.e_phoff + i * sizeof(ElfW(Phdr)), segment);
        if (!LiesWithin(segment.p_offset, segment.p_filesz, fileSize))
            return false;
        loads = loads || segment.p_type == PT_LOAD;
    }
    return loads;
}

TSharedLibrary::TSharedLibrary(const std::string& fileName)
{
    std::string path = NativePath(fileName);
    // Without a slash dlopen would search the system's library folders, so a bare name is made
    // relative to the current folder.
    if (path.find('/') == std::string::npos)
        path = "./" + path;
    uint64_t fileSize = 0;
    const std::string head = ReadHead(path, fileSize);
    if (IsLoadableSharedLibrary(head, fileSize))
        handle_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_)
        WhileReading(path, [] { throw Exception("Can't find DLL."); });
}

TSharedLibrary::~TSharedLibrary()
{
    ::dlclose(handle_);
}

void* TSharedLibrary::Find(const char* name) const
{
    return ::dlsym(handle_, name);
}

void* TSharedLibrary::Require(const char* name) const
{
    void* entry = Find(name);
    if (!entry)
        throw Exception(std::string("Can't find ") + name + ".");
    return entry;
}
