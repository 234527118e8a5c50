// Fuzz entry point over the entries file: the input is the file as a run finds it, and the
// addresses a run recorded are merged into it. A file that reads as addresses and gains some
// (or held none) must afterwards read as every address it held and every recorded one, in
// ascending order, each once; any other file must be left exactly as it was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "translated/entries/entries_file.h"

namespace {

const testfiles::TempFolder& Folder() {
    static const testfiles::TempFolder folder;
    return folder;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Folder().Path() + "/entries.txt";
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));

    // The 68000's six digits or the Z80's four, and a few recorded places, some past 16 bits.
    const int digits = size % 2 ? 4 : 6;
    const std::vector<uint32_t> recorded = {0x0038, uint32_t(size) * 0x1F3u, 0x00FFFFFE, 0x0038};

    std::vector<uint32_t> held;
    std::string error;
    const bool reads = korvex::ParseAddressList(text, held, error);
    korvex::MergeEntriesFile(path, recorded, digits);
    std::set<uint32_t> expected(held.begin(), held.end());
    const size_t before = expected.size();
    expected.insert(recorded.begin(), recorded.end());
    if (!reads || (before != 0 && expected.size() == before)) {
        if (ReadText(path) != text) Fail("a file that gains nothing was changed", error);
        return 0;
    }
    std::vector<uint32_t> merged;
    if (!korvex::ReadAddressFile(path, merged, error)) Fail("the merged file does not read", error);
    if (!std::equal(merged.begin(), merged.end(), expected.begin(), expected.end()))
        Fail("the merged file does not hold every address once in order", path);
    return 0;
}
