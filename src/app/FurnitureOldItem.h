#pragma once
// TiFurnitureOldItem: one piece of furniture, cut from its master's sprite
// sheet in one of eight turns (45 degrees apart) and painted in the colour
// of its state through its mask. A template piece lies in the catalogue:
// pressing it draws out a new piece that follows the mouse and stays where
// it is dropped on a plan. A placed piece is dragged within its plan,
// turned, and removed.

#include "components/EnumNames.h"
#include "pages/iEffectControls.h"
#include "platform/Cursors.h"

#include <memory>

class TiBitmap24;
class TiBitmap8;
class TiFurnitureOldMaster;

enum class TiFurnitureOldRotation { irTop, irTopLeft, irLeft, irBottomLeft, irBottom, irBottomRight, irRight, irTopRight };
HEARTH_ENUM_NAMES(TiFurnitureOldRotation, "irTop", "irTopLeft", "irLeft", "irBottomLeft", "irBottom", "irBottomRight",
                  "irRight", "irTopRight");

class TiFurnitureOldItem : public TiEffectControl {
    HEARTH_CLASS(TiFurnitureOldItem, TiEffectControl)
    explicit TiFurnitureOldItem(TComponent* owner);
    // Leaves its master (and its selection).
    ~TiFurnitureOldItem() override;

    TiFurnitureOldMaster* Master() const { return master_; }
    void SetMaster(TiFurnitureOldMaster* master);
    int ItemFile() const { return itemFile_; }
    void SetItemFile(int value);
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int value);
    TiFurnitureOldRotation ItemRotation() const { return rotation_; }
    void SetItemRotation(TiFurnitureOldRotation value);
    int Rotation() const { return static_cast<int>(rotation_); }
    // Turns by steps of 45 degrees (positive counter-clockwise), wrapping.
    void Turn(int steps);
    bool ItemFlip() const { return flip_; }
    void SetItemFlip(bool value);
    bool ItemTemplate() const { return template_; }
    void SetItemTemplate(bool value);
    int ItemDX() const { return itemDX_; }
    void SetItemDX(int value) { itemDX_ = value; }
    int ItemDY() const { return itemDY_; }
    void SetItemDY(int value) { itemDY_ = value; }
    bool Hovered() const { return hovered_; }
    void SetHovered(bool value);
    bool Selected() const { return selected_; }
    // Selecting deselects every other piece of the master.
    void SetSelected(bool value);
    // The centre of the picture (left + ItemDX div 2, top + ItemDY div 2).
    TPoint Centre() const;
    // Whether it has a picture (its sheet is there and holds its row).
    bool HasPicture() const;
    // The cut shade, mask and coloured picture (empty without a picture).
    const TiBitmap8& Mask() const { return *mask_; }
    const TiBitmap24& Picture() const { return *picture_; }

    // Cuts the picture again from the master's sheet.
    void Cut();
    // The coloured picture again, for a change of state or colours.
    void Colour();
    // Moves by (dx, dy), kept inside its group.
    void MoveWithin(int dx, int dy);

    // --- TiControl ---

    void Paint(TiBitmap24& buffer) override;
    bool HitTest(int x, int y) const override;
    void Load(TiLoader* loader) override;
    void DoLButtonDown(const TMouseMessage& message) override;
    void DoLButtonUp(const TMouseMessage& message) override;
    void DoMouseMove(const TMouseMessage& message) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

private:
    void TakeSelection(bool value);
    void BeginDragOut(const TMouseMessage& message);
    void DropDragged();
    void Place();

    TComponentRef<TiFurnitureOldMaster> master_;
    int itemFile_ = 0;
    int itemIndex_ = 0;
    TiFurnitureOldRotation rotation_ = TiFurnitureOldRotation::irTop;
    bool flip_ = false;
    bool template_ = false;
    int itemDX_ = 0;
    int itemDY_ = 0;
    bool hovered_ = false;
    bool selected_ = false;
    std::unique_ptr<TiBitmap8> shade_;
    std::unique_ptr<TiBitmap8> mask_;
    std::unique_ptr<TiBitmap24> picture_;
    // A template's piece being drawn out, and where the press was.
    TComponentRef<TiFurnitureOldItem> dragged_;
    TPoint pressAt_{0, 0};
    TCursor savedCursor_ = 0;
    bool cursorSaved_ = false;

    friend class TiFurnitureOldMaster;
};
