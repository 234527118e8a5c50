// Outputs a run writes: pokes, the work-RAM trace, the entries files and the WAV file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "frontend/audio_dump.h"
#include "frontend/work_ram_trace.h"
#include "support/app_process.h"

namespace {

using apptest::ReadFile;
using apptest::WriteFile;

// Items are separated by commas and each writes one byte. "1234" keeps only its low byte, 0x34.
// Applying stops at the first item without '=', so "12", "x" or an empty item leaves 0x12 at its
// fill value, even when "12=3" follows.
TEST(Pokes, WriteBytesUntilAnItemHasNoEquals) {
    const struct {
        std::string text;
        std::vector<std::pair<size_t, uint8_t>> bytes;  // offset, value after the pokes
    } cases[] = {
        {"20=5", {{0x20, 5}}},
        {"FF8109=1234,8109", {{0x8109, 0x34}}},  // the low 16 bits name the byte
        {"10=1,11=2,12", {{0x10, 1}, {0x11, 2}, {0x12, 0xEE}}},
        {"10=1,x,12=3", {{0x10, 1}, {0x12, 0xEE}}},
        {"10=1,,12=3", {{0x10, 1}, {0x12, 0xEE}}},
    };
    for (const auto& c : cases) {
        // The 0xEE fill marks bytes never poked; 0x10000 bytes cover every 16-bit offset.
        std::vector<uint8_t> ram(0x10000, 0xEE);
        port::ApplyPokes(c.text, ram.data());
        for (const auto& [offset, value] : c.bytes) EXPECT_EQ(ram[offset], value) << c.text << " at " << offset;
    }
}

TEST(WorkRamTrace, AppendsTheRangeEveryFrameAndTruncatesAnEmptyOne) {
    testfiles::TempFolder folder;
    std::vector<uint8_t> ram(0x10000);
    ram[0x1234] = 0xAB;
    ram[0x1236] = 0xCD;
    const std::string path = folder.Path() + "/trace.bin";
    {
        // The file is read only after the trace has gone out of scope.
        port::WorkRamTrace trace;
        // The range is inclusive, three bytes, 0x1234 to 0x1236. The second spec is ignored, but
        // it still appends the same range, so the file holds two copies, 6 bytes.
        trace.Append("FF1234-1236:" + path, ram.data());
        trace.Append("ignored once open", ram.data());
    }
    EXPECT_EQ(ReadFile(path), std::string("\xAB\0\xCD\xAB\0\xCD", 6));

    const std::string backwards = folder.Path() + "/backwards.bin";
    WriteFile(backwards, "old");
    port::WorkRamTrace empty;
    // A start above the end is an empty range: the old contents are still cut away.
    empty.Append("20-10:" + backwards, ram.data());
    EXPECT_EQ(ReadFile(backwards), "");
}

TEST(AudioDump, HeaderLengthsFollowTheSamples) {
    for (uint32_t frames : {0u, 3u}) {
        const uint32_t bytes = frames * 4;
        const std::array<uint8_t, 44> h = port::WavHeader(bytes);
        const auto u32 = [&](int at) { return uint32_t(h[at] | h[at + 1] << 8 | h[at + 2] << 16 | h[at + 3] << 24); };
        const auto u16 = [&](int at) { return uint16_t(h[at] | h[at + 1] << 8); };
        EXPECT_EQ(std::string(h.begin(), h.begin() + 4), "RIFF");
        // The RIFF length is the data plus 36 header bytes after it, so 3 frames give 12 + 36 =
        // 48.
        EXPECT_EQ(u32(4), bytes + 36);
        EXPECT_EQ(std::string(h.begin() + 8, h.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u32(16), 16u);
        EXPECT_EQ(u16(20), 1);
        EXPECT_EQ(u16(22), 2);
        EXPECT_EQ(u32(24), 24038u);
        // 24038 Hz times 4 bytes per stereo 16-bit frame gives 96152 bytes per second.
        EXPECT_EQ(u32(28), 96152u);
        EXPECT_EQ(u16(32), 4);
        EXPECT_EQ(u16(34), 16);
        EXPECT_EQ(std::string(h.begin() + 36, h.begin() + 40), "data");
        EXPECT_EQ(u32(40), bytes);
    }
}

TEST(AudioDump, StopsBeforeTheLengthWouldWrap) {
    testfiles::TempFolder folder;
    port::AudioDump dump(20);  // room for five 4-byte sample frames
    const std::vector<int16_t> frame = {1, -1, 2, -2};
    testing::internal::CaptureStderr();
    // Each append is 8 bytes: 8, then 16. A third would reach 24, over the limit of 20, so it and
    // all later appends are dropped.
    for (int i = 0; i < 4; ++i) dump.Append(frame);
    dump.Append({});
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(dump.samples().size(), 8u);
    EXPECT_NE(said.find("--audio-dump: stopped after 16 bytes"), std::string::npos) << said;

    const std::string path = folder.Path() + "/a.wav";
    dump.Write(path);
    const std::string file = ReadFile(path);
    ASSERT_EQ(file.size(), 44u + 16u);
    // 1 and -1 as little-endian 16-bit samples.
    EXPECT_EQ(file.substr(44, 4), std::string("\x01\x00\xff\xff", 4));
}

}  // namespace
