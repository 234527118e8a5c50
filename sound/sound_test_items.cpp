#include <cstddef>
#include <initializer_list>

#include "sound/sound_test.h"

namespace korvex {

namespace {

constexpr uint32_t kSongTablePointer = 0x3FE0;   // little-endian word: the song table's address
constexpr uint32_t kInstrumentPointer = 0x3FE4;  // little-endian word: instrument table 0
constexpr uint32_t kFirstItem = 0x30000;         // where the made-up items go
constexpr int kItems = 150;
constexpr int kVoices = 16;
constexpr size_t kHeaderBytes = 33;  // kind byte, then sixteen big-endian track offsets

// The sound program seen through bounds: a byte past the end reads 0xFF, a write there is dropped.
class ProgramBytes {
public:
    explicit ProgramBytes(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint8_t Get(uint64_t at) const { return at < bytes_.size() ? bytes_[at] : 0xFF; }
    void Set(uint64_t at, uint8_t value) {
        if (at < bytes_.size()) bytes_[at] = value;
    }
    uint16_t Word(uint64_t at) const { return uint16_t(Get(at) | Get(at + 1) << 8); }
    uint16_t WordBigEndian(uint64_t at) const { return uint16_t(Get(at) << 8 | Get(at + 1)); }
    size_t Size() const { return bytes_.size(); }

private:
    std::vector<uint8_t>& bytes_;
};

// Builds the items from the draws, in the order the draws must come.
class ItemMaker {
public:
    explicit ItemMaker(uint64_t& state) : state_(state) {}

    std::vector<uint8_t> Item() {
        switch (Draw() % 5) {
        case 0:
        case 1:
            return SingleNote();
        case 2:
            return SampledSound();
        case 3:
            return Tracks(uint8_t(Draw() % 48 + 1), false);
        default:
            return Draw() % 3 == 0 ? Tracks(0, true) : Tracks(uint8_t(Draw() % 48 + 1), false);
        }
    }

private:
    uint64_t& state_;
    std::vector<uint8_t> item_;

    uint32_t Draw() { return SoundTestDraw(state_); }
    void Add(uint32_t byte) { item_.push_back(uint8_t(byte)); }
    void Add(std::initializer_list<uint8_t> bytes) { item_.insert(item_.end(), bytes); }

    std::vector<uint8_t> SingleNote() {
        uint32_t r[12];
        for (int k = 1; k <= 7; ++k) r[k] = Draw();
        r[8] = r[1] % 2 == 1 ? Draw() : 0;
        for (int k = 9; k <= 11; ++k) r[k] = Draw();
        return {uint8_t(0x80 + (r[2] & 0x0F)),                     // voice
                uint8_t((r[3] & 0x1F) | (r[4] % 6 == 0 ? 0x80 : 0)),  // priority, hold
                0, uint8_t(r[5] % 120 + 1),                         // time
                0, uint8_t(r[6] % 100),                             // gate
                uint8_t(r[7] & 0x7F),                               // volume entry
                uint8_t(r[1] % 2 == 1 ? 0x80 + (r[8] & 1) : 0), uint8_t(r[9] % 60),  // sample
                uint8_t(r[10] % 48 + 48),                           // note
                uint8_t(r[11])};                                    // pitch base
    }

    std::vector<uint8_t> SampledSound() {
        uint32_t r[6];
        for (int k = 1; k <= 5; ++k) r[k] = Draw();
        return {uint8_t(0x90 + r[1] % 3), uint8_t((r[2] & 0x1F) | ((r[3] & 3) == 0 ? 0x80 : 0)), uint8_t(r[4] & 0x7F),
                0, uint8_t(r[5] % 60)};
    }

    // Music (kind 0) or an effect (kind = its priority): a track on about one voice in four.
    std::vector<uint8_t> Tracks(uint8_t kind, bool music) {
        item_.assign(kHeaderBytes, 0);
        item_[0] = kind;
        for (int voice = 0; voice < kVoices; ++voice) {
            if ((Draw() & 3) != 0) continue;
            item_[1 + 2 * voice] = uint8_t(item_.size() >> 8);
            item_[2 + 2 * voice] = uint8_t(item_.size());
            Track(music);
        }
        return std::move(item_);
    }

