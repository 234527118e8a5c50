/*
 * Saves and loads the board's state through a StateStream: sub-devices first, then memories,
 * registers and schedule counters, then the chip write queue. One SerializeFields walk serves both
 * directions, with the stream's Saving flag choosing whether each field is written or read. A load
 * is checked for length, bounds and reachability. Serialize also keeps a saved copy so that a
 * failed load can be undone.
 */
#include <cstring>

#include "board/machine.h"
#include "board/schedule_timing.h"
#include "board/state_stream.h"

namespace korvex {

namespace {

// Fixed layout of a queued write: reg at byte 0, value at 2, address at 4 and time at 8; the
// remaining bytes stay zero.
constexpr size_t kChipWriteRecordSize = 12;

// A memory as its 64-bit length and its bytes. The memory never changes size: a stored
// length that differs, or too few bytes, fails the load and leaves the memory alone.
void SerializeMemory(StateStream& stream, uint8_t* bytes, uint64_t size) {
    uint64_t length = size;
    stream.Value(length);
    if (stream.Saving()) {
        stream.Bytes(bytes, size);
        return;
    }
    // Checks the stream before the stored length is trusted, and checks that the remaining bytes
    // hold the whole memory. A short file then fails instead of leaving the memory half-filled.
    if (!stream.Ok() || length != size || stream.Data().size() - stream.Position() < size) {
        stream.Fail();
        return;
    }
    stream.Bytes(bytes, size);
}

void EncodeChipWrite(const ChipWrite& write, uint8_t* out) {
    std::memset(out, 0, kChipWriteRecordSize);
    out[0] = write.reg;
    std::memcpy(out + 2, &write.value, 2);
    std::memcpy(out + 4, &write.address, 2);
    std::memcpy(out + 8, &write.time, 4);
}

ChipWrite DecodeChipWrite(const uint8_t* in) {
    ChipWrite write;
    write.reg = in[0];
    std::memcpy(&write.value, in + 2, 2);
    std::memcpy(&write.address, in + 4, 2);
    std::memcpy(&write.time, in + 8, 4);
    return write;
}

void SerializeQueue(StateStream& stream, std::deque<ChipWrite>& queue) {
    uint64_t count = queue.size();
    stream.Value(count);
    if (stream.Saving()) {
        uint8_t record[kChipWriteRecordSize];
        for (const auto& write : queue) {
            EncodeChipWrite(write, record);
            stream.Bytes(record, sizeof(record));
        }
        return;
    }
    uint64_t remaining = stream.Data().size() - stream.Position();
    // The count is bounded before any record is decoded. Dividing the remaining bytes, rather than
    // multiplying count by 12, avoids overflow.
    if (!stream.Ok() || count > kMostQueuedWrites || count > remaining / kChipWriteRecordSize) {
        stream.Fail();
        return;
    }
    // Records are decoded into a new deque, so a failed load leaves queue untouched.
    std::deque<ChipWrite> loaded;
    const uint8_t* in = stream.Data().data() + stream.Position();
    for (uint64_t i = 0; i < count; ++i) loaded.push_back(DecodeChipWrite(in + i * kChipWriteRecordSize));
    stream.SetPosition(stream.Position() + count * kChipWriteRecordSize);
    queue = std::move(loaded);
}

}  // namespace

void Machine::SerializeFields(StateStream& stream) {
    stream.Tag(MakeTag('M', 'A', 'C', 'H'));
    m68k.Serialize(stream);
    z80.Serialize(stream);
    // The driver is present only when it was built at construction, so the stream layout depends
    // on the set's sound program.
    if (sound_driver) sound_driver->Serialize(stream);
    qsound.Serialize(stream);
    video.Serialize(stream);
    eeprom.Serialize(stream);

    SerializeMemory(stream, work_ram.data(), work_ram.size());
    SerializeMemory(stream, graphics_ram.data(), graphics_ram.size());
    SerializeMemory(stream, object_ram.data(), object_ram.size());
    SerializeMemory(stream, aux_ram.data(), aux_ram.size());
    stream.Bytes(shared_ram, sizeof(shared_ram));
    stream.Bytes(z80_ram, sizeof(z80_ram));
    stream.Bytes(video_regs_a, sizeof(video_regs_a));
    stream.Bytes(video_regs_b, sizeof(video_regs_b));
    stream.Bytes(output_regs, sizeof(output_regs));
    stream.Value(frame_count);
    stream.Value(line);
    stream.Value(line_end);
    stream.Value(vblank_flag);
    stream.Value(raster_flag);
    stream.Value(raster_counter1);
    stream.Value(raster_counter2);
    stream.Value(raster_position_in_use);
    stream.Value(raster_reload1);
    stream.Value(raster_reload2);
    stream.Value(raster_position);
    stream.Value(object_bank);
    stream.Value(sound_cpu_running);
    stream.Value(z80_bank);
    stream.Value(sound_target);
    stream.Value(next_timer);
    stream.Value(sample_count);
    stream.Value(next_sample_time);
    stream.Value(driver_tick_pending);
    SerializeQueue(stream, chip_queue);
    stream.Value(next_write_time);
    stream.Value(last_write_time);

    // Loaded values are accepted only after every field is in, because StateReachable judges them
    // together.
    if (!stream.Saving() && !StateReachable()) stream.Fail();
}

// A load that fails part way puts the board back as it was before the load.
void Machine::Serialize(StateStream& stream) {
    if (stream.Saving()) {
        MakeDueSamples();
        SerializeFields(stream);
        return;
    }
    std::vector<uint8_t> backup;
    // The current state is written to backup first. If the load fails part way, loading backup
    // restores the fields that were already overwritten.
    StateStream save(&backup, true);
    SerializeFields(save);
    SerializeFields(stream);
    if (stream.Ok()) return;
    StateStream restore(&backup, false);
    SerializeFields(restore);
}

}  // namespace korvex
