#pragma once
// What the title's pictures need of Qt while the build runs: a GUI
// application (offscreen unless the caller chose a platform) for fonts and
// text, and the title's own fonts registered, so that every text in a
// picture is drawn with the very faces the title ships and never with
// whatever the machine happens to have.

#include <memory>
#include <set>
#include <string>
#include <vector>

class QGuiApplication;

class TTitleGui {
public:
    TTitleGui();
    ~TTitleGui();
    TTitleGui(const TTitleGui&) = delete;
    TTitleGui& operator=(const TTitleGui&) = delete;

    // Registers a font file's bytes for this build; ETitleError naming where
    // when Qt cannot use them.
    void RegisterFont(const std::string& bytes, const std::string& where);
    // The families registered so far.
    const std::set<std::string>& Families() const { return families_; }
    // The GUI application, made when there is none yet.
    void EnsureApplication();

private:
    std::unique_ptr<QGuiApplication> application_;
    std::vector<int> fonts_;
    std::set<std::string> families_;
};
