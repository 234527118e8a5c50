#pragma once

namespace testrom {

// 5 x 7 glyph of a digit or capital letter: seven rows of five characters, '#' set.
// Null for any other character.
const char* const* Glyph5x7(char c);

}  // namespace testrom