    void Track(bool music) {
        uint32_t d[19];
        for (int k = 1; k <= 18; ++k) d[k] = Draw();
        Add({0xC1, 0x01, uint8_t(d[1]), 0xC2, 0x00});
        Add({0xC4, uint8_t(d[2] % 60), 0xC6, uint8_t(0x40 + (d[3] & 0x3F)), 0xC8, uint8_t(0x40 + (d[4] & 0x3F))});
        Add({0xDE, uint8_t(d[5]), 0xDF, uint8_t(d[6]), 0xDF, uint8_t(d[7])});
        Add({0xDC, uint8_t(d[8]), 0xDD, uint8_t(d[9]), 0xDD, uint8_t(d[10])});
        Add({0xC3, uint8_t(d[11]), 0xE1, uint8_t(d[12] & 0x7F), 0xC5, uint8_t(d[13] & 0x7F)});
        Add({0xE2, uint8_t(d[14] & 0x7F), 0xE0, uint8_t(d[15] & 1), 0xE3, uint8_t(d[16] % 48)});
        Add({0xC9, uint8_t(d[17] & 0x7F), 0xE6, uint8_t(d[18] & 0x7F)});
        if (music) Add({0xC7, uint8_t(Draw() & 0x7F)});
        Add({0xC0, 0xD3});
        Note(false);
        Add(0xDB);
        size_t l1 = LengthField();
        Note(true);
        Note(false);
        uint8_t count = uint8_t(Draw() & 3);
        Add({0xD7, uint8_t(count == 0 ? 2 : count)});
        FillLength(l1);
        Add(0xCD);
        size_t l2 = LengthField();
        Add(0xCB);
        Note(false);
        Add(0xCA);
        FillLength(l2);
        Note(false);
        Add(0xCC);
        size_t l3 = LengthField();
        Note(false);
        FillLength(l3);
        Add({0xCB, 0xFF});
    }

    // A note event; a = 1 marks it in its note byte.
    void Note(bool a) {
        Add(0x80 + (Draw() & 0x3F));
        Add(Draw() % 48 + 36 + (a ? 0x80 : 0));
        if ((Draw() & 3) == 0) Add(0x81 + Draw() % 3);
        Add(Draw() & 0x7F);
        if (Draw() % 5 == 0) Add(0x01);
        Add(Draw() % 60 + 1);
    }

    size_t LengthField() {
        Add({0, 0});
        return item_.size() - 2;
    }

    // The field := the number of bytes after it, big-endian.
    void FillLength(size_t field) {
        size_t after = item_.size() - (field + 2);
        item_[field] = uint8_t(after >> 8);
        item_[field + 1] = uint8_t(after);
    }
};

// Song-table entries in order: each item takes the next entry that is free (address bytes all
// 0) while the item still fits in the program.
class Placer {
public:
    explicit Placer(ProgramBytes& program)
        : program_(program), table_(program.Word(kSongTablePointer)), count_(program.WordBigEndian(table_)) {}

    void Place(const std::vector<uint8_t>& item) {
        while (next_ < count_) {
            uint64_t entry = table_ + 5 + 4 * uint64_t(next_++);
            bool free = program_.Get(entry) == 0 && program_.Get(entry + 1) == 0 && program_.Get(entry + 2) == 0;
            if (!free || at_ + item.size() > program_.Size()) continue;
            program_.Set(entry, uint8_t(at_ >> 16));
            program_.Set(entry + 1, uint8_t(at_ >> 8));
            program_.Set(entry + 2, uint8_t(at_));
            for (uint8_t byte : item) program_.Set(at_++, byte);
            return;
        }
    }

private:
    ProgramBytes& program_;
    uint64_t table_;
    uint32_t count_;
    uint32_t next_ = 0;
    uint64_t at_ = kFirstItem;
};

// Records 40-49 lose their sustain entry; records 50-59 get bit 15 on their sample number.
void PatchInstruments(ProgramBytes& program) {
    uint64_t table = program.Word(kInstrumentPointer);
    for (uint64_t r = 40; r < 50; ++r) program.Set(table + 8 * r + 5, 0);
    for (uint64_t r = 50; r < 60; ++r) program.Set(table + 8 * r + 1, program.Get(table + 8 * r + 1) | 0x80);
}

}  // namespace

void WriteSoundTestItems(uint64_t& state, std::vector<uint8_t>& program) {
    ProgramBytes bytes(program);
    Placer placer(bytes);
    PatchInstruments(bytes);
    ItemMaker maker(state);
    for (int k = 0; k < kItems; ++k) placer.Place(maker.Item());
}

}  // namespace korvex
