#pragma once
// The page engine's classes for component streams.

// Registers TiGroup, TiContainer, TiPage, TiPages and the transitions'
// persistent classes. Called once at start-up by whoever reads streams.
void RegisterPageClasses();
