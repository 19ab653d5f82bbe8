/*
 * Implements controls backed by a widget through TWidgetLink. Each keeps an ordered child list,
 * where the back is the front of the z-order. It parents child widgets, realigns aligned children,
 * and paints windowless children into its own canvas. Bounds are converted between control pixels
 * and widget pixels with WidgetScale. Mouse messages go to the capturing child, else the
 * windowless child under the point, else the control itself. Key messages pass through the parent
 * form first when it has KeyPreview.
 */
#include "platform/WinControls.h"

#include "core/Exceptions.h"
#include "platform/Canvases.h"
#include "platform/Forms.h"
#include "platform/MouseTracking.h"
#include "platform/PixelScales.h"
#include "components/Properties.h"
#include "platform/QtBridge.h"
#include "platform/Widgets.h"

#include <QWidget>

#include <algorithm>

const TClassInfo& TWinControl::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TWinControl>("TWinControl", {});
    return info;
}

// Without a widget of its own, a control gets a host widget that it paints itself.
TWinControl::TWinControl(TComponent* owner) : TWinControl(owner, new THostWidget) {}

TWinControl::TWinControl(TComponent* owner, QWidget* widget)
    : TControl(owner), link_(std::make_unique<TWidgetLink>(this, widget, dynamic_cast<THostWidget*>(widget) != nullptr))
{
    if (auto* host = dynamic_cast<THostWidget*>(widget))
        host->SetLink(link_.get());
    // A windowed control starts hidden until it has a parent (or is a form).
    widget->hide();
}

TWinControl::~TWinControl()
{
    // Each deleted child must leave controls_, or this loop would not end.
    while (!controls_.empty())
        delete controls_.back();
    ForgetMouseControl(this);
    if (Parent())
        SetParent(nullptr);
    // The link, and with it the widget, goes last, after the children and the parent have let go.
    link_.reset();
}

TWindowId TWinControl::Handle() const
{
    return link_->Handle();
}

// --- Children ---

TControl* TWinControl::Controls(int index) const
{
    // Out-of-range indexes throw EListError naming the index.
    if (index < 0 || index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return controls_[static_cast<size_t>(index)];
}

void TWinControl::InsertControl(TControl* control)
{
    // Appended at the end, which is the front of the z-order.
    controls_.push_back(control);
    control->parent_ = this;
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        QWidget* widget = WidgetOf(windowed);
        widget->setParent(WidgetOf(this));
        // A scale that differs from the last one applied needs a full rescale, which also sets the
        // geometry. Otherwise only the geometry is applied.
        if (windowed->appliedScale_ != WidgetScale(widget))
            windowed->ScaleChanged();
        else
            windowed->ApplyWidgetGeometry();
        widget->setVisible(control->Visible());
        // Raising keeps the widget stacking in step with the list, where the new child is
        // frontmost.
        widget->raise();
    } else if (control->Visible()) {
        // A windowless child is drawn by this control, so its area is repainted.
        InvalidateRect(control->BoundsRect());
    }
    // Aligned children are not placed while loading; Loaded realigns once everything is read.
    if (control->Align() != TAlign::alNone && !IsLoading())
        Realign();
    ControlsChanged(control, true);
}

void TWinControl::RemoveControl(TControl* control)
{
    // A control that is not a child is ignored.
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found == controls_.end())
        return;
    if (control->MouseCapture())
        control->SetMouseCapture(false);
    // Invalidated before the erase, while the child is still part of this control.
    if (control->Visible() && !dynamic_cast<TWinControl*>(control))
        InvalidateRect(control->BoundsRect());
    controls_.erase(found);
    control->parent_ = nullptr;
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        QWidget* widget = WidgetOf(windowed);
        // The widget is hidden and detached so it no longer shows inside this control.
        widget->hide();
        widget->setParent(nullptr);
    }
    // While destroying, there is no realigning and no notification.
    if (control->Align() != TAlign::alNone && !IsDestroying())
        Realign();
    if (!IsDestroying())
        ControlsChanged(control, false);
}

void TWinControl::MoveControl(TControl* control, bool toFront)
{
    const auto found = std::find(controls_.begin(), controls_.end(), control);
    if (found == controls_.end())
        return;
    controls_.erase(found);
    // The front is the end of the list, the back is its start.
    if (toFront)
        controls_.push_back(control);
    else
        controls_.insert(controls_.begin(), control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        if (toFront)
            WidgetOf(windowed)->raise();
        else
            WidgetOf(windowed)->lower();
    } else {
        // A windowless child only needs repainting to show its new order.
        control->Invalidate();
    }
}

