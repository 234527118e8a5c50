// The chunked writer: a fixed list of files, unchanged files left alone, too few files refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/ornast/chunk_writer.h"

using namespace ornast;

namespace {

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Each process gets its own temporary directory, named with its pid. The layout allows 3 files of
// 2 functions each, wrapped in the opening and closing text.
class ChunkWriter : public ::testing::Test {
protected:
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / ("ornast_chunks_" + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        layout.directory = dir;
        layout.stem = "m68k";
        layout.files = 3;
        layout.per_file = 2;
        layout.opening = "// opening\n";
        layout.closing = "// closing\n";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string File(uint32_t index) { return Read(dir + "/" + chunk_file_name("m68k", index)); }

    std::string dir;
    ChunkLayout layout;
    // Each item is a function's text and the declarations it needs. `y` is needed by both a and b.
    std::vector<ChunkItem> items = {
        {"void a() {}\n", {"void z();", "void y();"}},
        {"void b() {}\n", {"void y();"}},
        {"void c() {}\n", {}},
    };
};

}  // namespace

TEST_F(ChunkWriter, FillsTheFilesInOrderWithEachDeclarationOnce) {
    ChunkReport report;
    std::string error;
    ASSERT_TRUE(write_chunks(layout, items, report, error)) << error;
    // Two files hold functions, but all three are written, the third with no functions.
    EXPECT_EQ(report.used, 2u);
    EXPECT_EQ(report.written, 3u);
    // A file's declarations are merged, sorted and listed once: a needs z and y and b needs y,
    // which gives y then z. Each function follows, with a blank line after it.
    EXPECT_EQ(File(0), "// opening\nvoid y();\nvoid z();\n\nvoid a() {}\n\nvoid b() {}\n\n// closing\n");
    EXPECT_EQ(File(1), "// opening\nvoid c() {}\n\n// closing\n");
    // The unused third file is still written but holds no function.
    EXPECT_EQ(File(2).find("void"), std::string::npos);
}

TEST_F(ChunkWriter, RewritesOnlyTheFilesWhoseTextChanged) {
    ChunkReport report;
    std::string error;
    ASSERT_TRUE(write_chunks(layout, items, report, error)) << error;
    // The first file's write time is kept to prove that later runs leave it alone.
    auto first_time = std::filesystem::last_write_time(dir + "/m68k_000.cpp");
    ASSERT_TRUE(write_chunks(layout, items, report, error)) << error;
    // Writing the same items again compares text and writes nothing.
    EXPECT_EQ(report.written, 0u);
    items[2].text = "void c() { return; }\n";
    ASSERT_TRUE(write_chunks(layout, items, report, error)) << error;
    // Only c's file changes, so exactly one file is rewritten.
    EXPECT_EQ(report.written, 1u);
    EXPECT_NE(File(1).find("return;"), std::string::npos);
    EXPECT_EQ(std::filesystem::last_write_time(dir + "/m68k_000.cpp"), first_time);
}

TEST_F(ChunkWriter, RefusesMoreFunctionsThanTheFilesHold) {
    items.resize(7, ChunkItem{"void d() {}\n", {}});
    ChunkReport report;
    std::string error;
    EXPECT_FALSE(write_chunks(layout, items, report, error));
    // Seven functions at two per file need four files, rounding up, but the layout names three.
    EXPECT_EQ(error, "7 functions need 4 files of 2, but the build names 3");
    // The refusal comes before any file is written.
    EXPECT_FALSE(std::filesystem::exists(dir + "/m68k_000.cpp"));
}
