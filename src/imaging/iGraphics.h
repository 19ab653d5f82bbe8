#pragma once
// TiGraphic: an image resource of the scene engine and the way it draws
// itself into another graphic. It holds its pixels in memory (a TiBitmap,
// normally ibColor32 with the transparency in the alpha byte), in a display
// surface, or not at all (fills), and draws with a fill style, an alignment
// inside its Bounds and optional tiling. TiGraphicPublic publishes the
// settings so that scene items carry them in a component stream.
//
// Display surfaces are memory bitmaps on this platform (TiGraphicSurface):
// a surface-kind graphic behaves as one would on a video card (it copies and
// fills without locking, blends through a lock, reloads when the display
// says its surfaces were restored), only its pixels live in memory.

#include "core/iColors.h"
#include "core/iPoints.h"
#include "core/iRects.h"
#include "imaging/iAligns.h"
#include "imaging/iBitmaps.h"
#include "components/Components.h"
#include "components/Events.h"

#include <cstdint>
#include <memory>
#include <string>

class TCanvas;
class TMemoryCanvas;
class TiFiler;
class TiFilerItem;
class TiGraphic;

enum class TiGraphicFillStyle { idNone, idFill, idCopy, idBlend, idFillBlend };
HEARTH_ENUM_NAMES(TiGraphicFillStyle, "idNone", "idFill", "idCopy", "idBlend", "idFillBlend");

// A display surface: 32-bit pixels (blue, green, red, unused) in memory,
// with an optional source colour key for copies.
class TiGraphicSurface : public TiSurface {
public:
    TiGraphicSurface(int32_t width, int32_t height);
    // Wraps pixels owned by somebody else (a display's back surface).
    TiGraphicSurface(uint8_t* bits, int32_t width, int32_t height, int32_t pitch);

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t Pitch() const { return pitch_; }
    uint8_t* Bits() const { return bits_; }
    bool Locked() const { return locked_; }

    bool Lock(TiSurfaceDesc& desc) override;
    void Unlock() override;

    // The key of copies from this surface: pixels whose colour equals it
    // are left out.
    void SetColorKey(uint32_t key);
    void ClearColorKey() { keyed_ = false; }
    bool Keyed() const { return keyed_; }
    uint32_t ColorKey() const { return key_; }

    // Fills rect (cut to the surface) with color.
    void Fill(const TRect& rect, uint32_t color);
    // Copies source's part at sourcePoint into rect of this surface (both
    // cut to their surfaces), leaving out the source's keyed pixels when
    // useKey is set.
    void Blit(const TRect& rect, const TiGraphicSurface& source, TPoint sourcePoint, bool useKey);
    // A lost surface: its contents are gone (zeroed) until it is reloaded.
    void Lose();

private:
    std::unique_ptr<uint8_t[]> memory_;
    uint8_t* bits_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t pitch_ = 0;
    bool locked_ = false;
    bool keyed_ = false;
    uint32_t key_ = 0;
};

// What a graphic asks of the scene display it is bound to. The display
// keeps a list of its graphics and tells each of them, through
// DisplayDestroying and SurfacesRestored, when it goes away and when its
// surfaces were restored after they were lost.
class TiGraphicDisplay {
public:
    virtual ~TiGraphicDisplay() = default;
    // The back surface frames are drawn into; nullptr while there is none.
    virtual TiGraphicSurface* BackSurface() = 0;
    virtual void GraphicRegister(TiGraphic* graphic) = 0;
    virtual void GraphicUnregister(TiGraphic* graphic) = 0;

protected:
    TiGraphicDisplay() = default;
    TiGraphicDisplay(const TiGraphicDisplay&) = default;
    TiGraphicDisplay& operator=(const TiGraphicDisplay&) = default;
};

// Notices of the display to its graphics.
enum class TiGraphicNotice { gnDisplayDestroying, gnSurfacesRestored };

class TiGraphic : public TPersistent {
    HEARTH_CLASS(TiGraphic, TPersistent)
    TiGraphic();
    ~TiGraphic() override;
    TiGraphic(const TiGraphic&) = delete;
    TiGraphic& operator=(const TiGraphic&) = delete;

