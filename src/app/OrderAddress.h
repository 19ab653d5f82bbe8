#pragma once
// The web address of a design's order page on the design studio's server.

#include <string>

// The catalogue's number on the studio's order pages.
inline constexpr const char* kOrderCatalogue = "3090300";

// server (an "http://" or "https://" address, a content setting) followed
// by "domek-zamow.php?KatID=3090300&ProjID=" and the design's identifier.
// The identifier is percent-encoded, so whatever it holds stays the value
// of ProjID. Empty when server is not a web address.
std::string OrderAddress(const std::string& server, const std::string& identifier);

// Whether text is an "http://" or "https://" address with a host.
bool IsWebAddress(const std::string& text);
