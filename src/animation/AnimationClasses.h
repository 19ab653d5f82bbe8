#pragma once
// The stream classes of the animation system: the frame director, the
// actions (so that action scripts can name them) and menus.

void RegisterAnimationClasses();
