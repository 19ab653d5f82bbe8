#pragma once
// The classes of slide shows, effect groups, scrollers, rulers and frame
// animations for component streams.

// Registers TiEffectSlideShow, TiEffectGroup, TiEffectScroller,
// TiEffectRuler, TiAnimationOld and TiAnimationTileOld, with the persistent
// classes they own. Called once at start-up by whoever reads streams.
void RegisterSlideShowClasses();
