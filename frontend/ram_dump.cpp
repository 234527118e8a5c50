/*
 * Writes the machine's memories to disk for inspection. The three RAM areas go raw to three files.
 * The video and output registers are packed one after another into a fourth file.
 */
#include "frontend/ram_dump.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/machine.h"

namespace port {

namespace {

void WriteBytes(const std::string& path, const uint8_t* bytes, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // A file that cannot be opened is skipped, and the other files are still written.
    if (file == nullptr) return;
    std::fwrite(bytes, 1, size, file);
    std::fclose(file);
}

}  // namespace

void DumpRam(const korvex::Machine& machine, const std::string& path) {
    WriteBytes(path, machine.work_ram.data(), machine.work_ram.size());
    WriteBytes(path + ".video", machine.graphics_ram.data(), machine.graphics_ram.size());
    WriteBytes(path + ".objects", machine.object_ram.data(), machine.object_ram.size());
    // The registers are kept in host order, which is little-endian.
    uint8_t regs[sizeof(machine.video_regs_a) + sizeof(machine.video_regs_b) + sizeof(machine.output_regs)];
    std::memcpy(regs, machine.video_regs_a, sizeof(machine.video_regs_a));
    std::memcpy(regs + sizeof(machine.video_regs_a), machine.video_regs_b, sizeof(machine.video_regs_b));
    // Counting back from the end puts output_regs directly after video_regs_b.
    std::memcpy(regs + sizeof(regs) - sizeof(machine.output_regs), machine.output_regs, sizeof(machine.output_regs));
    WriteBytes(path + ".regs", regs, sizeof(regs));
}

}  // namespace port
