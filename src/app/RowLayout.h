#pragma once
// Rows of header and toolbar buttons whose pictures differ in width from
// language to language: each control takes the width of its picture, and
// the row is laid out edge to edge with a gap.

#include <vector>

class TControl;
class TiLoader;

// Left to right: the first control stays where it is; each following
// visible control starts gap pixels right of the previous placed one. Every
// control first keeps its media and loads them through loader.
void LayoutRow(const std::vector<TControl*>& controls, int gap, TiLoader* loader);
// Right to left: the first control keeps its right edge; each next visible
// control ends gap pixels left of the previous placed one.
void LayoutRowLeft(const std::vector<TControl*>& controls, int gap, TiLoader* loader);
