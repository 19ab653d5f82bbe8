/*
 * Holds a drawable picture in one of two forms and draws it into another graphic. One form is a
 * memory bitmap decoded from files: a colour picture, a gray mask, or both joined through
 * LoadAlpha. The other is a 32-bit surface tied to a display. KindUpdate derives the form (kind_)
 * from the fill style, the target's form (drawKind_) and the Memory settings; settings that change
 * what gets loaded go through Reloading, which unloads and reloads when the graphic was loaded.
 * DrawGraphic needs both graphics prepared and the target's kind equal to this one's drawKind_; it
 * then fills and tiles the picture over the overlap of both bounds. Surface pixels are reached by
 * locking them into a bitmap view or a canvas, and each drawing step unlocks afterwards.
 */
#include "imaging/iGraphics.h"

#include "core/Exceptions.h"
#include "platform/Canvases.h"
#include "platform/Idents.h"
#include "components/Properties.h"
#include "resources/iFilers.h"

#include <algorithm>
#include <cstring>

// --- TiGraphicSurface ---

TiGraphicSurface::TiGraphicSurface(int32_t width, int32_t height)
    : memory_(new uint8_t[size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4]()),
      width_(std::max(width, 0)), height_(std::max(height, 0)), pitch_(width_ * 4)
{
    // Negative sizes become 0, which gives a surface that Lock refuses. The buffer is zero-filled
    // by the value-initialising new[] and owned by memory_, with rows packed at 4 bytes per pixel.
    bits_ = memory_.get();
}

// Wraps pixels held elsewhere: memory_ stays empty, so nothing is freed here, and the pitch may be
// wider than width * 4.
TiGraphicSurface::TiGraphicSurface(uint8_t* bits, int32_t width, int32_t height, int32_t pitch)
    : bits_(bits), width_(width), height_(height), pitch_(pitch)
{
}

bool TiGraphicSurface::Lock(TiSurfaceDesc& desc)
{
    // Only one lock may be held at a time: a second Lock before Unlock fails, as does a surface
    // with no pixels or with a zero size.
    if (locked_ || !bits_ || width_ < 1 || height_ < 1)
        return false;
    locked_ = true;
    desc.Width = width_;
    desc.Height = height_;
    desc.Pitch = pitch_;
    desc.RGB = true;
    desc.BitCount = 32;
    desc.Bits = bits_;
    return true;
}

void TiGraphicSurface::Unlock()
{
    locked_ = false;
}

void TiGraphicSurface::SetColorKey(uint32_t key)
{
    keyed_ = true;
    // Only the low 24 bits are kept, so in Blit a pixel matches the key whatever its top byte
    // holds.
    key_ = key & 0xFFFFFF;
}

void TiGraphicSurface::Fill(const TRect& rect, uint32_t color)
{
    // The rectangle is cut to the surface first: a fill that lies partly outside writes only the
    // inside part, and one wholly outside returns.
    const TRect area = RectIntersect(rect, MakeRect(0, 0, width_, height_));
    if (RectEmpty(area))
        return;
    for (int32_t y = area.Top; y < area.Top + area.Height; ++y) {
        // Rows are addressed through the pitch, computed in 64 bits, so padded rows of a wrapped
        // surface are honoured and large offsets cannot overflow.
        auto* row = reinterpret_cast<uint32_t*>(bits_ + int64_t(pitch_) * y) + area.Left;
        std::fill(row, row + area.Width, color);
    }
}

void TiGraphicSurface::Blit(const TRect& rect, const TiGraphicSurface& source, TPoint sourcePoint, bool useKey)
{
    // Cut the source part to the source surface, moving the destination
    // with what is cut at the left and top, then cut to this surface.
    TRect from = MakeRect(sourcePoint.X, sourcePoint.Y, rect.Width, rect.Height);
    // Example: a 100x100 source, sourcePoint (-10, 5) and rect at (20, 20), size 30x30. from is
    // (-10,5,30,30) and clipped is (0,5,20,30). The 10 columns cut at the left move the
    // destination to (30,20,20,30), which is then cut to this surface; sx and sy add back any
    // further cut made there.
    TRect clipped = RectIntersect(from, MakeRect(0, 0, source.width_, source.height_));
    TRect to = MakeRect(rect.Left + clipped.Left - from.Left, rect.Top + clipped.Top - from.Top, clipped.Width,
                        clipped.Height);
    const TRect dest = RectIntersect(to, MakeRect(0, 0, width_, height_));
    if (RectEmpty(dest) || RectEmpty(clipped))
        return;
    const int32_t sx = clipped.Left + dest.Left - to.Left;
    const int32_t sy = clipped.Top + dest.Top - to.Top;
    // Keying applies only when the caller asks for it and the source has a key set. Unkeyed rows
    // are copied whole; keyed rows are copied pixel by pixel, leaving the destination untouched
    // wherever the source's low 24 bits equal the key.
    const bool keyed = useKey && source.keyed_;
    for (int32_t y = 0; y < dest.Height; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(source.bits_ + int64_t(source.pitch_) * (sy + y)) + sx;
        auto* out = reinterpret_cast<uint32_t*>(bits_ + int64_t(pitch_) * (dest.Top + y)) + dest.Left;
        if (!keyed) {
            std::memmove(out, in, size_t(dest.Width) * 4);
            continue;
        }
        for (int32_t x = 0; x < dest.Width; ++x) {
            if ((in[x] & 0xFFFFFF) != source.key_)
                out[x] = in[x];
        }
    }
}

