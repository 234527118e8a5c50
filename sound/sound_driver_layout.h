#pragma once
#include <cstddef>
#include <cstdint>

// Where the sound program keeps the driver's tables, and the QSound registers the driver writes.
namespace korvex::driver_layout {

// Sound program addresses.
inline constexpr uint32_t kStartupRegisters = 0x00D5;  // register numbers, up to the one for 0xE3
inline constexpr uint32_t kStartupValues = 0x00E1;     // little-endian words, one per register
inline constexpr uint32_t kOctaves = 0x2183;           // octave of each note
inline constexpr uint32_t kOctaveFirstNotes = 0x21EF;  // first note of each octave
inline constexpr uint32_t kNoteRates = 0x21F8;         // rate word of each note
inline constexpr uint32_t kFineRates = 0x23A8;         // 256 fractions per note of an octave, shifted by the octave
inline constexpr uint32_t kVolumeEntries = 0x3685;     // words: channel volumes, ADPCM and note volumes
inline constexpr uint32_t kSustainLevels = 0x3785;     // words: sustain levels, fade targets, attack scaling
inline constexpr uint32_t kLevels = 0x3885;            // words: volume index, attenuation and velocity curve
inline constexpr uint32_t kAttackRates = 0x3985;
inline constexpr uint32_t kEnvelopeRates = 0x3A05;     // decay, sustain-decay and release rates
inline constexpr uint32_t kLfoRates = 0x3A85;
inline constexpr uint32_t kVibratoDepths = 0x3B85;
inline constexpr uint32_t kTremoloDepths = 0x3C85;
inline constexpr uint32_t kDetunes = 0x3D85;
inline constexpr uint32_t kSongTablePointer = 0x3FE0;
inline constexpr uint32_t kSampleTablePointer = 0x3FE2;  // 8-byte sample records
inline constexpr uint32_t kInstrumentTables = 0x3FE4;    // pointers to 8-byte instrument records

// Shared RAM (the 68000's mailbox): the command slot, then the bytes the two programs agree on.
inline constexpr size_t kCommandTaken = 0x00F;  // 0xFF once the command in 0x000-0x00F is taken
inline constexpr size_t kPanCopy = 0x005;       // the last pan position written
inline constexpr size_t kLookAtCommand = 0xFFD; // 0x88: the command slot is to be looked at
inline constexpr size_t kStereo = 0xFFE;        // copied to the driver's stereo field with it
inline constexpr size_t kReadyMark = 0xFFF;     // 0x77 from reset; the 68000 program writes 0xFF to start the work

// QSound registers: eight per voice, then pan, echo and the ADPCM channels.
inline constexpr uint8_t kVoiceAddress = 1, kVoiceRate = 2, kVoicePhase = 3, kVoiceLoop = 4, kVoiceEnd = 5,
                         kVoiceVolume = 6;
inline constexpr uint8_t VoiceRegister(uint8_t voice, uint8_t which) { return uint8_t(8 * (voice & 15) + which); }
// A voice's bank sits in slot 0 of the voice before it.
inline constexpr uint8_t BankRegister(uint8_t voice) { return uint8_t(8 * ((voice + 15) & 15)); }
inline constexpr uint8_t kPan = 0x80;  // + voice
inline constexpr uint8_t kAdpcmPan = 0x90;  // + channel
inline constexpr uint8_t kEchoFeedback = 0x93;
inline constexpr uint8_t kEchoSend = 0xBA;  // + voice
inline constexpr uint8_t kAdpcmStart = 0xCA, kAdpcmEnd = 0xCB, kAdpcmBank = 0xCC, kAdpcmVolume = 0xCD;  // + 4 * channel
inline constexpr uint8_t kAdpcmKey = 0xD6;  // + channel
inline constexpr uint8_t kEchoLength = 0xD9;
inline constexpr uint8_t kResetRequest = 0xE3;

inline constexpr uint16_t kPanLeft = 0x110, kPanCentre = 0x120;

}  // namespace korvex::driver_layout
