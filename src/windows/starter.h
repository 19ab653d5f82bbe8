#pragma once
// TiStarter: the small borderless launcher the program opens first (stream
// "TISTARTER"). It shows the edition's design in the language of the build,
// counts down to an automatic start, then creates the main window and loads
// it while a progress bar fills, and hands over: the main window starts in
// full-screen mode and the starter hides (it stays the application's main
// window: closing it ends the program).
//
//   counting down   the first copy of the program: 20 seconds, then it
//                   starts by itself;
//   waiting         a further copy (the user was asked): no countdown;
//   loading         after a press of a start button or the countdown's end;
//   ready           the main window is loaded; when the program is not the
//                   active one at that moment the starter offers a start
//                   button and waits for it or for the program's return;
//   handed over     the main window is on screen.
//
// A cancel button ends the program from the first two states.
//
// The stream's components the starter works with: the page set "iPages"
// with the pages "starter" (the first design) and "starter_teksty" (the
// second, editions 1 to 6), the timer "start_timer", the countdown texts
// "text" and "text2", the progress groups "progress_grupa" and
// "progress2_grupa" with their clipping groups "progress_1_grupa" and
// "progress2_1_grupa" and percent texts, the buttons "button_start",
// "button2_start", "button_anuluj" and "button2_anuluj", and the group
// "button2_grupa".

#include "core/iTypes.h"
#include "windows/iForms.h"

#include <functional>
#include <vector>

class TiEffectButtonAbstract;
class TiEffectControl;
class TiLoader;
class TiForma;

class TiStarter : public TiFormOld {
    HEARTH_CLASS(TiStarter, TiFormOld)
    explicit TiStarter(TComponent* owner);
    ~TiStarter() override;

    // The seconds the countdown starts from.
    static constexpr int CountdownStart = 20;
    // The bars' full widths.
    static constexpr int ProgressWidth = 360;
    static constexpr int Progress2Width = 217;

    // --- Handlers the stream names ---

    // The language, the edition's look, the countdown.
    void iFormCreate(TObject* sender);
    // One second of the countdown; at 0 loading starts as after a press.
    void start_ontimer(TObject* sender);
    // Loads the main window: the loading display, then the window created,
    // prepared and preloaded while the bars fill; then the hand-over, or a
    // start button when the program is not the active one. An error is
    // passed on (to be shown) and leaves the cancel buttons.
    void starter_start_press(TObject* sender);
    // Cancel: the starter's page set finishes, which ends the program.
    void starter_exit_click(TObject* sender);
    // The starter (or the program) became active again: a loaded main
    // window is handed over.
    void iFormActivate(TObject* sender);
    void iFormActiveChange(TObject* sender);

    // --- State ---

    int Countdown() const { return countdown_; }
    // The main window is loaded and waits for the hand-over.
    bool Ready() const { return ready_; }
    const TiProgress& Progress() const { return progress_; }

protected:
    // A drop shadow when the system is NT with a major version of 5 or more
    // and a minor version of 1 or more, each tested by itself: 5.1, 6.1 and
    // 6.2 get one, 6.0 and 10.0 do not.
    void CreateParams(TCreateParams& params) override;

private:
    void ApplyEdition();
    // The loading display: buttons away, the progress bars shown.
    void ShowLoading();
    // Creates, prepares and preloads the main window, the progress filling.
    void LoadMainWindow();
    // The countdown lines with "#" replaced by the seconds left.
    void ShowCountdown();
    void UpdateProgressDisplay(TiProgress* progress);
    // What loads before the main window is shown, in the window's creation
    // order: effect controls with LoadStart, the start items of prepared
    // scene directors, the start items of active galleries.
    static std::vector<std::function<void(TiLoader*)>> PreloadList(const TiForma& window);
    void Preload(TiForma& window);
    // Loading went wrong: the bars give way to the cancel buttons.
    void OfferCancel();
    // The program was not active when loading ended: a start button.
    void OfferHandOver();
    // The progress bar gives way to the button, centred where it was.
    TiEffectButtonAbstract* OfferInPlaceOfProgress(const char* buttonName, const char* progressName);
    void HandOver();
    void SetPartVisible(const char* name, bool visible);
    void SetPartText(const char* name, const std::string& text);

    int countdown_ = CountdownStart;
    bool ready_ = false;
    TiProgress progress_;
};
