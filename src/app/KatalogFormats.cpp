/*
 * Turns stored fixed-point integers into catalogue text by inserting separators into their decimal
 * digits.
 */
#include "app/KatalogFormats.h"

std::string FormatTenths(int32_t tenths)
{
    if (tenths == 0)
        return "-";
    std::string text = std::to_string(tenths);
    text.insert(text.size() - 1, ",");
    return text;
}

std::string FormatMoney(int32_t hundredths)
{
    if (hundredths == 0)
        return "";
    std::string text = std::to_string(hundredths);
    text.insert(text.size() >= 2 ? text.size() - 2 : 0, ",");
    // For example, 1234567 gives "12345,67", which is 8 characters long, so a space goes before
    // the last 6: "12 345,67".
    if (text.size() > 6)
        text.insert(text.size() - 6, " ");
    if (text.size() > 10)
        text.insert(text.size() - 10, " ");
    return text;
}
