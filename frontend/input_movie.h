#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace port {

// An input movie: from the frame (counted before it runs) on which a line applies to
// player 1's and player 2's pressed bits.
using InputMovie = std::map<uint64_t, std::array<uint16_t, 2>>;

// Changes of the inputs as recorded: frame to both words, player 1 in the low half.
using RecordedInput = std::map<uint64_t, uint32_t>;

// Reads "FRAME P1 P2" lines (decimal, hexadecimal, hexadecimal) in any order; a later line
// for a frame replaces an earlier one and only the low 16 bits of a word count. Lines
// starting with "#" and blank lines are skipped; `skipped` counts the other lines that did
// not read (a line over 255 characters is read in pieces, each taken as a line). False
// when the file cannot be opened or read (a folder). It is opened without waiting for a
// writer: a FIFO nobody writes is an empty movie.
bool ReadMovie(const std::string& path, InputMovie& movie, size_t& skipped);

// The recorded changes as a movie file, in rising frame order, through a temporary file.
// False with a message naming the file when it cannot be written.
bool WriteMovie(const RecordedInput& recorded, const std::string& path, std::string* message = nullptr);

}  // namespace port