void TiGraphicSurface::Lose()
{
    // Clears only width * 4 bytes of each row and leaves any padding beyond it; the pixels become
    // all-zero but the surface stays usable.
    for (int32_t y = 0; y < height_; ++y)
        std::memset(bits_ + int64_t(pitch_) * y, 0, size_t(width_) * 4);
}

// --- TiGraphic: class ---

const TClassInfo& TiGraphic::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiGraphic>("TiGraphic", {});
    return info;
}

const TClassInfo& TiGraphicPublic::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiGraphicPublic>("TiGraphicPublic", {
        Property("Memory", &TiGraphic::Memory, &TiGraphic::SetMemory),
        Property("MemorySurface", &TiGraphic::MemorySurface, &TiGraphic::SetMemorySurface),
        Property("FileBitmap", &TiGraphic::FileBitmap, &TiGraphic::SetFileBitmap),
        Property("FileMask", &TiGraphic::FileMask, &TiGraphic::SetFileMask),
        Property("FillStyle", &TiGraphic::FillStyle, &TiGraphic::SetFillStyle),
        Property("FillTransparent", &TiGraphic::FillTransparent, &TiGraphic::SetFillTransparent),
        Property("FillColor", &TiGraphic::FillColor, &TiGraphic::SetFillColor).WithIdents(&ColorIdents()),
        Property("FillAlpha", &TiGraphic::FillAlpha, &TiGraphic::SetFillAlpha),
        Property("RepeatHorz", &TiGraphic::RepeatHorz, &TiGraphic::SetRepeatHorz),
        Property("RepeatVert", &TiGraphic::RepeatVert, &TiGraphic::SetRepeatVert),
        Property("AlignHorz", &TiGraphic::AlignHorz, &TiGraphic::SetAlignHorz),
        Property("AlignVert", &TiGraphic::AlignVert, &TiGraphic::SetAlignVert),
    });
    return info;
}

TiGraphic::TiGraphic() = default;

TiGraphic::~TiGraphic()
{
    // Releases a bound display surface and a wrapped surface first, then frees its own pictures
    // through Unload, and unregisters from the display last.
    if (wrapsDisplaySurface_)
        BindToDisplay(false);
    if (wrapsForeignSurface_)
        WrapSurface(nullptr);
    Unload();
    if (display_)
        display_->GraphicUnregister(this);
}

void TiGraphic::Assign(const TPersistent& source)
{
    // Another TiGraphic is copied setter by setter, so file and style changes reload and announce
    // a change as user edits would; any other source goes to TPersistent::Assign. The draw kind,
    // display, size, UseDIB and the load-time flips are not copied.
    const auto* other = dynamic_cast<const TiGraphic*>(&source);
    if (!other) {
        TPersistent::Assign(source);
        return;
    }
    SetMemory(other->memory_);
    SetMemorySurface(other->memorySurface_);
    SetFileBitmap(other->fileBitmap_);
    SetFileMask(other->fileMask_);
    SetFillStyle(other->fillStyle_);
    SetFillTransparent(other->fillTransparent_);
    SetFillColor(other->fillColor_);
    SetFillAlpha(other->fillAlpha_);
    SetRepeatHorz(other->repeatHorz_);
    SetRepeatVert(other->repeatVert_);
    SetAlignHorz(other->alignHorz_);
    SetAlignVert(other->alignVert_);
}

void TiGraphic::Changed()
{
    // Listeners get ChangeOwner when it is set, so a graphic embedded in another object reports
    // that owner as the sender; without OnChange nothing happens.
    if (OnChange)
        OnChange(ChangeOwner ? ChangeOwner : this);
}

// --- Kind ---

