#pragma once
// The arrangement of the furniture on a design's plans, as a text: one
// record per piece, records joined with "|", a record being six decimal
// integers joined with ",":
//
//     plan, dx, dy, sheet, row, rotation
//
// plan is the level image (0..4) the piece belongs to and (dx, dy) the
// piece's centre relative to that image's centre, always for the unmirrored
// plan. An empty text is no pieces.
//
// The text comes from the user's settings and the projects file, so it is
// outside data: a record that does not read whole, or names a level or a
// rotation that cannot be, is left out and the records around it still
// count.

#include <string>
#include <vector>

struct TiFurnitureRecord {
    int Plan = 0;
    int DX = 0;
    int DY = 0;
    int File = 0;
    int Index = 0;
    int Rotation = 0;
    bool operator==(const TiFurnitureRecord&) const = default;
};

using TiFurnitureRecords = std::vector<TiFurnitureRecord>;

// Plans (level images) per view and rotations of a piece.
constexpr int kFurniturePlans = 5;
constexpr int kFurnitureRotations = 8;

// The records that read whole, in order.
TiFurnitureRecords ParseArrangement(const std::string& text);
// One record read; false when it is not six integers (surrounding spaces
// are not allowed, nor numbers beyond 32 bits) or its plan or rotation is
// out of range.
bool ParseFurnitureRecord(const std::string& text, TiFurnitureRecord& record);
// The text of the records.
std::string ArrangementText(const TiFurnitureRecords& records);

// The level a piece centred at x belongs to: the image with the smallest
// horizontal gap to x (0 when x lies over it), the earlier image on a tie.
// images holds (left, width) per level; a level with width below 1 is not
// there. -1 when no level is there.
struct TiPlanSpan {
    int Left = 0;
    int Width = 0;
};
int NearestPlan(const std::vector<TiPlanSpan>& images, int x);
