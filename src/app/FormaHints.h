#pragma once
// The help hints of the main window: picture balloons that fade in next to
// the controls they explain, optionally spoken by the narrator.
//
// Hints belong to topics that the pages switch on and off. A 200 ms clock
// shows them one at a time in the table's order once their topic has been
// active for their delay (some only after two seconds without mouse or key
// input), each at most once per run; a hint fades out after its duration
// unless the mouse is over it. Using the control a hint explains marks it
// seen. The help button shows the next hint at once.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include "core/iPoints.h"
#include "pages/iEffectImages.h"
#include "components/Components.h"

#include <functional>
#include <string>
#include <vector>

class TiHandlerList;
class TiEffectImage;
class TiForma;
class TiPage;

// One hint of the table.
struct TiPomoc {
    std::string Topic;
    int Delay = 0;
    int Duration = 0;
    TComponentRef<TiEffectImage> Image;
    bool Seen = false;
    // Moves the image next to its control just before it shows.
    std::function<void(TiEffectImage&)> Placement;
    TPoint ClosePosition{-1, -1};
    TPoint HidePosition{-1, -1};
    bool WaitForIdle = false;
};

class TiFormaHints {
public:
    explicit TiFormaHints(TiForma& window);
    virtual ~TiFormaHints();

    static void AddHandlers(TiHandlerList& handlers);

    // Builds the table for the edition and language; hints disabled.
    void BuildHintTable();

    // --- Operations ---

    void TopicOn(const std::string& topic);
    void TopicOff(const std::string& topic);
    bool TopicActive(const std::string& topic) const;
    void ShowHint(int index);
    void HideHint(bool immediately);
    void HideHintIf(int index);
    // Every hint of that image is seen; the current one fades out.
    void MarkSeen(const std::string& image);
    void ShowHintOf(const std::string& image, bool force);
    void ShowNextHint();
    // Clock off, the current hint removed at once.
    void StopHints();
    void StartClock();
    // After a page showed: the clock on and the time counter from 0.
    void RestartClock();
    // Every control of the hints' group hidden.
    void HideHintGroup();

    // Called when a narration starts speaking.
    std::function<void()> OnNarration;

    bool HintsEnabled() const { return enabled_; }
    void SetHintsEnabled(bool enabled) { enabled_ = enabled; }
    // Clock ticks since the last mouse or key input.
    int IdleCounter() const { return idleCounter_; }
    void ResetIdleCounter() { idleCounter_ = 0; }
    // The index of the hint shown, or -1.
    int CurrentHint() const { return current_; }
    const std::vector<TiPomoc>& Hints() const { return hints_; }

    // --- Handlers ---

    void pomoc_ontimer(TObject* sender);
    void pomoc_button_close_press(TObject* sender);
    void pomoc_menuitem_eject_after(TObject* sender);
    void pomoc_menuitem_hide_after(TObject* sender);
    void pomoc_enter(TObject* sender);
    void pomoc_leave(TObject* sender);

private:
    template<class T>
    T* Part(const std::string& name) const;
    void AddHint(const std::string& topic, const std::string& image, bool idle, int delay, int duration);
    bool Eligible(const TiPomoc& hint) const;
    int FirstWaitingHint() const;
    bool FindButtonPositions(TiPomoc& hint);
    void PlaceButtons(const TiPomoc& hint);
    void SetButtonsVisible(bool close, bool others);
    void SpeakNarration(const TiEffectImage& image, bool speak);
    bool IsStartHelpHint(const TiPomoc& hint) const;

    TiForma& window_;
    std::vector<TiPomoc> hints_;
    std::vector<std::string> topics_;
    int current_ = -1;
    int timeCounter_ = 0;
    int idleCounter_ = 0;
    int roundRobin_ = 0;
    bool mouseOver_ = false;
    bool enabled_ = false;
};