void TiGraphic::KindUpdate()
{
    // Examples: drawKind surface with idCopy gives a surface; idBlend and idFillBlend always need
    // memory pixels, whatever the target; idNone and idFill load nothing, because a plain fill
    // needs no picture. A surface is also turned into memory when Memory is set without
    // MemorySurface.
    uint8_t kind = kNone;
    if (drawKind_ != kNone) {
        switch (fillStyle_) {
        case TiGraphicFillStyle::idNone:
        case TiGraphicFillStyle::idFill:
            kind = kNone;
            break;
        case TiGraphicFillStyle::idCopy:
            kind = drawKind_ == kSurface ? kSurface : kMemory;
            break;
        case TiGraphicFillStyle::idBlend:
        case TiGraphicFillStyle::idFillBlend:
            kind = kMemory;
            break;
        }
    }
    if (kind == kSurface && memory_ && !memorySurface_)
        kind = kMemory;
    kind_ = kind;
}

template <class Change>
void TiGraphic::Reloading(Change change)
{
    // The load state is read before Unload clears prepared_, so a graphic that was loaded is
    // loaded again under the new setting, and one that was not stays unloaded.
    const bool wasLoaded = prepared_;
    Unload();
    change();
    if (wasLoaded)
        SetLoaded(true);
}

// --- Settings ---

void TiGraphic::SetFileBitmap(const std::string& name)
{
    // An unchanged name neither reloads nor announces a change.
    if (name == fileBitmap_)
        return;
    Reloading([&] { fileBitmap_ = name; });
    Changed();
}

void TiGraphic::SetFileMask(const std::string& name)
{
    if (name == fileMask_)
        return;
    Reloading([&] { fileMask_ = name; });
    Changed();
}

void TiGraphic::SetFillStyle(TiGraphicFillStyle style)
{
    if (style == fillStyle_)
        return;
    Reloading([&] {
        fillStyle_ = style;
        KindUpdate();
    });
    Changed();
}

void TiGraphic::SetMemory(bool value)
{
    // Unlike the file and style setters, these only recompute the kind: nothing unloads or reloads
    // and no change is announced, so a loaded graphic keeps its current pictures until its next
    // load.
    memory_ = value;
    KindUpdate();
}

void TiGraphic::SetMemorySurface(bool value)
{
    memorySurface_ = value;
    KindUpdate();
}

void TiGraphic::SetDrawKind(uint8_t kind)
{
    // A new target kind can change kind_, so it reloads like a style change but announces nothing.
    if (kind == drawKind_)
        return;
    Reloading([&] {
        drawKind_ = kind;
        KindUpdate();
    });
}

void TiGraphic::SetKind(uint8_t kind)
{
    if (kind == kind_)
        return;
    Reloading([&] {
        kind_ = kind;
        // Setting the kind directly also resets the fill style to idNone, so DrawGraphic then
        // draws nothing. KindUpdate is not run here, so a later SetFillStyle recomputes kind_ from
        // drawKind_ and overrides this value.
        fillStyle_ = TiGraphicFillStyle::idNone;
    });
}

void TiGraphic::SetUseDIB(bool value)
{
    if (value == useDIB_)
        return;
    Reloading([&] { useDIB_ = value; });
}

void TiGraphic::SetFillTransparent(bool value)
{
    // The key is applied at once to whatever is loaded; ApplyColorKey also refreshes surfaceColor_
    // when nothing is loaded.
    fillTransparent_ = value;
    ApplyColorKey();
    Changed();
}

void TiGraphic::SetFillColor(TColor color)
{
    fillColor_ = color;
    ApplyColorKey();
    Changed();
}

void TiGraphic::SetFillAlpha(uint8_t alpha)
{
    fillAlpha_ = alpha;
    Changed();
}

void TiGraphic::SetRepeatHorz(bool value)
{
    repeatHorz_ = value;
    Changed();
}

void TiGraphic::SetRepeatVert(bool value)
{
    repeatVert_ = value;
    Changed();
}

void TiGraphic::SetAlignHorz(TiAlignHorz value)
{
    alignHorz_ = value;
    Changed();
}

void TiGraphic::SetAlignVert(TiAlignVert value)
{
    alignVert_ = value;
    Changed();
}

void TiGraphic::SetMirrorOnLoad(bool value)
{
    mirrorOnLoad_ = value;
    // While a memory picture is loaded, every call flips it once, because LoadMemory already
    // applied the earlier setting. Otherwise the setting waits for the next load.
    if (prepared_ && kind_ == kMemory && image_)
        image_->FlipHorz();
}

void TiGraphic::SetFlipOnLoad(bool value)
{
    flipOnLoad_ = value;
    if (prepared_ && kind_ == kMemory && image_)
        image_->FlipVert();
}

