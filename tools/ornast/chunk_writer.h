#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ornast {

// One generated function and the declarations its file needs before it.
struct ChunkItem {
    std::string text;
    std::vector<std::string> declarations;
};

// Generated functions go into a fixed list of files, STEM_000.cpp up to STEM_(files-1).cpp,
// `per_file` functions each in the order given; files past the last one used hold none. Each
// used file is `opening`, its declarations (sorted, once each), its functions, `closing`.
struct ChunkLayout {
    std::string directory;
    std::string stem;
    uint32_t files = 1;
    uint32_t per_file = 64;
    std::string opening;
    std::string closing;
};

struct ChunkReport {
    uint32_t used = 0;     // files that hold functions
    uint32_t written = 0;  // files whose text changed
};

std::string chunk_file_name(const std::string& stem, uint32_t index);

// Writes every file of the layout, leaving alone those whose text is unchanged. Fails, writing
// nothing, when the items need more files than the layout has.
bool write_chunks(const ChunkLayout& layout, const std::vector<ChunkItem>& items, ChunkReport& report,
                  std::string& error);

}  // namespace ornast
