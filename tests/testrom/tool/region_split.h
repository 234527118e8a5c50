#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace testrom {

// Cutting a board region into the set's files: the inverse of what the loader does with them.
using FileBytes = std::vector<uint8_t>;

// Program and sample files: consecutive slices with each byte pair exchanged.
std::vector<FileBytes> SplitSwapped(const std::vector<uint8_t>& region, size_t file_size);

// Sound program files: consecutive slices as they are.
std::vector<FileBytes> SplitPlain(const std::vector<uint8_t>& region, size_t file_size);

// Graphics files: each whole 2 MiB bank shuffled (the loader unshuffles it again), then every
// run of 4 x file_size bytes dealt out to a group of four files, two bytes to each in turn.
std::vector<FileBytes> SplitGraphics(const std::vector<uint8_t>& region, size_t file_size);

}  // namespace testrom
