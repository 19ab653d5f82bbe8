#include "core/CodePages.h"

#include <algorithm>

namespace {

TCodePage& ActiveCodePageStorage()
{
    static TCodePage codePage = [] {
        TCodePage fromBuild = TCodePage::cp1250;
        CodePageOfLanguage(HEARTH_LANGUAGE, fromBuild);
        return fromBuild;
    }();
    return codePage;
}

unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

unsigned char UpperAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

} // namespace

bool CodePageOfLanguage(const std::string& language, TCodePage& codePage)
{
    if (language == "pl" || language == "en" || language == "de" || language == "cz")
        codePage = TCodePage::cp1250;
    else if (language == "lt" || language == "lv")
        codePage = TCodePage::cp1257;
    else if (language == "ru")
        codePage = TCodePage::cp1251;
    else
        return false;
    return true;
}

TCodePage ActiveCodePage()
{
    return ActiveCodePageStorage();
}

void SetActiveCodePage(TCodePage codePage)
{
    ActiveCodePageStorage() = codePage;
}

// First version: ASCII case only; the code page tables replace it.
std::string AnsiLowerCase(const std::string& s)
{
    return LowerCaseAscii(s);
}

std::string AnsiUpperCase(const std::string& s)
{
    return UpperCaseAscii(s);
}

int AnsiCompareStr(const std::string& a, const std::string& b)
{
    return a.compare(b);
}

int AnsiCompareText(const std::string& a, const std::string& b)
{
    return CompareTextAscii(a, b);
}

bool AnsiSameText(const std::string& a, const std::string& b)
{
    return AnsiCompareText(a, b) == 0;
}

int CompareTextAscii(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = LowerAscii(static_cast<unsigned char>(a[i]));
        const int cb = LowerAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameTextAscii(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

std::string LowerCaseAscii(const std::string& s)
{
    std::string result = s;
    for (char& c : result)
        c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    return result;
}

std::string UpperCaseAscii(const std::string& s)
{
    std::string result = s;
    for (char& c : result)
        c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
    return result;
}
