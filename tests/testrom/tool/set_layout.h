#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testrom {

// Sizes of the test set's files. The graphics region must reach past 0x800000, where the
// tile layers' graphics begin, and is a whole number of 2 MiB banks.
inline constexpr size_t kProgramFileSize = 0x10000;
inline constexpr size_t kProgramFileCount = 8;
inline constexpr size_t kGraphicsFileSize = 0x140000;
inline constexpr size_t kGraphicsFileCount = 8;
inline constexpr size_t kSoundFileSize = 0x20000;
inline constexpr size_t kSoundFileCount = 2;
inline constexpr size_t kSampleFileSize = 0x10000;
inline constexpr size_t kSampleFileCount = 2;

inline constexpr size_t kProgramRegionSize = kProgramFileSize * kProgramFileCount;
inline constexpr size_t kGraphicsRegionSize = kGraphicsFileSize * kGraphicsFileCount;
inline constexpr size_t kSoundRegionSize = kSoundFileSize * kSoundFileCount;
inline constexpr size_t kSampleRegionSize = kSampleFileSize * kSampleFileCount;

// One file of the set with its contents.
struct SetFile {
    std::string name;
    std::vector<uint8_t> data;
};

// The set as the loader's four lists name it, each in list order.
struct TestSet {
    std::vector<SetFile> program;
    std::vector<SetFile> graphics;
    std::vector<SetFile> sound;
    std::vector<SetFile> samples;
};

}  // namespace testrom