void TiGraphic::SetSize(int32_t width, int32_t height)
{
    // Only the stored size changes. A blank picture or surface made on the next load uses it, and
    // loading a file overwrites it.
    width_ = width;
    height_ = height;
}

void TiGraphic::SetDisplay(TiGraphicDisplay* display)
{
    if (display == display_)
        return;
    // Registration changes inside Reloading, so a loaded surface picture is rebuilt for the new
    // display; LoadSurface fails without one.
    Reloading([&] {
        if (display_)
            display_->GraphicUnregister(this);
        display_ = display;
        if (display_)
            display_->GraphicRegister(this);
    });
}

// --- Colour key ---

void TiGraphic::ApplyColorKey()
{
    // surfaceColor_ is kept current even while unloaded, because Fill and FillTarget use it for
    // surface pixels.
    surfaceColor_ = ColorFromPlatform(fillColor_, 0) & 0xFFFFFF;
    if (!prepared_)
        return;
    // Memory: in a 32-bit colour picture, pixels equal to the fill colour made with 255 are
    // rewritten as the fill colour made with 0. Surface: the key is set or cleared instead.
    if (kind_ == kMemory && fillTransparent_ && image_ && image_->Style() == ibColor32) {
        const uint32_t key = ColorFromPlatform(fillColor_, 0);
        image_->PixelsReplace(ColorFromPlatform(fillColor_, 255), key);
    } else if (kind_ == kSurface && surface_) {
        if (fillTransparent_)
            surface_->SetColorKey(surfaceColor_);
        else
            surface_->ClearColorKey();
    }
}

// --- Loading ---

void TiGraphic::SetLoaded(bool loaded)
{
    // A failed load leaves prepared_ false, so the next call tries again.
    if (loaded == prepared_)
        return;
    if (!loaded) {
        Unload();
        return;
    }
    if (Load())
        ApplyColorKey();
}

// Reports whether the graphic is usable after the attempt; once it is prepared, further calls do
// nothing.
bool TiGraphic::Prepare()
{
    SetLoaded(true);
    return prepared_;
}

bool TiGraphic::Load()
{
    bool loaded = false;
    // Any exception from decoding or allocation is caught and counts as a failed load. A kind with
    // no picture (kNone) is prepared at once.
    try {
        if (kind_ == kMemory)
            loaded = LoadMemory();
        else if (kind_ == kSurface)
            loaded = LoadSurface();
        else
            loaded = true;
    } catch (...) {
        loaded = false;
    }
    // Every half-built picture is dropped, so a failed load leaves no image, mask or own surface
    // behind.
    if (!loaded) {
        image_.reset();
        maskImage_.reset();
        ownSurface_.reset();
        surface_ = nullptr;
    }
    prepared_ = loaded;
    return loaded;
}

std::unique_ptr<TiBitmap> TiGraphic::Decode(const std::string& name, TiBitmapStorage storage, TiBitmapStyle style)
{
    return DecodeFilerPicture(filer_, name, storage, style);
}

std::unique_ptr<TiBitmap> DecodeFilerPicture(TiFiler* filer, const std::string& name, TiBitmapStorage storage,
                                             TiBitmapStyle style)
{
    // With no name or no filer there is no picture, which LoadMemory treats as that file being
    // absent.
    if (name.empty() || !filer)
        return nullptr;
    // The file's bytes are needed only while the picture decodes.
    std::unique_ptr<TiFilerItem> item(filer->Add(name));
    // The result is null if the filer cannot supply the file, if any exception occurs while
    // decoding or converting, or if the bitmap does not end up prepared; callers get either a
    // picture or null.
    if (!item->Acquire())
        return nullptr;
    auto bitmap = std::make_unique<TiBitmap>();
    try {
        bitmap->SetStorage(storage);
        bitmap->LoadFromStream(*item->Stream(), 0);
        bitmap->ConvertStyle(style);
    } catch (...) {
        return nullptr;
    }
    return bitmap->Prepared() ? std::move(bitmap) : nullptr;
}

