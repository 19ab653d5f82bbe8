#pragma once
// Which control the mouse is over and which holds the capture, for the
// whole program. Private to the platform layer.
//
// Enter and leave: whenever the control under the mouse changes, the one it
// left gets MouseLeave and the new one MouseEnter. While a control holds the
// capture only that control is told: it leaves when the mouse goes off it
// and enters again when the mouse comes back; when the capture ends, the
// control then under the mouse is entered.

class QPoint;
class QWidget;
class TControl;

TControl* CaptureControl();
// Gives the capture to control (null: releases it).
void SetCaptureControl(TControl* control);

// The mouse is at global (screen coordinates); receiver got the event.
void TrackMouse(QWidget* receiver, const QPoint& global);
// The mouse left every window of the program.
void TrackMouseOutside();
// The control that was last entered, or null.
TControl* MouseControl();
void ForgetMouseControl(TControl* control);
// Shows control's new cursor when the mouse is over it.
void MouseControlCursorChanged(TControl* control);