void TWinControl::GetChildren(std::vector<TComponent*>& children) const
{
    children.insert(children.end(), controls_.begin(), controls_.end());
}

TControl* TWinControl::ControlAtPos(const TPoint& p, bool allowDisabled) const
{
    // Searched from front to back, so the topmost match wins. Windowed children are skipped
    // because their widgets get their own events. Bounds are half-open: Left 10, Width 20 covers x
    // from 10 to 29.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* control = *it;
        if (dynamic_cast<TWinControl*>(control) || !control->Visible())
            continue;
        if (!control->Enabled() && !allowDisabled)
            continue;
        if (p.X < control->Left() || p.Y < control->Top() || p.X >= control->Left() + control->Width() ||
            p.Y >= control->Top() + control->Height())
            continue;
        // The hit test is asked in the child's own coordinates.
        if (control->HitTest(p.X - control->Left(), p.Y - control->Top()))
            return control;
    }
    return nullptr;
}

namespace {

// Orders children of the same alignment. Top ones go by top edge ascending, bottom ones by bottom
// edge descending, left ones by left edge, right ones by right edge descending, so the outermost
// is placed first.
bool AlignsBefore(TAlign align, const TControl* a, const TControl* b)
{
    switch (align) {
    case TAlign::alTop:
        return a->Top() < b->Top();
    case TAlign::alBottom:
        return a->Top() + a->Height() > b->Top() + b->Height();
    case TAlign::alLeft:
        return a->Left() < b->Left();
    case TAlign::alRight:
        return a->Left() + a->Width() > b->Left() + b->Width();
    default:
        return false;
    }
}

} // namespace

// Each aligned child takes a strip off area. With area (0,0,200,100), a top child 30 high gets
// (0,0,200,30) and area becomes top 30, height 70.
void TWinControl::AlignChild(TControl* child, TRect& area)
{
    switch (child->Align()) {
    case TAlign::alTop:
        child->SetBounds(area.Left, area.Top, area.Width, child->Height());
        area.Top += child->Height();
        area.Height -= child->Height();
        break;
    case TAlign::alBottom:
        child->SetBounds(area.Left, area.Top + area.Height - child->Height(), area.Width, child->Height());
        area.Height -= child->Height();
        break;
    case TAlign::alLeft:
        child->SetBounds(area.Left, area.Top, child->Width(), area.Height);
        area.Left += child->Width();
        area.Width -= child->Width();
        break;
    case TAlign::alRight:
        child->SetBounds(area.Left + area.Width - child->Width(), area.Top, child->Width(), area.Height);
        area.Width -= child->Width();
        break;
    // A client child does not shrink area, so several client children overlap in what is left.
    case TAlign::alClient:
        child->SetBounds(area.Left, area.Top, area.Width, area.Height);
        break;
    case TAlign::alNone:
        break;
    }
}

void TWinControl::Realign()
{
    // aligning_ stops Realign from being re-entered while children are being placed.
    if (aligning_ || IsLoading() || IsDestroying())
        return;
    aligning_ = true;
    TRect area = ClientRect();
    // The passes run top, bottom, left, right, client: top and bottom strips span the full width,
    // and left and right ones fit between them.
    for (TAlign align : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        std::vector<TControl*> aligned;
        for (TControl* child : controls_) {
            if (child->Align() == align && (child->Visible() || AlignWhenHidden()))
                aligned.push_back(child);
        }
        // A stable sort keeps list order for children with equal edges.
        std::stable_sort(aligned.begin(), aligned.end(),
                         [align](const TControl* a, const TControl* b) { return AlignsBefore(align, a, b); });
        for (TControl* child : aligned)
            AlignChild(child, area);
    }
    aligning_ = false;
}

void TWinControl::Loaded()
{
    TControl::Loaded();
    Realign();
}

// --- Bounds and state ---

void TWinControl::SetBounds(int left, int top, int width, int height)
{
    // Unchanged bounds skip ApplyBounds altogether.
    if (left == Left() && top == Top() && width == Width() && height == Height())
        return;
    ApplyBounds(left, top, width, height);
}

void TWinControl::BoundsChanged()
{
    ApplyWidgetGeometry();
    Realign();
    if (OnResize)
        OnResize(this);
}

