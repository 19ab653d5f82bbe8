#include "core/ReadingFiles.h"

namespace {

// The last error noted on this thread. Holding the error keeps it alive, so
// its address cannot pass to a later error while the note stands.
struct TReadingNote {
    std::exception_ptr Held;
    const std::exception* Error = nullptr;
    std::string File;
};

TReadingNote& Note()
{
    thread_local TReadingNote note;
    return note;
}

} // namespace

void NoteReadingFile(const std::exception& error, const std::string& file)
{
    TReadingNote& note = Note();
    if (note.Error == &error || file.empty())
        return;
    note.Held = std::current_exception();
    note.Error = &error;
    note.File = file;
}

std::string ReadingFileOf(const std::exception& error)
{
    const TReadingNote& note = Note();
    return note.Error == &error ? note.File : std::string();
}
