/*
 * Builds the four file lists of the test set from the two assembled programs. The 68000 program is
 * padded with 0xFF to its region, and so is the Z80 program, which then gets a bank number stamped
 * into each bank window. The graphics and sample regions are built in full. Each region is split
 * into files that are named in order. Every file then gets its name written into its last 16
 * bytes, and all CRC32s must differ. Any failure returns false with a message in error.
 */
#include "test_set.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "graphics_region.h"
#include "region_split.h"
#include "sample_tones.h"

namespace testrom {
namespace {

constexpr size_t kLabelBytes = 16;

// Numbering starts at 1, so stem "p" with eight pieces gives vtrl_p1.bin through vtrl_p8.bin.
std::vector<SetFile> NameFiles(std::vector<FileBytes> contents, const char* stem) {
    std::vector<SetFile> files;
    for (size_t i = 0; i < contents.size(); ++i) {
        files.push_back({"vtrl_" + std::string(stem) + std::to_string(i + 1) + ".bin", std::move(contents[i])});
    }
    return files;
}

// The label goes where the file holds nothing but its filler.
bool Label(SetFile& file, std::string& error) {
    // The file must be at least 16 bytes long. Its last 16 bytes must all equal the first of them,
    // so only a uniform filler tail can take the label. The label copies at most 15 name bytes
    // into zeros, so it always ends in a zero: "vtrl_p1.bin" (11 bytes) is followed by 5 zeros.
    auto tail = file.data.end() - kLabelBytes;
    if (!std::all_of(tail, file.data.end(), [&](uint8_t b) { return b == *tail; })) {
        error = file.name + " has no room for its label";
        return false;
    }
    std::fill(tail, file.data.end(), 0);
    std::memcpy(&*tail, file.name.data(), std::min(file.name.size(), kLabelBytes - 1));
    return true;
}

std::vector<uint8_t> Padded(const std::vector<uint8_t>& image, size_t size) {
    std::vector<uint8_t> region(size, 0xFF);
    std::copy(image.begin(), image.end(), region.begin());
    return region;
}

}  // namespace

bool BuildTestSet(const std::vector<uint8_t>& program, const std::vector<uint8_t>& sound, TestSet& set,
                  std::string& error) {
    // This leaves at least kLabelBytes of 0xFF padding at the end of the program region.
    if (program.size() > kProgramRegionSize - kLabelBytes) {
        error = "the 68000 program is larger than its region";
        return false;
    }
    // Bytes from kBankWindow upward are overwritten by bank markers, so the Z80 program has to end
    // before that offset.
    if (sound.size() > kBankWindow) {
        error = "the Z80 program reaches into its bank window";
        return false;
    }
    std::vector<uint8_t> sound_region = Padded(sound, kSoundRegionSize);
    // With a 0x40000 sound region, offsets 0x8000 + b * 0x4000 stay below the end for b = 0 to 13,
    // which gives 14 markers (0x8000, 0xC000, ..., 0x3C000).
    for (size_t bank = 0; kBankWindow + bank * kBankStep < kSoundRegionSize; ++bank) {
        sound_region[kBankWindow + bank * kBankStep] = static_cast<uint8_t>(bank);
    }

    set.program = NameFiles(SplitSwapped(Padded(program, kProgramRegionSize), kProgramFileSize), "p");
    set.graphics = NameFiles(SplitGraphics(BuildGraphicsRegion(), kGraphicsFileSize), "g");
    set.sound = NameFiles(SplitPlain(sound_region, kSoundFileSize), "s");
    set.samples = NameFiles(SplitSwapped(BuildSampleRegion(), kSampleFileSize), "q");

    // Labels go in before the CRCs are taken, so each checksum covers its file's name. A set keeps
    // only distinct values, so any repeated CRC leaves it smaller than the file count.
    std::set<uLong> crcs;
    for (std::vector<SetFile>* list : {&set.program, &set.graphics, &set.sound, &set.samples}) {
        for (SetFile& file : *list) {
            if (!Label(file, error)) return false;
            crcs.insert(crc32(0, file.data.data(), static_cast<uInt>(file.data.size())));
        }
    }
    if (crcs.size() != set.program.size() + set.graphics.size() + set.sound.size() + set.samples.size()) {
        error = "two files of the set have the same CRC32";
        return false;
    }
    return true;
}

}  // namespace testrom