void TWinControl::ApplyWidgetGeometry()
{
    QWidget* widget = link_->Widget();
    const int scale = WidgetScale(widget);
    const QRect current = widget->geometry();
    // A window's position is screen coordinates and is not scaled; only its size is.
    if (widget->isWindow()) {
        // A window keeps its place on the screen; only its size scales. A
        // size whose last block is partial already shows these bounds.
        if (current.topLeft() == QPoint(Left(), Top()) && ScaledDown(current.size(), scale) == QSize(Width(), Height()))
            return;
        widget->setGeometry(Left(), Top(), Width() * scale, Height() * scale);
        return;
    }
    // A child widget's whole rectangle is scaled: scale 2 turns (5,5,10,10) into (10,10,20,20).
    const QRect wanted = ScaledUp(QRect(Left(), Top(), Width(), Height()), scale);
    if (current != wanted)
        widget->setGeometry(wanted);
}

void TWinControl::WidgetMoved(int left, int top, int width, int height)
{
    // The window system moved or sized the window (maximising, a window
    // manager): take its geometry as the control's.
    QWidget* widget = link_->Widget();
    const int scale = WidgetScale(widget);
    const QRect bounds = widget->isWindow() ? QRect(QPoint(left, top), ScaledDown(QSize(width, height), scale))
                                            : ScaledDown(QRect(left, top, width, height), scale);
    // The geometry this control set comes back as a move or resize event, and equal bounds end the
    // loop there.
    if (bounds == QRect(Left(), Top(), Width(), Height()))
        return;
    ApplyBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
}

void TWinControl::ScaleChanged()
{
    // Remembered so InsertControl can tell whether a re-parented child needs rescaling.
    appliedScale_ = WidgetScale(link_->Widget());
    // A window's size is the window system's; its bounds follow it.
    if (!link_->Widget()->isWindow())
        ApplyWidgetGeometry();
    // Windowed children rescale recursively; windowless ones are redrawn by the Invalidate below.
    for (TControl* control : controls_) {
        if (auto* windowed = dynamic_cast<TWinControl*>(control))
            windowed->ScaleChanged();
    }
    Invalidate();
}

void TWinControl::VisibleChanged()
{
    // Only a control with a parent, or a form, shows its widget, matching the hidden start in the
    // constructor.
    if (Parent() || dynamic_cast<TCustomForm*>(this))
        link_->Widget()->setVisible(Visible());
}

void TWinControl::WidgetShown(bool)
{
    ShowingChanged();
}

void TWinControl::ShowingChanged() {}

bool TWinControl::Showing() const
{
    // Follows the widget's visibility, which in Qt needs every ancestor visible too.
    return link_->Widget()->isVisible();
}

void TWinControl::EnabledChanged()
{
    link_->Widget()->setEnabled(Enabled());
    Invalidate();
}

void TWinControl::ParentChanged() {}

void TWinControl::SetColor(TColor color)
{
    if (color == Color())
        return;
    TControl::SetColor(color);
    Invalidate();
}

TPoint TWinControl::ClientOrigin() const
{
    return EngineScreenOrigin(link_->Widget());
}

// --- Painting ---

void TWinControl::InvalidateRect(const TRect& r)
{
    // Empty rectangles queue nothing.
    if (!RectEmpty(r))
        link_->Invalidate(QRegion(ToQRect(r)));
}

void TWinControl::ValidateRect(const TRect& r)
{
    link_->Validate(QRegion(ToQRect(r)));
}

std::vector<TRect> TWinControl::UpdateRects() const
{
    std::vector<TRect> rects;
    // The pending region is kept in widget pixels and scaled back to control pixels here.
    for (const QRect& r : ScaledDown(link_->Pending(), WidgetScale(link_->Widget())))
        rects.push_back(FromQRect(r));
    return rects;
}

void TWinControl::Invalidate()
{
    InvalidateRect(ClientRect());
}

void TWinControl::Update()
{
    link_->PaintPending();
}

void TWinControl::Repaint()
{
    Invalidate();
    Update();
}

void TWinControl::PaintHandler(TCanvas& canvas)
{
    // The background first, then windowless children on top of it.
    PaintWindow(canvas);
    PaintControls(canvas);
}

void TWinControl::PaintWindow(TCanvas& canvas)
{
    canvas.Brush().Color = Color();
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.FillRect(ClientRect());
}

