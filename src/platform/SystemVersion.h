#pragma once
// The version of the operating system the window services answer for. Some
// window features depend on it (a window class may ask for a drop shadow
// only from NT 5.1 on); the platform layer stands in for NT 6.1, whose
// window services it provides. Tests choose other versions.

struct TSystemVersion {
    bool NtFamily = true;
    int Major = 6;
    int Minor = 1;
};

TSystemVersion SystemVersion();
void SetSystemVersion(const TSystemVersion& version);
