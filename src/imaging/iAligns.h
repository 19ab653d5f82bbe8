#pragma once
// Placement and direction values shared by the graphics of both engines,
// effect bitmaps, scene items and texts.

#include "components/EnumNames.h"

enum class TiAlignHorz { ihLeft, ihCenter, ihRight };
HEARTH_ENUM_NAMES(TiAlignHorz, "ihLeft", "ihCenter", "ihRight");

enum class TiAlignVert { ivTop, ivCenter, ivBottom };
HEARTH_ENUM_NAMES(TiAlignVert, "ivTop", "ivCenter", "ivBottom");

enum class TiDirection { idUp, idRight, idDown, idLeft };
HEARTH_ENUM_NAMES(TiDirection, "idUp", "idRight", "idDown", "idLeft");

enum class TiOrientation { ioHorz, ioVert };
HEARTH_ENUM_NAMES(TiOrientation, "ioHorz", "ioVert");