bool TiGraphic::LoadMemory()
{
    // The UseDIB setting picks the storage for both the colour picture and the mask.
    const TiBitmapStorage storage = useDIB_ ? bsDIBSection : bsMemory;
    // With no files, a blank 32-bit picture of the preset size is made; a size that is not
    // positive on both axes fails the load.
    if (fileBitmap_.empty() && fileMask_.empty()) {
        if (width_ <= 0 || height_ <= 0)
            return false;
        image_ = std::make_unique<TiBitmap>();
        image_->SetStorage(storage);
        image_->SetStyle(ibColor32);
        image_->SetSize(width_, height_);
        return image_->Prepared();
    }
    image_ = Decode(fileBitmap_, storage, ibColor32);
    auto mask = Decode(fileMask_, storage, ibGray8);
    // With both files, the mask becomes the picture's alpha and the usable size is the smaller of
    // the two on each axis. Example: a 100x80 picture with a 90x90 mask gives 90x80.
    if (image_) {
        width_ = image_->Width();
        height_ = image_->Height();
        if (mask) {
            image_->LoadAlpha(*mask);
            width_ = std::min(width_, mask->Width());
            height_ = std::min(height_, mask->Height());
        }
    } else if (mask) {
        // A mask alone is kept as a gray picture; DrawTile then paints the fill colour through it.
        maskImage_ = std::move(mask);
        width_ = maskImage_->Width();
        height_ = maskImage_->Height();
    } else {
        return false;
    }
    // Flips are applied after the join, to whichever picture is kept, so the colour and the alpha
    // stay aligned.
    TiBitmap* picture = image_ ? image_.get() : maskImage_.get();
    if (mirrorOnLoad_)
        picture->FlipHorz();
    if (flipOnLoad_)
        picture->FlipVert();
    return true;
}

bool TiGraphic::LoadSurface()
{
    // Surfaces need a display; without one even a blank surface fails to load.
    if (!display_)
        return false;
    if (fileBitmap_.empty()) {
        if (width_ <= 0 || height_ <= 0)
            return false;
        ownSurface_ = std::make_unique<TiGraphicSurface>(width_, height_);
        surface_ = ownSurface_.get();
        return true;
    }
    // The decoded file is copied into a new own surface of the same size through a bitmap view
    // locked on its pixels; the decoded bitmap is freed on return.
    auto picture = Decode(fileBitmap_, bsDIBSection, ibColor32);
    if (!picture)
        return false;
    ownSurface_ = std::make_unique<TiGraphicSurface>(picture->Width(), picture->Height());
    surface_ = ownSurface_.get();
    TiBitmap view;
    // A failed lock fails the load, and Load then drops the half-made surface.
    if (!view.LockSurface(*surface_))
        return false;
    view.DrawBitmap(*picture);
    view.UnlockSurface();
    width_ = picture->Width();
    height_ = picture->Height();
    return true;
}

void TiGraphic::Unload()
{
    // Locks are released before the pictures they point into are freed.
    UnlockAll();
    if (wrapsDisplaySurface_ || wrapsForeignSurface_) {
        // A surface that is not ours is only forgotten.
        wrapsDisplaySurface_ = wrapsForeignSurface_ = false;
        surface_ = nullptr;
    }
    image_.reset();
    maskImage_.reset();
    ownSurface_.reset();
    surface_ = nullptr;
    canvas_.reset();
    canvasBits_ = nullptr;
    // A blank graphic keeps the size it was given; a loaded picture's size
    // goes with it.
    if (!fileBitmap_.empty() || !fileMask_.empty()) {
        width_ = 0;
        height_ = 0;
    }
    prepared_ = false;
}

// --- Surfaces ---

void TiGraphic::BindToDisplay(bool bind)
{
    // Unbinding only forgets the display's surface; the settings that binding changed stay as they
    // are.
    if (!bind) {
        UnlockAll();
        if (wrapsDisplaySurface_) {
            wrapsDisplaySurface_ = false;
            surface_ = nullptr;
            canvas_.reset();
            prepared_ = false;
        }
        return;
    }
    if (!display_ || !display_->BackSurface())
        return;
    // Binding replaces the graphic's own setup: files and fill style are cleared and both kinds
    // are forced to surface, so the graphic stands for the display's back surface, sized and
    // bounded to it. DisplayNotice does not reload it while it is bound.
    Unload();
    surface_ = display_->BackSurface();
    wrapsDisplaySurface_ = true;
    kind_ = kSurface;
    drawKind_ = kSurface;
    fillStyle_ = TiGraphicFillStyle::idNone;
    fileBitmap_.clear();
    fileMask_.clear();
    width_ = surface_->Width();
    height_ = surface_->Height();
    bounds_ = MakeRect(0, 0, width_, height_);
    prepared_ = true;
}

void TiGraphic::WrapSurface(TiGraphicSurface* surface)
{
    // A surface wrapped earlier is dropped first, so passing null only unwraps. Unlike binding,
    // wrapping keeps the files, fill style and drawKind_.
    if (wrapsForeignSurface_) {
        UnlockAll();
        wrapsForeignSurface_ = false;
        surface_ = nullptr;
        canvas_.reset();
        prepared_ = false;
    }
    if (!surface)
        return;
    Unload();
    surface_ = surface;
    wrapsForeignSurface_ = true;
    kind_ = kSurface;
    width_ = surface->Width();
    height_ = surface->Height();
    prepared_ = true;
}

