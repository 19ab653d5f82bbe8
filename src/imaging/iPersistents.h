#pragma once
// The base of the sub-objects that a control or a container owns and that
// load media of their own: effect bitmaps, masks, filter chains, transitions,
// bitmap lists. Each knows the windowed container it is drawn in, asks it to
// redraw when it changes, and loads and unloads its media when its owner does.

#include "components/Components.h"
#include "platform/WinControls.h"

class TiLoader;

// What owns the loader of a tree of windows: a page set. GetLoader finds the
// nearest one among the container and its parents.
class TiLoaderSource {
public:
    virtual ~TiLoaderSource() = default;
    virtual TiLoader* Loader() = 0;
};

class TiPersistent : public TPersistent {
    HEARTH_CLASS(TiPersistent, TPersistent)
    TiPersistent() = default;
    TiPersistent(const TiPersistent&) = delete;
    TiPersistent& operator=(const TiPersistent&) = delete;

    // The container this object is drawn in; not owned, and forgotten when
    // the container is destroyed.
    TWinControl* Container() const { return container_; }
    virtual void SetContainer(TWinControl* container);

    // Asks the container to redraw. A container that composes its children
    // into a back buffer overrides Invalidate to mark its whole area dirty
    // there; any other windowed control simply repaints. Nothing without a
    // container.
    virtual void Changed();

    // Media. The base only sets or clears the Loaded flag.
    bool Loaded() const { return loaded_; }
    // loader may be null: files are then read from the folder directly.
    virtual void Load(TiLoader* loader);
    virtual void Unload();
    // When loaded: Unload, then Load with GetLoader.
    virtual void Reload();

    // The loader of the nearest page set among the container and its
    // parents; null when there is none.
    TiLoader* GetLoader() const;

protected:
    void SetLoaded(bool loaded) { loaded_ = loaded; }

private:
    TComponentRef<TWinControl> container_;
    bool loaded_ = false;
};
