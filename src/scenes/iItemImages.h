#pragma once
// TiItemImages: an item that shows one of several pictures (Files, one file
// name a line; an empty line is an empty slot). Only the active picture is
// loaded unless FilesLoadAll keeps them all, so switching FileActive costs
// one decode, or nothing.

#include "core/StringLists.h"
#include "scenes/iFills.h"

#include <memory>
#include <vector>

class TiItemImages : public TiItem {
    HEARTH_CLASS(TiItemImages, TiItem)
    explicit TiItemImages(TComponent* owner);
    ~TiItemImages() override;

    TStringList* Files() { return &files_; }
    // Replaces the list, preparing the pictures again when they were.
    void SetFiles(const TStringList& files);
    bool FilesLoadAll() const { return filesLoadAll_; }
    void SetFilesLoadAll(bool value) { filesLoadAll_ = value; }
    int32_t FileActive() const { return fileActive_; }
    void SetFileActive(int32_t index);
    bool FlipHorz() const { return flipHorz_; }
    void SetFlipHorz(bool value);
    bool FlipVert() const { return flipVert_; }
    void SetFlipVert(bool value);
    // The fill of a slot while prepared; null for an empty slot.
    TiFill* SlotFill(int index) const;

    bool DoPrepareOn() override;
    void DoPrepareOff() override;
    void BoundsUpdate() override;
    void DoFrameRender() override;

protected:
    TiPointReal NaturalSize() const override;

private:
    void ChangeNotice();

    TStringList files_;
    bool filesLoadAll_ = false;
    int32_t fileActive_ = 0;
    bool flipHorz_ = false;
    bool flipVert_ = false;
    std::vector<std::unique_ptr<TiFill>> fills_;
};