bool TiGraphic::LockMemory()
{
    // A memory graphic already holds its bitmap, so there is nothing to lock. For a surface, an
    // open canvas is marked unlocked (the canvas object stays), and image_ becomes a bitmap view
    // over the surface's pixels until UnlockMemory drops it.
    if (kind_ != kSurface)
        return true;
    canvasLocked_ = false;
    if (memoryLocked_)
        return true;
    if (!surface_)
        return false;
    if (!image_)
        image_ = std::make_unique<TiBitmap>();
    memoryLocked_ = image_->LockSurface(*surface_);
    return memoryLocked_;
}

void TiGraphic::UnlockMemory()
{
    // Only a view made by LockMemory is dropped; memoryLocked_ is never set for a memory graphic,
    // so its own image_ is not freed here.
    if (!memoryLocked_)
        return;
    image_->UnlockSurface();
    image_.reset();
    memoryLocked_ = false;
}

bool TiGraphic::LockCanvas()
{
    // The memory and canvas locks exclude each other, so the bitmap view is released first. The
    // canvas is rebuilt only when the pixels it draws on have moved, as after a reload; otherwise
    // the same canvas is reused.
    UnlockMemory();
    TPixelRows rows;
    if (kind_ == kSurface && surface_)
        rows = TPixelRows::TopDown(surface_->Bits(), surface_->Pitch(), surface_->Width(), surface_->Height(),
                                   TPixelFormat::pf32bit);
    else if (kind_ == kMemory && image_ && image_->Style() == ibColor32)
        rows = TPixelRows::TopDown(image_->Bits(), image_->RowBytes(), image_->Width(), image_->Height(),
                                   TPixelFormat::pf32bit);
    // A graphic with nothing loaded, or a memory picture that is not 32-bit colour, gets no
    // canvas.
    if (rows.Empty())
        return false;
    if (!canvas_ || canvasBits_ != rows.Top) {
        canvas_ = std::make_unique<TMemoryCanvas>(rows);
        canvas_->Brush().Style = TBrushStyle::bsClear;
        canvasBits_ = rows.Top;
    }
    canvasLocked_ = true;
    return true;
}

TCanvas* TiGraphic::Canvas() const
{
    // Gives the canvas only between LockCanvas and UnlockCanvas; otherwise null.
    return canvasLocked_ ? canvas_.get() : nullptr;
}

void TiGraphic::UnlockAll()
{
    UnlockCanvas();
    UnlockMemory();
}

void TiGraphic::DisplayNotice(TiGraphicNotice notice)
{
    // When the display is going away, the graphic unbinds, unloads and forgets the display without
    // calling GraphicUnregister.
    if (notice == TiGraphicNotice::gnDisplayDestroying) {
        BindToDisplay(false);
        Unload();
        display_ = nullptr;
        return;
    }
    // Surfaces lose their pixels with the display mode: load them again.
    if (kind_ == kSurface && prepared_ && !wrapsDisplaySurface_ && !wrapsForeignSurface_) {
        // Only own surfaces are reloaded: wrapped and bound surfaces are skipped, and memory
        // pictures keep their pixels.
        Unload();
        SetLoaded(true);
    }
}

// --- Drawing ---

void TiGraphic::Fill()
{
    // Unlike FillTarget, this fills the whole picture and ignores FillAlpha and the fill style.
    if (!prepared_)
        throw Exception("TiGraphic not Prepared in TiGraphic.Fill");
    if (kind_ == kMemory && image_) {
        image_->DrawFillRect(ColorFromPlatform(fillColor_, 0));
    } else if (kind_ == kSurface && surface_) {
        UnlockAll();
        surface_->Fill(MakeRect(0, 0, surface_->Width(), surface_->Height()), surfaceColor_);
    }
}

const TiBitmap* TiGraphic::MemoryPicture() const
{
    return image_ ? image_.get() : maskImage_.get();
}

void TiGraphic::FillTarget(TiGraphic& target, const TRect& clip)
{
    // FillAlpha 255 paints nothing. Values 1 to 254 blend into the target's memory pixels, locking
    // a surface target into a view first. 0 fills opaquely, straight onto a surface or into the
    // memory picture.
    if (fillAlpha_ == 255)
        return;
    if (fillAlpha_ > 0) {
        if (target.LockMemory() && target.image_)
            target.image_->DrawFillRect(ColorFromPlatform(fillColor_, fillAlpha_), clip, trAlpha);
        return;
    }
    if (target.kind_ == kSurface && target.surface_) {
        target.UnlockAll();
        target.surface_->Fill(clip, surfaceColor_);
    } else if (target.image_) {
        target.image_->DrawFillRect(ColorFromPlatform(fillColor_, 0), clip);
    }
}

