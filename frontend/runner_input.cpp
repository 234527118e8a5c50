// Where a frame's input comes from besides the live input: a movie, made-up input, and
// the recording of whatever it was.
#include <cstdio>

#include "frontend/runner.h"

namespace port {

bool Runner::ReadMovieFile(std::string& message) {
    if (options.movie.empty()) return true;
    size_t skipped = 0;
    if (!ReadMovie(options.movie, movie_, skipped)) {
        message = "cannot read the movie " + options.movie;
        return false;
    }
    if (skipped != 0)
        std::fprintf(stderr, "--movie: %zu lines of %s skipped (not a frame and two words)\n", skipped,
                     options.movie.c_str());
    return true;
}

// A movie wins over made-up input; either leaves the words alone on frames it says
// nothing about. The recording sees the words before the menu's pulses are added.
void Runner::ChooseInput(uint64_t frame) {
    if (!options.movie.empty()) {
        const auto entry = movie_.find(frame);
        if (entry != movie_.end()) {
            current_words[0] = entry->second[0];
            current_words[1] = entry->second[1];
        }
    } else if (options.auto_input && frame >= options.auto_from) {
        made_up_.Step(options.auto_players);
        current_words[0] = made_up_.words[0];
        current_words[1] = made_up_.words[1];
    }
    if (options.record.empty()) return;
    const uint32_t pair = current_words[0] | uint32_t(current_words[1]) << 16;
    if (pair == last_recorded_) return;
    recorded_[frame] = pair;
    last_recorded_ = pair;
}

}  // namespace port
