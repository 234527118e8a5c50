#include "frontend/headless_run.h"

#include "frontend/audio_dump.h"
#include "frontend/runner.h"

namespace port {

int RunHeadless(Runner& runner) {
    const Options& options = runner.options;
    const bool dumping = options.headless && !options.audio_dump.empty();
    AudioDump dump;
    while (!runner.quit && !(options.frames != 0 && runner.frame_count >= options.frames)) {
        // Stopped with no key left to go on: no frame could ever run again.
        if (runner.Idle()) break;
        if (!runner.Tick()) continue;
        if (dumping) dump.Append(runner.machine->samples);
        runner.machine->samples.clear();
    }
    if (dumping) dump.Write(options.audio_dump);
    return 0;
}

}  // namespace port
