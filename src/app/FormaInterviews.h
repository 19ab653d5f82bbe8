#pragma once
// The scene media of the building guide besides the estate: the interviews
// (scene wywiad_scene: a button per interview plays it in the scene with
// its soundtrack through the mixer, the music quiet meanwhile; at its end
// the next one follows) and the building film of the start scene (a button
// plays it over the scene; at its end the guide's page for it opens). The
// texts of the scenes' captions come from the language table.
//
// It is a part of the main window (TiFormaTitle): its handlers are the
// window's handlers, named in the stream "TIFORMA".

#include <string>

class TiForma;
class TiFormaShell;
class TiHandlerList;
class TiVideo;
class TObject;

class TiFormaInterviews {
public:
    TiFormaInterviews(TiForma& window, TiFormaShell& shell);
    virtual ~TiFormaInterviews();

    static void AddHandlers(TiHandlerList& handlers);

    // The interviews of the guide, "i\budowa\wywiad\~\" + n + ".iv".
    static constexpr int InterviewCount = 2;
    // The interview playing (1 to InterviewCount), 0 when none.
    int InterviewPlaying() const { return playing_; }
    // The scenes' captions in the title's language.
    void ShowSceneTexts();

    // --- Handlers ---

    void wywiad_video_button_click(TObject* sender);
    void wywiad_video_end(TObject* sender);
    void wywiad_ontimer(TObject* sender);
    void wywiad_stop_press(TObject* sender);
    void wywiad_show(TObject* sender);
    void wywiad_hide(TObject* sender);
    void budowa_video_play(TObject* sender);
    void budowa_video_end(TObject* sender);
    void budowa_start_onshow(TObject* sender);

private:
    void InterviewStart(int number);
    void InterviewStop();
    void ReleaseInterviewButtons(int pressed);
    TiVideo* BuildingVideo(int tag) const;

    TiForma& window_;
    TiFormaShell& shell_;
    int playing_ = 0;
    int next_ = 0;
    int buildingTag_ = 0;
};