// The first tile's edge and the number of tiles along one axis.
static void TilesAlong(int32_t origin, int32_t size, int32_t clipStart, int32_t clipSize, bool repeat,
                       int32_t& first, int32_t& count)
{
    // Example: origin 50, size 20, clip from 10 over 35, repeating. first moves back by
    // ((50-10-1)/20+1)*20 = 40 to 10, and count = (10+35-10-1)/20+1 = 2, which covers 10 to 50.
    // Without repeat, or with no size, there is one tile at the origin. When the clip starts after
    // the origin, the tiles before it are counted and later skipped as empty.
    first = origin;
    count = 1;
    if (!repeat || size <= 0)
        return;
    if (clipStart < first)
        first -= ((first - clipStart - 1) / size + 1) * size;
    count = (clipStart + clipSize - first - 1) / size + 1;
}

static int32_t AlignedStart(int32_t start, int32_t space, int32_t size, int where)
{
    // Mode 1 centres, 2 aligns to the end, and anything else to the start. Example: space 100 and
    // size 30, centred, gives start + 35. A picture larger than the space starts before it.
    if (where == 1)
        return start + (space - size) / 2;
    if (where == 2)
        return start + space - size;
    return start;
}

void TiGraphic::DrawGraphic(TiGraphic& target)
{
    // idNone draws nothing and needs nothing prepared. Any other style throws when either graphic
    // is unprepared or the target's kind differs from this drawKind_.
    if (fillStyle_ == TiGraphicFillStyle::idNone)
        return;
    if (!prepared_ || !target.prepared_)
        throw Exception("TiGraphic not Prepared in TiGraphic.DrawGraphic");
    if (target.kind_ != drawKind_)
        throw Exception("TiGraphic.Kind and DrawKind differs TiGraphic.Draw");
    // Only the overlap of the two bounds is drawn, and every tile is cut to it.
    const TRect clip = RectIntersect(bounds_, target.bounds_);
    if (RectEmpty(clip))
        return;
    if (fillStyle_ == TiGraphicFillStyle::idFill || fillStyle_ == TiGraphicFillStyle::idFillBlend)
        FillTarget(target, clip);
    if (fillStyle_ != TiGraphicFillStyle::idFill && width_ > 0 && height_ > 0) {
        // maskOnly means a gray mask with no colour picture, painted in the fill colour.
        const bool maskOnly = !image_ && maskImage_ && kind_ != kSurface;
        const bool blending =
            fillStyle_ == TiGraphicFillStyle::idBlend || fillStyle_ == TiGraphicFillStyle::idFillBlend;
        // A mask painted fully transparent shows nothing.
        if (!(blending && maskOnly && fillAlpha_ == 255)) {
            int32_t x0 = 0;
            int32_t y0 = 0;
            int32_t columns = 0;
            int32_t rows = 0;
            TilesAlong(AlignedStart(bounds_.Left, bounds_.Width, width_, int(alignHorz_)), width_, clip.Left,
                       clip.Width, repeatHorz_, x0, columns);
            TilesAlong(AlignedStart(bounds_.Top, bounds_.Height, height_, int(alignVert_)), height_, clip.Top,
                       clip.Height, repeatVert_, y0, rows);
            for (int32_t row = 0; row < rows; ++row) {
                for (int32_t column = 0; column < columns; ++column) {
                    const TRect tile = MakeRect(x0 + column * width_, y0 + row * height_, width_, height_);
                    const TRect part = RectIntersect(tile, clip);
                    if (RectEmpty(part))
                        continue;
                    // sourceOffset_ shifts where each tile reads from, and a tile cut at its left
                    // or top reads that much further into the picture.
                    DrawTile(target, part,
                             MakePoint(sourceOffset_.X + part.Left - tile.Left, sourceOffset_.Y + part.Top - tile.Top));
                }
            }
        }
    }
    // Locks taken while drawing are released for both graphics, even when no tile was drawn.
    UnlockAll();
    target.UnlockAll();
}

