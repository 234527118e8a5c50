/*
 * Cuts the assembled program, sound, sample and graphics regions back into the set's files, the
 * inverse of the loader's assembly that the set test repeats. SplitSwapped slices as SplitPlain
 * does and then exchanges each byte pair. SplitGraphics first shuffles every whole 2 MiB bank so
 * that the loader's unshuffle restores it, then deals out two bytes at a time to groups of four
 * files. The region's size must be a multiple of file_size, and for graphics a multiple of 4 x
 * file_size.
 */
#include "region_split.h"

#include <cstring>
#include <utility>

namespace testrom {
namespace {

constexpr size_t kBankBytes = 0x200000;
constexpr size_t kUnitBytes = 8;
constexpr size_t kBankUnits = kBankBytes / kUnitBytes;

// The loader moves unit m of a bank to m / 2 when m is even and to half + m / 2 when odd;
// here unit m takes what should end up there.
std::vector<uint8_t> ShuffleBanks(const std::vector<uint8_t>& region) {
    std::vector<uint8_t> shuffled = region;
    for (size_t bank = 0; bank + kBankBytes <= region.size(); bank += kBankBytes) {
        for (size_t m = 0; m < kBankUnits; ++m) {
            // Even units take from the first half and odd ones from the second: unit 0 gets unit
            // 0, unit 1 gets unit 0x20000, and unit 2 gets unit 1. A partial bank at the end keeps
            // the bytes copied from region.
            size_t target = (m % 2 == 0) ? m / 2 : kBankUnits / 2 + m / 2;
            std::memcpy(&shuffled[bank + m * kUnitBytes], &region[bank + target * kUnitBytes], kUnitBytes);
        }
    }
    return shuffled;
}

}  // namespace

std::vector<FileBytes> SplitSwapped(const std::vector<uint8_t>& region, size_t file_size) {
    std::vector<FileBytes> files = SplitPlain(region, file_size);
    for (FileBytes& file : files) {
        for (size_t i = 0; i + 1 < file.size(); i += 2) std::swap(file[i], file[i + 1]);
    }
    return files;
}

std::vector<FileBytes> SplitPlain(const std::vector<uint8_t>& region, size_t file_size) {
    std::vector<FileBytes> files;
    for (size_t start = 0; start < region.size(); start += file_size) {
        files.emplace_back(region.begin() + static_cast<ptrdiff_t>(start),
                           region.begin() + static_cast<ptrdiff_t>(start + file_size));
    }
    return files;
}

std::vector<FileBytes> SplitGraphics(const std::vector<uint8_t>& region, size_t file_size) {
    std::vector<uint8_t> shuffled = ShuffleBanks(region);
    std::vector<FileBytes> files;
    for (size_t group = 0; group < region.size(); group += 4 * file_size) {
        for (size_t f = 0; f < 4; ++f) {
            FileBytes file(file_size);
            for (size_t j = 0; j < file_size; j += 2) {
                // File f takes bytes 4j + 2f and 4j + 2f + 1 of its group, so file 1 gets bytes
                // 2-3, then 10-11 for j = 2.
                file[j] = shuffled[group + 4 * j + 2 * f];
                file[j + 1] = shuffled[group + 4 * j + 2 * f + 1];
            }
            files.push_back(std::move(file));
        }
    }
    return files;
}

}  // namespace testrom
