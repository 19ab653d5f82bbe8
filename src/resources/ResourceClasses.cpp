/*
 * Registers the archive, loader and filer classes so that component streams can create them by
 * name.
 */
#include "resources/ResourceClasses.h"

#include "components/ClassRegistry.h"
#include "resources/iFilers.h"
#include "resources/iLoaders.h"
#include "resources/iStorages.h"

void RegisterResourceClasses()
{
    RegisterClasses<TiStorage, TiLoader, TiFiler, TiFilerDirectory, TiDirectorFiler>();
}