void TiGraphic::DrawTile(TiGraphic& target, const TRect& tile, TPoint source)
{
    const TRect from = MakeRect(source.X, source.Y, tile.Width, tile.Height);
    const TPoint to = MakePoint(tile.Left, tile.Top);
    // A copy between two surfaces blits directly, keyed when FillTransparent is set. Any other
    // pairing goes through memory views, where FillTransparent selects threshold transparency.
    if (fillStyle_ == TiGraphicFillStyle::idCopy) {
        if (target.kind_ == kSurface && kind_ == kSurface && surface_ && target.surface_) {
            UnlockAll();
            target.UnlockAll();
            target.surface_->Blit(tile, *surface_, source, fillTransparent_);
            return;
        }
        if (!LockMemory() || !target.LockMemory() || !target.image_)
            return;
        const TiBitmap* picture = MemoryPicture();
        if (!picture)
            return;
        if (fillTransparent_)
            target.image_->DrawBitmapTransparent(*picture, from, to, trThreshold);
        else
            target.image_->DrawBitmap(*picture, from, to);
        return;
    }
    // Blend styles: a colour picture is drawn through its alpha, and a lone mask paints the fill
    // colour with FillAlpha through its gray values.
    if (!LockMemory() || !target.LockMemory() || !target.image_)
        return;
    if (image_) {
        target.image_->DrawBitmapTransparent(*image_, from, to, trAlpha);
    } else if (maskImage_) {
        target.image_->DrawColorMasked(ColorFromPlatform(fillColor_, fillAlpha_), *maskImage_, to, from);
    }
}

// Whether the tiles along one axis, starting at first, cover from start
// over size.
static bool TilesCover(int32_t first, int32_t tile, bool repeat, int32_t start, int32_t size)
{
    return repeat || (first <= start && first + tile >= start + size);
}

bool TiGraphic::CoversOpaquely(const TRect& area) const
{
    // Any doubt gives false: only a prepared graphic drawing to memory, with an area inside its
    // bounds, is considered.
    if (!prepared_ || drawKind_ != kMemory || RectEmpty(area) || !RectInside(area, bounds_))
        return false;
    // Fill styles cover the area exactly when the fill is opaque (FillAlpha 0); the picture drawn
    // on top does not matter.
    if (fillStyle_ == TiGraphicFillStyle::idFill || fillStyle_ == TiGraphicFillStyle::idFillBlend)
        return fillAlpha_ == 0;
    // Otherwise only an opaque copy of a loaded picture with a size and no source offset
    // qualifies. On each axis, repeating covers anything, and a single tile must span the whole
    // area.
    if (fillStyle_ != TiGraphicFillStyle::idCopy || fillTransparent_ || !MemoryPicture() || width_ <= 0 ||
        height_ <= 0 || !(sourceOffset_ == TPoint()))
        return false;
    return TilesCover(AlignedStart(bounds_.Left, bounds_.Width, width_, int(alignHorz_)), width_, repeatHorz_,
                      area.Left, area.Width) &&
           TilesCover(AlignedStart(bounds_.Top, bounds_.Height, height_, int(alignVert_)), height_, repeatVert_,
                      area.Top, area.Height);
}

uint8_t TiGraphic::AlphaAt(TPoint point) const
{
    // Gives 255 outside the picture or when none is loaded; a lone mask gives its gray value, and
    // a colour picture gives its pixel's alpha.
    const TiBitmap* picture = image_ ? image_.get() : maskImage_.get();
    if (!picture || point.X < 0 || point.Y < 0 || point.X >= picture->Width() || point.Y >= picture->Height())
        return 255;
    if (!image_)
        return picture->GetPixelGray(point.X, point.Y);
    return ColorAlpha(picture->GetPixel(point.X, point.Y));
}

// --- Text ---

static uint32_t TextFlags(int mode)
{
    // Mode 0 is a single line, 2 wraps words, and others are multi-line without wrapping. Prefix
    // characters are shown literally and tabs are expanded.
    uint32_t flags = DT_NOPREFIX | DT_EXPANDTABS;
    if (mode == 0)
        flags |= DT_SINGLELINE;
    else if (mode == 2)
        flags |= DT_WORDBREAK;
    return flags;
}

TPoint TiGraphic::MeasureText(const std::string& text, TPoint size, int mode)
{
    // Without a canvas, the proposed size is returned unchanged. Otherwise DT_CALCRECT makes
    // DrawText only measure, resizing r starting from the given size.
    if (!LockCanvas())
        return size;
    TRect r = MakeRect(0, 0, size.X, size.Y);
    canvas_->DrawText(r, text, TextFlags(mode) | DT_CALCRECT);
    UnlockCanvas();
    return MakePoint(r.Width, r.Height);
}

void TiGraphic::DrawTextIn(const std::string& text, const TRect& rect, int mode, int alignment)
{
    if (!LockCanvas())
        return;
    TRect r = rect;
    // Alignment 1 centres, 2 right-aligns, and anything else left-aligns.
    const uint32_t align = alignment == 1 ? DT_CENTER : alignment == 2 ? DT_RIGHT : DT_LEFT;
    canvas_->DrawText(r, text, TextFlags(mode) | align);
    UnlockCanvas();
}
