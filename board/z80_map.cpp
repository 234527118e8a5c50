#include <cstdio>
#include <cstdlib>

#include "board/machine.h"

namespace korvex {

// The Z80's address map: program ROM, banked window, shared RAM, QSound ports, Z80 RAM. The
// program ROM and Z80 RAM are also read straight through the pages MapDirectPages sets: a rule of
// their own here must take them out of the pages.
uint8_t Machine::Read(uint16_t address) {
    const auto& program = rom->sound_program;
    if (address < 0x8000) return address < program.size() ? program[address] : 0xFF;
    if (address < 0xC000) {
        size_t offset = size_t(z80_bank) * 0x4000 + address;
        return offset < program.size() ? program[offset] : 0xFF;
    }
    if (address < 0xD000) return address == 0xCFFE && shared_ram_override ? 0 : shared_ram[address - 0xC000];
    if (address == 0xD007) return qsound.Status();
    if (address >= 0xF000) return z80_ram[address - 0xF000];
    return 0xFF;
}

void Machine::Write(uint16_t address, uint8_t value) {
    if (address < 0xC000) return;
    if (address < 0xD000) {
        if (sound_mode == kSoundCheck && address == 0xC00F && value == 0xFF && sound_driver)
            sound_driver->NoteZ80Command();
        shared_ram[address - 0xC000] = value;
        return;
    }
    if (address <= 0xD002) {
        WriteQSoundPort(address - 0xD000, value);
        return;
    }
    if (address == 0xD003) {
        z80_bank = value & 0x0F;
        return;
    }
    if (address >= 0xF000) WriteZ80Ram(address, value);
}

void Machine::WriteQSoundPort(int port, uint8_t value) {
    qsound.WritePort(port, value);
    if (sound_mode != kSoundCheck) return;
    if (port == 0) {
        data_latch_copy = uint16_t((data_latch_copy & 0x00FF) | (value << 8));
    } else if (port == 1) {
        data_latch_copy = uint16_t((data_latch_copy & 0xFF00) | value);
    } else {
        z80_writes.push_back(ChipWrite{value, data_latch_copy, z80.pc, uint32_t(z80.cycles - last_z80_event_time)});
        last_z80_event_time = z80.cycles;
    }
}

// Z80 RAM stores, with the places the sound check follows and the sound-command log.
void Machine::WriteZ80Ram(uint16_t address, uint8_t value) {
    uint8_t& cell = z80_ram[address - 0xF000];
    if (sound_mode == kSoundCheck && sound_driver) {
        if ((address == 0xF002 || address == 0xF003) && value == uint8_t(cell - 1)) {
            last_z80_event_time = z80.cycles;
            sound_driver->FollowZ80(address == 0xF002 ? 2 : 3);
        } else if (address == 0xF008) {
            sound_driver->state.stereo = value;
        } else if (address == 0xF016) {
            last_z80_event_time = z80.cycles;
            sound_driver->FollowZ80(1);
        }
    }
    if (address == 0xF016 && log_sound_commands < 0)
        log_sound_commands = std::getenv("KORVEX_SOUND_COMMANDS") != nullptr;
    if (address == 0xF016 && log_sound_commands) {
        std::fprintf(stderr, "z80   command");
        for (int k = 0; k < 13; ++k) std::fprintf(stderr, " %02X", z80_ram[(0x100 + cell + k) & 0xFFF]);
        std::fprintf(stderr, " (frame %llu)\n", static_cast<unsigned long long>(frame_count));
    }
    cell = value;
}

}  // namespace korvex
