#pragma once
// Drawing the title's SVG documents with Qt Svg. The document gives the
// picture's size (its width and height). Whatever Qt Svg reports about a
// document (an element it cannot place, a value it cannot read) fails the
// build, and so does a text in a family that is not one of the title's
// fonts, so a slip never passes as a blank or a stray font.

#include <QImage>

#include <set>
#include <string>

// The document drawn on a transparent picture (premultiplied ARGB).
QImage RenderSvg(const std::string& svg, const std::set<std::string>& families, const std::string& where);

// The width in pixels of text drawn as an SVG text of that family and
// font-size; bold or normal weight.
double SvgTextWidth(const std::string& text, const std::string& family, double size, bool bold);
