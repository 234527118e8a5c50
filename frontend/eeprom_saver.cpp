/*
 * Watches the chip's words on the main thread and hands a settled copy to a writer thread that
 * replaces the file; the end of the run stops that thread and writes what is still unsaved.
 * pending_ is the single slot the two threads share under lock_, so a newer hand-off replaces one
 * the writer has not yet taken, and only the newest words reach the disk.
 */
#include "frontend/eeprom_saver.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "board/eeprom_file.h"
#include "frontend/replace_file.h"

namespace port {

namespace {

EepromSaver::Words WordsOf(const korvex::Eeprom& eeprom) {
    EepromSaver::Words words;
    std::copy(std::begin(eeprom.words), std::end(eeprom.words), words.begin());
    return words;
}

std::vector<uint8_t> FileBytes(const EepromSaver::Words& words) {
    korvex::Eeprom chip;
    std::copy(words.begin(), words.end(), std::begin(chip.words));
    return korvex::EepromFileBytes(chip);
}

}  // namespace

EepromSaver::~EepromSaver() { StopWriter(); }

// Without in_file, handed_ stays empty and equals no words, so even words matching the start are
// written once the game dirties the chip and they settle.
void EepromSaver::Start(const korvex::Eeprom& eeprom, bool in_file) {
    seen_ = WordsOf(eeprom);
    if (in_file) handed_ = seen_;
}

bool EepromSaver::Fits() {
    if (kept_) return false;
    const std::string misfit = korvex::EepromFileMisfit(path_);
    if (misfit.empty()) return true;
    Keep(misfit);
    return false;
}

void EepromSaver::Keep(const std::string& why) {
    kept_ = true;
    std::fprintf(stderr, "--eeprom: %s %s; the file is kept as it is and the EEPROM is not saved\n", path_.c_str(),
                 why.c_str());
}

void EepromSaver::Watch(const korvex::Eeprom& eeprom) {
    if (path_.empty() || !eeprom.dirty) return;
    // A change restarts the count, so the words must hold still for kQuietFrames watched frames in
    // a row: with 60, the hand-off comes on the 60th unchanged frame after the last change.
    if (!std::equal(seen_.begin(), seen_.end(), std::begin(eeprom.words))) {
        seen_ = WordsOf(eeprom);
        quiet_frames_ = 0;
        return;
    }
    // Words already handed are not handed again, and the count does not run on until the next
    // change.
    if (seen_ == handed_ || ++quiet_frames_ < kQuietFrames) return;
    handed_ = seen_;
    Hand(seen_);
}

void EepromSaver::Finish(const korvex::Eeprom& eeprom) {
    // Joining first keeps this Write from running beside the writer's, and lets this thread read
    // written_.
    StopWriter();
    const Words words = WordsOf(eeprom);
    // Only when the game wrote to the chip, so an untouched file keeps its date.
    if (!path_.empty() && eeprom.dirty && words != written_) Write(words);
}

void EepromSaver::Hand(const Words& words) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        pending_ = words;
    }
    wake_.notify_one();
    // The thread starts at the first hand-off and lives until StopWriter; later hand-offs only
    // fill pending_ and wake it.
    if (!writer_.joinable()) writer_ = std::thread(&EepromSaver::WriterLoop, this);
}

void EepromSaver::StopWriter() {
    if (!writer_.joinable()) return;
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

// Writes the newest words handed, one file at a time, until stopped with nothing left.
void EepromSaver::WriterLoop() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        wake_.wait(hold, [this] { return pending_.has_value() || stopping_; });
        // A hand-off still pending when stopping is set is written first; the loop ends only once
        // pending_ is empty.
        if (!pending_) return;
        const Words words = *pending_;
        pending_.reset();
        hold.unlock();
        Write(words);
        hold.lock();
    }
}

bool EepromSaver::Write(const Words& words) {
    if (!Fits()) return false;
    std::string message;
    if (!ReplaceFile(path_, FileBytes(words), message)) {
        if (message != last_failure_) std::fprintf(stderr, "%s\n", message.c_str());
        last_failure_ = message;
        return false;
    }
    last_failure_.clear();  // the next failure is news again
    written_ = words;
    return true;
}

}  // namespace port
