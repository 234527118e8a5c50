#pragma once
#include <string>

// The frame counting behind --press and --screenshot: which script step each pass of the
// main loop takes, which page a screenshot shows, and when a picture is saved.
//
// A script is a string of one-character steps, 8 passes each, beginning at the tenth pass:
// a step's character acts at its phase 0 and, when it is pressed, is released at phase 4.
// A double quote switches text mode, in which characters are typed; outside it a digit
// chooses a page and any other character is pressed. A `w` (outside text mode) presses
// nothing: it waits to begin until the launcher's standard input has ended, which a test holds
// open while it changes files (the launcher says on standard error when it waits). Without a
// script, a screenshot is taken of every page at its 45th pass; with one, a single screenshot
// 45 passes after it. Passes while the game runs do not count towards a picture.
class ScriptedRun {
  public:
    struct Step {
        enum class Kind { none, page, press, release, type };
        Kind kind = Kind::none;
        char character = 0;  // for page, the digit
    };

    ScriptedRun(std::string screenshot_prefix, std::string script, bool press);

    // Before the pass is drawn: the script's step. While `busy` the next step waits to
    // begin; a press already made is still released, so no key stays held.
    Step script_step(bool busy);

    // Before the pass is drawn: the page a screenshot of every page wants shown, else -1.
    int screenshot_page() const;

    // After the pass is drawn: counts it; returns the file its picture is saved as, or
    // empty. `page_count` ends a run of screenshots of every page.
    std::string count_pass(bool busy, int page_count);

    // The screenshots are all taken.
    bool done() const { return done_; }

    bool script_running() const { return press_ && position_ < script_.size(); }

    // The next step is a `w` that has not begun: the loop holds the script, as while the game
    // runs, until standard input has ended.
    bool waiting_for_input() const;

  private:
    bool step_waits(bool busy) const;

    std::string prefix_;
    std::string script_;
    bool press_;
    int frame_ = 0;
    int shot_ = 0;
    size_t position_ = 0;
    bool text_mode_ = false;
    bool done_ = false;
};