    // Kinds of pixels and of targets.
    static constexpr uint8_t kNone = 0;
    static constexpr uint8_t kMemory = 1;
    static constexpr uint8_t kSurface = 2;

    // The pixels exist (or nothing needs to be loaded).
    bool Prepared() const { return prepared_; }
    uint8_t Kind() const { return kind_; }
    uint8_t DrawKind() const { return drawKind_; }
    bool Memory() const { return memory_; }
    bool MemorySurface() const { return memorySurface_; }
    TiGraphicDisplay* Display() const { return display_; }
    TRect Bounds() const { return bounds_; }
    TiFiler* Filer() const { return filer_; }
    void SetFiler(TiFiler* filer) { filer_ = filer; }
    const std::string& FileBitmap() const { return fileBitmap_; }
    const std::string& FileMask() const { return fileMask_; }
    TiBitmap* Image() const { return image_.get(); }
    TiBitmap* MaskImage() const { return maskImage_.get(); }
    TiGraphicSurface* Surface() const { return surface_; }
    bool WrapsDisplaySurface() const { return wrapsDisplaySurface_; }
    bool WrapsForeignSurface() const { return wrapsForeignSurface_; }
    bool UseDIB() const { return useDIB_; }
    uint32_t SurfaceColor() const { return surfaceColor_; }
    bool MemoryLocked() const { return memoryLocked_; }
    bool CanvasLocked() const { return canvasLocked_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    // The size of a blank graphic (loaded without files).
    void SetSize(int32_t width, int32_t height);
    TPoint SourceOffset() const { return sourceOffset_; }
    void SetSourceOffset(TPoint offset) { sourceOffset_ = offset; }
    TiGraphicFillStyle FillStyle() const { return fillStyle_; }
    bool FillTransparent() const { return fillTransparent_; }
    TColor FillColor() const { return fillColor_; }
    uint8_t FillAlpha() const { return fillAlpha_; }
    bool RepeatHorz() const { return repeatHorz_; }
    bool RepeatVert() const { return repeatVert_; }
    TiAlignHorz AlignHorz() const { return alignHorz_; }
    TiAlignVert AlignVert() const { return alignVert_; }
    bool MirrorOnLoad() const { return mirrorOnLoad_; }
    bool FlipOnLoad() const { return flipOnLoad_; }

    // Called with the owner it was set up with after a published setting
    // changed.
    TNotifyEvent OnChange;
    TObject* ChangeOwner = nullptr;

    // --- Settings ---

    void SetFileBitmap(const std::string& name);
    void SetFileMask(const std::string& name);
    void SetFillStyle(TiGraphicFillStyle style);
    void SetMemory(bool value);
    void SetMemorySurface(bool value);
    void SetDrawKind(uint8_t kind);
    void SetKind(uint8_t kind);
    void SetUseDIB(bool value);
    void SetFillTransparent(bool value);
    void SetFillColor(TColor color);
    void SetFillAlpha(uint8_t alpha);
    void SetRepeatHorz(bool value);
    void SetRepeatVert(bool value);
    void SetAlignHorz(TiAlignHorz value);
    void SetAlignVert(TiAlignVert value);
    void SetMirrorOnLoad(bool value);
    void SetFlipOnLoad(bool value);
    void SetBounds(const TRect& rect) { bounds_ = rect; }
    void SetDisplay(TiGraphicDisplay* display);

    // --- Life ---

    void SetLoaded(bool loaded);
    // SetLoaded(true); returns Prepared.
    bool Prepare();
    // Loads by Kind; true when the graphic is now prepared. Never raises.
    virtual bool Load();
    virtual void Unload();
    void Assign(const TPersistent& source) override;

    // Becomes the display's back surface (kind 2, no files, its size);
    // false releases the binding.
    void BindToDisplay(bool bind);
    // Uses a surface handed in from outside (kind 2); nullptr releases it.
    void WrapSurface(TiGraphicSurface* surface);
    // Memory kind: true. Surface kind: locks the surface into Image; false
    // when the lock fails.
    bool LockMemory();
    void UnlockMemory();
    // Takes the drawing canvas of the pixels (a surface's, after releasing
    // the memory lock); false when there are no 32-bit pixels to draw on.
    // The canvas keeps its font and brush while the pixels stay.
    bool LockCanvas();
    void UnlockCanvas() { canvasLocked_ = false; }
    // While locked.
    TCanvas* Canvas() const;
    void UnlockAll();

    // --- Drawing ---

    void Fill();
    virtual void DrawGraphic(TiGraphic& target);
    // Whether drawing into a memory target writes every pixel of area with
    // a result that does not depend on what was there (an opaque fill, or a
    // plain copy whose tiles cover it).
    bool CoversOpaquely(const TRect& area) const;
    // Transparency at a picture point (0 opaque, 255 invisible or outside).
    uint8_t AlphaAt(TPoint point) const;
    // Text with the canvas's font; mode 0 a single line, 1 lines as
    // written, 2 word wrap; alignment 0 left, 1 centre, 2 right. Without a
    // canvas MeasureText answers size and DrawTextIn draws nothing.
    TPoint MeasureText(const std::string& text, TPoint size, int mode);
    void DrawTextIn(const std::string& text, const TRect& rect, int mode, int alignment);

    // A notice of the display this graphic is registered with.
    void DisplayNotice(TiGraphicNotice notice);

protected:
    void Changed();

private:
    void KindUpdate();
    // Runs change between an unload and, when the graphic was loaded, a
    // load again.
    template <class Change>
    void Reloading(Change change);
    void ApplyColorKey();
    bool LoadMemory();
    bool LoadSurface();
    // The picture of a file of the filer in style, or null when it cannot
    // be read or decoded.
    std::unique_ptr<TiBitmap> Decode(const std::string& name, TiBitmapStorage storage, TiBitmapStyle style);
    void FillTarget(TiGraphic& target, const TRect& clip);
    void DrawTile(TiGraphic& target, const TRect& tile, TPoint source);
    const TiBitmap* MemoryPicture() const;

    bool prepared_ = false;
    uint8_t kind_ = kNone;
    bool memory_ = false;
    bool memorySurface_ = false;
    TiGraphicDisplay* display_ = nullptr;
    uint8_t drawKind_ = kNone;
    TRect bounds_;
    TiFiler* filer_ = nullptr;
    std::string fileBitmap_;
    std::string fileMask_;
    std::unique_ptr<TiBitmap> image_;
    std::unique_ptr<TiBitmap> maskImage_;
    std::unique_ptr<TiGraphicSurface> ownSurface_;
    TiGraphicSurface* surface_ = nullptr;
    bool wrapsDisplaySurface_ = false;
    bool wrapsForeignSurface_ = false;
    bool useDIB_ = false;
    uint32_t surfaceColor_ = 0;
    bool memoryLocked_ = false;
    bool canvasLocked_ = false;
    std::unique_ptr<TMemoryCanvas> canvas_;
    uint8_t* canvasBits_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    TPoint sourceOffset_;
    TiGraphicFillStyle fillStyle_ = TiGraphicFillStyle::idNone;
    bool fillTransparent_ = false;
    TColor fillColor_ = 0;
    uint8_t fillAlpha_ = 0;
    bool repeatHorz_ = false;
    bool repeatVert_ = false;
    TiAlignHorz alignHorz_ = TiAlignHorz::ihLeft;
    TiAlignVert alignVert_ = TiAlignVert::ivTop;
    bool mirrorOnLoad_ = false;
    bool flipOnLoad_ = false;
};

// The picture of a file of filer, decoded into storage and converted to
// style; null when there is no such file or it cannot be decoded.
std::unique_ptr<TiBitmap> DecodeFilerPicture(TiFiler* filer, const std::string& name, TiBitmapStorage storage,
                                             TiBitmapStyle style);

// The same graphic with its settings published for component streams.
class TiGraphicPublic : public TiGraphic {
    HEARTH_CLASS(TiGraphicPublic, TiGraphic)
    TiGraphicPublic() = default;
};
