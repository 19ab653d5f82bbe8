#pragma once
// The single-instance guard: every running copy of the program holds a
// shared lock on a file named after the program file's full path; a copy is
// the first when it could lock the file exclusively, that is when no other
// copy held it. A copy started from another folder locks another file and is
// not counted. The system drops the locks of a process that ends, however it
// ends.

#include <string>

class TSingleInstance {
public:
    // name: the program file's full path; folder: where the lock file lives
    // (empty: the user's runtime folder).
    explicit TSingleInstance(const std::string& name, const std::string& folder = {});
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True when no other copy held the name. A copy that could not take
    // its lock at all is not the first.
    bool First() const { return first_; }
    // Gives the lock back (the destructor does too).
    void Release();

private:
    int file_ = -1;
    bool first_ = false;
};
