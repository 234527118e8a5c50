#pragma once

namespace ornast {

// A decimal number read as strtol reads it (leading blanks, a sign, the digits up to the
// first other character; 0 when there is none), held within the int range: a number too
// large for an int reads as the largest int rather than wrapping round to another value.
int read_int(const char* text);

}  // namespace ornast
