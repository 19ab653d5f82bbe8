#pragma once
// TiFurnitureOldMaster: the catalogue of furniture pieces that the user
// places on a design's plans. It holds the sprite sheets (8-bit gray
// pictures: per piece one row of four square cells, shade and mask seen
// straight and diagonally), the pieces' captions and colours, the groups
// (plans) pieces may be dropped on, and the selection. It draws nothing.
//
// Every TiFurnitureOldItem with this master is listed here, in the order
// they were attached; the arrangement of a plan is written and read here.

#include "app/FurnitureArrangement.h"
#include "core/StringLists.h"
#include "core/iColors.h"
#include "pages/iEffectControls.h"
#include "platform/Input.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TiBitmap24;
class TiBitmap8;
class TiFurnitureOldItem;
class TiGroup;

// The five level images of one plan view, level 1 first (null where the
// view has none).
using TiPlanImages = std::array<TControl*, kFurniturePlans>;

class TiFurnitureOldMaster : public TiEffectControl {
    HEARTH_CLASS(TiFurnitureOldMaster, TiEffectControl)
    // Color 255, ColorHovered 16711680, ColorSelected 32768.
    explicit TiFurnitureOldMaster(TComponent* owner);
    ~TiFurnitureOldMaster() override;

    // The sprite sheets, one file each.
    TStringList* ItemFiles() { return &itemFiles_; }
    // One caption per piece through all sheets in order ("^" breaks a line).
    TStringList* ItemCaptions() { return &itemCaptions_; }
    // Per sheet: "normal,active,unused" colour texts; an empty part is the default.
    TStringList* ItemColors() { return &itemColors_; }
    TColor ColorHovered() const { return colorHovered_; }
    void SetColorHovered(TColor value) { colorHovered_ = value; }
    TColor ColorSelected() const { return colorSelected_; }
    void SetColorSelected(TColor value) { colorSelected_ = value; }
    // The groups pieces may be dropped on (1..4), tried in this order.
    TiGroup* ItemGroup(int n) const;
    void SetItemGroup(int n, TiGroup* group);
    TiGroup* ItemGroup1() const { return ItemGroup(1); }
    void SetItemGroup1(TiGroup* group) { SetItemGroup(1, group); }
    TiGroup* ItemGroup2() const { return ItemGroup(2); }
    void SetItemGroup2(TiGroup* group) { SetItemGroup(2, group); }
    TiGroup* ItemGroup3() const { return ItemGroup(3); }
    void SetItemGroup3(TiGroup* group) { SetItemGroup(3, group); }
    TiGroup* ItemGroup4() const { return ItemGroup(4); }
    void SetItemGroup4(TiGroup* group) { SetItemGroup(4, group); }

    // The selected piece; setting null deselects every piece and fires
    // OnItemSelected.
    TiFurnitureOldItem* ItemSelected() const;
    void SetItemSelected(TiFurnitureOldItem* item);

    TNotifyEvent OnItemSelected;
    TMouseEvent OnItemMouseDown;
    TMouseMoveEvent OnItemMouseMove;
    TMouseEvent OnItemMouseUp;

    // --- Pieces ---

    int ItemCount() const { return static_cast<int>(items_.size()); }
    TiFurnitureOldItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    void Attach(TiFurnitureOldItem* item);
    void Detach(TiFurnitureOldItem* item);
    // The placed (not template) pieces of a group, in order.
    std::vector<TiFurnitureOldItem*> PlacedItems(const TiGroup* group) const;
    // Destroys the placed pieces of a group.
    void DestroyPlaced(const TiGroup* group);

    // --- Sheets, colours, captions ---

    // The decoded sheet, or null when it is missing or failed.
    const TiBitmap8* Sheet(int file) const;
    // Cell size and piece count of a sheet (0 when missing).
    int CellSize(int file) const;
    int RowCount(int file) const;
    // The colour of a piece of sheet file in that state.
    TColor ItemColor(int file, bool hovered, bool selected) const;
    // Index of a piece's caption: the rows of every earlier sheet plus row.
    int CaptionIndex(int file, int row) const;
    // Its caption, "^" still in it; empty when there is none.
    std::string Caption(int file, int row) const;

    // --- Arrangements ---

    // The placed pieces of group as an arrangement against the level images.
    std::string Serialise(const TiGroup* group, const TiPlanImages& images, bool mirrored) const;
    // Creates a piece in group for every record (owner and parent the
    // master's). Records of a level the view has no image for are left out.
    void Parse(const std::string& arrangement, TiGroup* group, const TiPlanImages& images, bool mirrored);
    // Draws the placed pieces of group that belong to level (0..4) into
    // picture, which holds that level image's pixels at scale (1 = as on
    // screen).
    void RenderLevel(const TiGroup* group, const TiPlanImages& images, int level, TiBitmap24& picture,
                     double scale = 1.0) const;
    // Draws the pieces of arrangement that belong to level (0..4) into
    // picture, which holds that level's unmirrored plan at scale, without
    // placing any piece on the plans.
    void RenderArrangement(const std::string& arrangement, int level, TiBitmap24& picture, double scale = 1.0);

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    // The sheets are read, then every piece is cut from them.
    void Load(TiLoader* loader) override;

protected:
    void LoadMedia(TiLoader* loader) override;
    void UnloadMedia() override;

private:
    struct TSheetColors {
        TColor Normal = kUnset;
        TColor Active = kUnset;
        TColor Unused = kUnset;
    };
    static constexpr TColor kUnset = 16777216;
    void ParseColors();
    // Draws item's picture with its top left at (left, top) of the
    // unscaled plan into picture at scale.
    static void DrawPiece(const TiFurnitureOldItem& item, int left, int top, TiBitmap24& picture, double scale);

    TStringList itemFiles_;
    TStringList itemCaptions_;
    TStringList itemColors_;
    TColor colorHovered_ = 16711680;
    TColor colorSelected_ = 32768;
    std::array<TComponentRef<TiGroup>, 4> groups_;
    std::vector<TiFurnitureOldItem*> items_;
    std::vector<std::unique_ptr<TiBitmap8>> sheets_;
    std::vector<TSheetColors> colors_;
};
