#pragma once
// What a window of the runtime asks of the engine classes it holds. The
// window classes (windows) cannot name the page engine's or the scene
// engine's classes; those classes implement these small interfaces instead,
// and the window finds them among its children and components:
//
//   - TFormPageSet: a page set (TiPages) among the window's direct children,
//     started when the window starts (shows its start page);
//   - TFormWheelClient: an engine control (TiControl, TiWinControl) among
//     the window's direct children, given every wheel turn the window gets;
//   - TFormSceneDisplay: a scene display (TiDisplay) among the direct
//     children of a mixed window, given the wheel turn with the mouse
//     position in its own client coordinates;
//   - TFormSceneDirector: a scene director (TiDirector) owned by a mixed
//     window, started before the window's creation event.

#include "core/iPoints.h"
#include "platform/Input.h"

class TFormPageSet {
public:
    virtual ~TFormPageSet() = default;
    virtual void FormStart() = 0;

protected:
    TFormPageSet() = default;
    TFormPageSet(const TFormPageSet&) = default;
    TFormPageSet& operator=(const TFormPageSet&) = default;
};

class TFormWheelClient {
public:
    virtual ~TFormWheelClient() = default;
    virtual void FormMouseWheel(const TWheelMessage& message) = 0;

protected:
    TFormWheelClient() = default;
    TFormWheelClient(const TFormWheelClient&) = default;
    TFormWheelClient& operator=(const TFormWheelClient&) = default;
};

class TFormSceneDisplay {
public:
    virtual ~TFormSceneDisplay() = default;
    // position: the mouse in the display's client coordinates.
    virtual void DisplayMouseWheel(const TWheelMessage& message, const TPoint& position) = 0;

protected:
    TFormSceneDisplay() = default;
    TFormSceneDisplay(const TFormSceneDisplay&) = default;
    TFormSceneDisplay& operator=(const TFormSceneDisplay&) = default;
};

class TFormSceneDirector {
public:
    virtual ~TFormSceneDirector() = default;
    virtual void DirectorStart() = 0;

protected:
    TFormSceneDirector() = default;
    TFormSceneDirector(const TFormSceneDirector&) = default;
    TFormSceneDirector& operator=(const TFormSceneDirector&) = default;
};
