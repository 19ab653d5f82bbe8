#pragma once
// The address sheet on paper: A4 pages fitted into the printer's printable
// area, each with the page header (the district's or commune's name, the
// line of commune, district and voivodeship, a rule) and the footer, and
// the sheet's three sections below, 170 mm wide from 20 mm. A heading or an
// office goes on the current page only when at least 50 mm of the 238 mm
// content height remain before it and it fits; otherwise a new page begins.

#include "app/AddressSheet.h"

#include <string>

class TPrinter;

// Prints the sheet as one document on printer (begun and ended here);
// footer is the text at the foot of each page, polish whether the title is
// the Polish one (its header sits higher). Returns the number of pages.
int PrintAddressSheet(TPrinter& printer, const TiAddressSheet& sheet, const std::string& footer, bool polish);
