/*
 * Gives the repository folder as a path, from HEARTH_SOURCE_DIR.
 */
#include "support/SourceFolder.h"

std::filesystem::path SourceFolder()
{
    return HEARTH_SOURCE_DIR;
}