void TWinControl::PaintControls(TCanvas& canvas)
{
    const TRect clip = canvas.ClipRect();
    const TPoint origin = canvas.Origin();
    const TCanvas::TClipState saved = canvas.SaveClip();
    // Iterates over a copy, so a child's paint that changes controls_ does not disturb the loop.
    for (TControl* control : std::vector<TControl*>(controls_)) {
        if (dynamic_cast<TWinControl*>(control) || !control->Visible())
            continue;
        const TRect part = RectIntersect(control->BoundsRect(), clip);
        if (RectEmpty(part))
            continue;
        // The clip is set in parent coordinates. Then the origin moves to the child's corner, so a
        // child at (10,20) paints from its own (0,0).
        canvas.SetOrigin(origin);
        canvas.SetClipRect(part);
        canvas.SetOrigin(MakePoint(origin.X + control->Left(), origin.Y + control->Top()));
        control->PaintControl(canvas);
        // The clip is restored after each child, so one child's clip never narrows the next.
        canvas.RestoreClip(saved);
    }
    canvas.SetOrigin(origin);
}

// --- Mouse ---

void TWinControl::MousePreview(const TMouseMessage&) {}

void TWinControl::ControlsChanged(TControl*, bool) {}

void TWinControl::RouteMouse(const TMouseMessage& message)
{
    // The preview sees every message before it is routed.
    MousePreview(message);
    TControl* target = nullptr;
    TControl* capture = CaptureControl();
    // A capturing child of this control gets the message. A capture elsewhere sends it to the
    // control itself. After a left press on no child, pressedOnSelf_ keeps messages on the control
    // until the left button comes up.
    if (capture && capture->Parent() == this)
        target = capture;
    else if (!capture && !pressedOnSelf_)
        target = ControlAtPos(MakePoint(message.X, message.Y));
    // A left press on empty space sets the flag; a press on a child, or with another button,
    // clears it.
    if (message.Kind == TMouseMessageKind::mmDown || message.Kind == TMouseMessageKind::mmDblClick)
        pressedOnSelf_ = !target && message.Button == TMouseButton::mbLeft;
    else if (message.Kind == TMouseMessageKind::mmUp && message.Button == TMouseButton::mbLeft)
        pressedOnSelf_ = false;
    if (!target) {
        MouseMessageOnSelf(message);
        return;
    }
    TMouseMessage local = message;
    // Moved into the target's own coordinates.
    local.X -= target->Left();
    local.Y -= target->Top();
    try {
        target->MouseMessage(local);
    } catch (...) {
        // A handler that failed while the button came up must not leave the
        // control holding the mouse: every later press would go to it.
        if (message.Kind == TMouseMessageKind::mmUp && message.Button == TMouseButton::mbLeft)
            target->SetMouseCapture(false);
        throw;
    }
}

void TWinControl::MouseMessageOnSelf(const TMouseMessage& message)
{
    MouseMessage(message);
}

void TWinControl::WheelMessage(const TWheelMessage& message)
{
    bool handled = false;
    if (OnMouseWheel)
        OnMouseWheel(this, message.Shift, message.Delta, message.Pos, handled);
    // Unhandled wheel messages bubble up to the parent chain.
    if (!handled && Parent())
        Parent()->WheelMessage(message);
}

void TWinControl::Dispatch(TMessage&) {}

// --- Keyboard ---

bool TWinControl::Focused() const
{
    return link_->Widget()->hasFocus();
}

bool TWinControl::CanFocus() const
{
    // Widgets with NoFocus report false here, although SetFocus can still focus them.
    return Showing() && Enabled() && link_->Widget()->focusPolicy() != Qt::NoFocus;
}

void TWinControl::SetFocus()
{
    QWidget* widget = link_->Widget();
    // Grants focus to a widget that takes none, such as a host widget.
    if (widget->focusPolicy() == Qt::NoFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->setFocus(Qt::OtherFocusReason);
}

void TWinControl::RouteKeyDown(uint16_t& key, TShiftState shift)
{
    TCustomForm* form = ParentForm();
    // A form with KeyPreview sees the key first, and zeroing it stops the control from seeing it.
    if (form && form != this && form->KeyPreview())
        static_cast<TWinControl*>(form)->KeyDown(key, shift);
    if (key != 0)
        KeyDown(key, shift);
}

void TWinControl::RouteKeyUp(uint16_t& key, TShiftState shift)
{
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview())
        static_cast<TWinControl*>(form)->KeyUp(key, shift);
    if (key != 0)
        KeyUp(key, shift);
}

void TWinControl::RouteKeyPress(char& key)
{
    TCustomForm* form = ParentForm();
    if (form && form != this && form->KeyPreview())
        static_cast<TWinControl*>(form)->KeyPress(key);
    if (key != 0)
        KeyPress(key);
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(char& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TWinControl::WidgetFocus(bool focused)
{
    // Gaining focus maps to DoEnter, losing it to DoExit.
    if (focused)
        DoEnter();
    else
        DoExit();
}

void TWinControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TWinControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}
