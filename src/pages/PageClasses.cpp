/*
 * Registers the page engine's seven classes, transitions included, for component streams.
 */
#include "pages/PageClasses.h"

#include "pages/iPages.h"
#include "components/ClassRegistry.h"

void RegisterPageClasses()
{
    RegisterClasses<TiGroup, TiContainer, TiPage, TiPages, TiPagesProperty, TiTransitionProperty, TiTransition>();
}
