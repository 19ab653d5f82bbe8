/*
 * Implements the owned sub-object base: Changed invalidates the container, Load and Unload only
 * set the loaded flag, and GetLoader finds a loader through the container's parents.
 */
#include "imaging/iPersistents.h"

const TClassInfo& TiPersistent::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiPersistent>("TiPersistent", {});
    return info;
}

void TiPersistent::SetContainer(TWinControl* container)
{
    container_ = container;
}

void TiPersistent::Changed()
{
    if (TWinControl* container = container_)
        container->Invalidate();
}

void TiPersistent::Load(TiLoader*)
{
    loaded_ = true;
}

void TiPersistent::Unload()
{
    loaded_ = false;
}

void TiPersistent::Reload()
{
    // An object that was never loaded stays unloaded.
    if (!loaded_)
        return;
    Unload();
    Load(GetLoader());
}

TiLoader* TiPersistent::GetLoader() const
{
    // The container itself is checked first; a null container yields null.
    for (TWinControl* control = container_; control; control = control->Parent()) {
        if (auto* source = dynamic_cast<TiLoaderSource*>(control))
            return source->Loader();
    }
    return nullptr;
}
