// Fuzz entry point over the sound driver's save-state chunk: the input is what follows a valid
// 'SDRV' tag. The driver loads it on a sound program of random tables, must save it back byte
// for byte, and then runs ticks with the mailbox open (commands, sequencer and ADPCM steps from
// whatever the state holds), the steps of the sound check's follow mode, and its voice and ADPCM
// operations over every track and slot.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "board/state_stream.h"
#include "common/sound_program_fixture.h"

namespace {

constexpr int kRounds = 4;

// The layout's pointers and tables, every byte after the version text random but fixed.
const SoundProgramFixture& Program() {
    static const SoundProgramFixture program = [] {
        SoundProgramFixture p;
        uint32_t seed = 0x5D4B;
        for (uint32_t address = 0x100; address < p.size(); ++address) {
            seed = seed * 1103515245u + 12345u;
            p.Byte(address, uint8_t(seed >> 16));
        }
        return p;
    }();
    return program;
}

void StepVoices(korvex::SoundDriver& driver, int round) {
    korvex::SoundDriverState& s = driver.state;
    for (uint8_t v = 0; v < korvex::SoundDriverState::kVoices; ++v) {
        driver.voice = v;
        driver.held = s.effect[v].state != 0;
        for (bool music : {false, true}) {
            driver.music = music;
            korvex::SoundTrack& track = music ? s.music[v] : s.effect[v];
            driver.ComputeVolume(track);
            driver.UpdateVoice(track);
            if (round == 0) {
                driver.SetSample(track, track.sample_number);
                driver.KeyOn(track);
            }
        }
        driver.last_priority = uint8_t(s.tick_count + v);
        if (round == 1) driver.SetupPan(s.effect[v], s.RingSlot(uint8_t(s.ring_read + 16 * v)));
    }
    for (uint8_t n = 0; n < korvex::SoundDriverState::kAdpcmSlots; ++n) {
        driver.voice = n;
        if (s.adpcm[n].left != 0) driver.StepAdpcm(n);
        if (round == 2) driver.StartAdpcm(n, s.last_start + 1, s.RingSlot(s.ring_write));
    }
    if (round == 3) driver.StopAdpcm();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> chunk(4 + size);
    std::memcpy(chunk.data(), "VRDS", 4);  // the tag, least significant byte first
    if (size != 0) std::memcpy(chunk.data() + 4, data, size);
    static uint8_t shared_ram[0x1000];
    std::memset(shared_ram, 0, sizeof(shared_ram));
    korvex::SoundDriver driver(Program().data(), Program().size(), shared_ram, [](uint8_t, uint16_t, uint32_t) {});
    StateStream load(&chunk, false);
    driver.Serialize(load);
    if (load.Ok()) {
        std::vector<uint8_t> saved;
        StateStream save(&saved, true);
        driver.Serialize(save);
        if (saved.size() > chunk.size() || std::memcmp(saved.data(), chunk.data(), saved.size()) != 0) {
            std::fprintf(stderr, "the loaded chunk did not save back as it was\n");
            std::abort();
        }
    }
    shared_ram[0xFFD] = 0x88;
    shared_ram[0xFFF] = 0xFF;
    for (int round = 0; round < kRounds; ++round) {
        shared_ram[0x00F] = uint8_t(round & 1 ? 0x00 : 0xFF);  // a command waiting every other tick
        driver.Tick();
        StepVoices(driver, round);
    }
    driver.follow = 1;
    driver.NoteZ80Command();
    for (int kind = 0; kind <= 4; ++kind) driver.FollowZ80(kind);
    driver.Tick();
    return 0;
}
