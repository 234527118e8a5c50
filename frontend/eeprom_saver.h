#pragma once
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "board/eeprom.h"

namespace port {

// Keeps the --eeprom file, the operator's settings and records, up to date while the game
// runs. Once the game has changed the chip's words and then left them alone for a second of
// frames, they are written on a thread of its own, so that no frame waits for the disk and a
// kill, a crash or a lost display loses at most the last second's change. The end of the run
// writes what is left. Only a missing file, an empty one or an EEPROM file is written over.
class EepromSaver {
public:
    static constexpr int kQuietFrames = 60;
    using Words = std::array<uint16_t, korvex::Eeprom::kWordCount>;

    EepromSaver() = default;
    ~EepromSaver();  // after the write under way, if any
    EepromSaver(const EepromSaver&) = delete;
    EepromSaver& operator=(const EepromSaver&) = delete;

    // The --eeprom file; nothing is written without one.
    void SetFile(const std::string& path) { path_ = path; }
    // Whether the file may be read and written: nothing or an EEPROM file is there. Anything
    // else is kept as it is for the rest of the run, and said on standard error.
    bool Fits();
    // The file is never written in this run, for `why` (said on standard error).
    void Keep(const std::string& why);
    // The words the run starts with; `in_file` when the file holds them.
    void Start(const korvex::Eeprom& eeprom, bool in_file);

    // After each frame the player sees: frames run ahead and thrown away are not watched.
    void Watch(const korvex::Eeprom& eeprom);
    // The end of the run: after the write under way, the words when the game wrote to the
    // chip and they are not in the file yet.
    void Finish(const korvex::Eeprom& eeprom);

private:
    void Hand(const Words& words);
    void StopWriter();
    void WriterLoop();
    // False when nothing was written. A failure is said unless the write before failed the same way.
    bool Write(const Words& words);

    std::string path_;
    std::atomic<bool> kept_{false};
    // Main thread only.
    Words seen_{};
    std::optional<Words> handed_;  // the last words given to the file, or found in it
    int quiet_frames_ = 0;
    // The writer's: read by the main thread only once the writer has stopped.
    std::optional<Words> written_;
    std::string last_failure_;
    // Shared with the writer, under the lock.
    std::mutex lock_;
    std::condition_variable wake_;
    std::optional<Words> pending_;
    bool stopping_ = false;
    std::thread writer_;
};

}  // namespace port
