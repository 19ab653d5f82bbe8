#pragma once
// How the catalogue shows its numbers.

#include <cstdint>
#include <string>

// Tenths: "," before the last digit (1234 → "123,4", 5 → ",5"); 0 is "-".
std::string FormatTenths(int32_t tenths);
// Hundredths of a zloty: "," before the last two digits, a space before the
// last 6 characters when longer than 6 and before the last 10 when longer
// than 10 (123456789 → "1 234 567,89"); 0 is empty.
std::string FormatMoney(int32_t hundredths);
