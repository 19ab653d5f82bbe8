#pragma once
// Names that integer properties accept in component streams besides numbers:
// colours ("clWhite", "clBtnFace"), cursors ("crHandPoint") and font
// character sets ("EASTEUROPE_CHARSET").
//
//     Property("Color", &TiContainer::Color, &TiContainer::SetColor).WithIdents(&ColorIdents())

#include "components/PropertyInfo.h"

const TIntegerIdents& ColorIdents();
const TIntegerIdents& CursorIdents();
const TIntegerIdents& CharsetIdents();
