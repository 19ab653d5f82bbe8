/*
 * Builds the web address of a design's order page and checks that a server setting is an http or
 * https address with a host. The scheme test ignores letter case, and the identifier is
 * percent-encoded before it is appended.
 */
#include "app/OrderAddress.h"

#include <cctype>

namespace {

bool Unreserved(unsigned char c)
{
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~';
}

std::string PercentEncoded(const std::string& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // isalnum may accept bytes above 0x7f in some locales; the second test keeps every
        // non-ASCII byte encoded, so a UTF-8 letter becomes two or more %XX triples.
        if (Unreserved(c) && c < 0x80) {
            encoded += ch;
        } else {
            encoded += '%';
            // High nibble, then low nibble: a space (0x20) becomes "%20".
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        }
    }
    return encoded;
}

std::string LowerAscii(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

bool IsWebAddress(const std::string& text)
{
    const std::string lower = LowerAscii(text);
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (lower.starts_with(prefix)) {
            const std::string rest = text.substr(prefix.size());
            // Nothing, a path, a query or a fragment straight after the scheme means there is no
            // host.
            if (rest.empty() || rest[0] == '/' || rest[0] == '?' || rest[0] == '#')
                return false;
            for (const char c : text) {
                if (static_cast<unsigned char>(c) <= ' ' || c == '\x7f')
                    return false;
            }
            return true;
        }
    }
    return false;
}

std::string OrderAddress(const std::string& server, const std::string& identifier)
{
    // A query or fragment in the server would swallow the appended page name.
    if (!IsWebAddress(server) || server.find_first_of("?#") != std::string::npos)
        return {};
    std::string address = server;
    // back() is safe here: a string that passes IsWebAddress is never empty.
    if (address.back() != '/')
        address += '/';
    return address + "domek-zamow.php?KatID=" + kOrderCatalogue + "&ProjID=" + PercentEncoded(identifier);
}
