// Fuzz entry point over input movies: the input is read as a --movie file, the movie it gives
// is written the way --record writes one, and that file must read back as the same movie with
// no line skipped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "common/temp_folder.h"
#include "frontend/input_movie.h"

namespace {

const testfiles::TempFolder& Folder() {
    static const testfiles::TempFolder folder;
    return folder;
}

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = Folder().Path() + "/input.txt";
    const std::string written = Folder().Path() + "/written.txt";
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));

    port::InputMovie movie;
    size_t skipped = 0;
    if (!port::ReadMovie(input, movie, skipped)) Fail("the movie file cannot be read");

    port::RecordedInput recorded;
    for (const auto& [frame, words] : movie) recorded[frame] = uint32_t(words[0]) | uint32_t(words[1]) << 16;
    if (!port::WriteMovie(recorded, written)) Fail("the movie cannot be written");
    port::InputMovie again;
    size_t skipped_again = 0;
    if (!port::ReadMovie(written, again, skipped_again)) Fail("the written movie cannot be read");
    if (skipped_again != 0 || again != movie) Fail("the written movie does not read back as it was");
    return 0;
}
