/*
 * Parses the text form of a set. Each region is a list of words, "name" or "name:crc32", separated
 * by white space, and the graphics text may begin with "@" and a hexadecimal count of zero bytes
 * to put before the graphics. ParseFileList splits the text into words, ParseWord splits each word
 * at its first colon, and ReadHex turns the digits after it into a number.
 */
#include "board/romset/rom_set_description.h"

#include <utility>

namespace korvex {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an optional "0x" and then hexadecimal digits as far as they go; returns
// the value and leaves `used` at the first character after the number.
uint64_t ReadHex(std::string_view text, size_t& used) {
    size_t at = 0;
    // The prefix is optional: "0x1f" and "1f" both give 31.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) at = 2;
    uint64_t value = 0;
    for (; at < text.size() && HexDigit(text[at]) >= 0; ++at) value = (value << 4) | uint64_t(HexDigit(text[at]));
    used = at;
    return value;
}

RomFile ParseWord(std::string_view word) {
    size_t colon = word.find(':');
    // Without a colon the file is found by name alone and left unchecked.
    if (colon == std::string_view::npos) return RomFile{std::string(word), 0};
    size_t used = 0;
    // Anything after the hex digits is ignored: "a.bin:12ab34cdx" gives 0x12AB34CD, while "a.bin:"
    // gives 0, which means unchecked.
    uint32_t crc = uint32_t(ReadHex(word.substr(colon + 1), used));
    return RomFile{std::string(word.substr(0, colon)), crc};
}

}  // namespace

std::vector<RomFile> ParseFileList(std::string_view text) {
    std::vector<RomFile> files;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        size_t end = at;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        // Blanks at the end of the text leave an empty word, which is skipped.
        if (end > at) files.push_back(ParseWord(text.substr(at, end - at)));
        at = end;
    }
    return files;
}

RomSetDescription::RomSetDescription(std::string_view program, std::string_view graphics, std::string_view sound,
                                     std::string_view samples, std::string set, std::string parent)
    : set_name(std::move(set)), parent_set_name(std::move(parent)) {
    if (!graphics.empty() && graphics[0] == '@') {
        size_t used = 0;
        // For "@400000 a:1 b:2" the lead is 0x400000, `used` is 6 and parsing continues at " a:1
        // b:2".
        graphics_lead = ReadHex(graphics.substr(1), used);
        graphics = graphics.substr(1 + used);
    }
    program_files = ParseFileList(program);
    graphics_files = ParseFileList(graphics);
    sound_files = ParseFileList(sound);
    sample_files = ParseFileList(samples);
}

}  // namespace korvex
