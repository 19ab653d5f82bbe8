#pragma once
// The scene engine's classes for component streams.

// Registers TiDirector, TiScene, TiLayer, TiItem, TiItemFill, TiDisplay, TiText, TiScroller, TiRuler, TiMap and TiVideo.
// Called once at start-up by whoever reads streams.
void RegisterSceneClasses();
