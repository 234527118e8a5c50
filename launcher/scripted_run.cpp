/*
 * Keeps one pass counter, frame_, whose meaning depends on the mode. With a script (press_),
 * frame_ gives the current step's phase and stops while a step waits; after the last step it
 * becomes -1, so the single picture's 45 passes start counting from 0. Without a script, frame_
 * counts up to each page's picture and is reset to 0 after it, while shot_ names the page.
 */
#include "launcher/scripted_run.h"

#include <utility>

namespace {

constexpr int kScriptStart = 10;  // passes before the first step
constexpr int kStepPasses = 8;
constexpr int kReleasePhase = 4;
constexpr int kShotPasses = 45;  // passes without the game a page is drawn before its picture
constexpr char kWaitStep = 'w';

}  // namespace

ScriptedRun::ScriptedRun(std::string screenshot_prefix, std::string script, bool press)
    : prefix_(std::move(screenshot_prefix)), script_(std::move(script)), press_(press) {}

bool ScriptedRun::step_waits(bool busy) const {
    // The mask works because kStepPasses is a power of two: frame 18 is phase 0 of the second
    // step, so the run waits there while busy.
    return busy && frame_ >= kScriptStart && ((frame_ - kScriptStart) & (kStepPasses - 1)) == 0;
}

bool ScriptedRun::waiting_for_input() const {
    return script_running() && !text_mode_ && script_[position_] == kWaitStep && step_waits(true);
}

ScriptedRun::Step ScriptedRun::script_step(bool busy) {
    Step step;
    // While a step waits, count_pass does not advance frame_, so the same phase 0 is tried again
    // on the next pass.
    if (!script_running() || frame_ < kScriptStart || step_waits(busy)) return step;
    const int phase = (frame_ - kScriptStart) & (kStepPasses - 1);
    const char c = script_[position_];
    if (phase == 0) {
        step.character = c;
        if (c == '"')
            text_mode_ = !text_mode_;
        else if (text_mode_)
            step.kind = Step::Kind::type;
        else if (c >= '0' && c <= '9')
            step.kind = Step::Kind::page;
        else
            step.kind = Step::Kind::press;
    } else if (phase == kReleasePhase && !text_mode_) {
        // Releases are skipped in text mode, where characters are typed rather than pressed.
        step = {Step::Kind::release, c};
    } else if (phase == kStepPasses - 1 && ++position_ >= script_.size()) {
        script_.clear();
        position_ = 0;
        frame_ = -1;
    }
    return step;
}

int ScriptedRun::screenshot_page() const {
    return !prefix_.empty() && !press_ && frame_ == 0 ? shot_ : -1;
}

std::string ScriptedRun::count_pass(bool busy, int page_count) {
    if (press_) {
        if (script_running()) {
            if (!step_waits(busy)) ++frame_;
            return {};
        }
        if (prefix_.empty() || done_) return {};
        if (busy || ++frame_ < kShotPasses) return {};
        done_ = true;
        return prefix_ + ".png";
    }
    if (prefix_.empty() || done_) return {};
    if (busy || ++frame_ < kShotPasses) return {};
    std::string file = prefix_ + std::to_string(shot_) + ".png";
    frame_ = 0;
    if (++shot_ >= page_count) done_ = true;
    return file;
}
