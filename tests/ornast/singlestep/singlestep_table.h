#pragma once
// The generated one-instruction routines of the 68000 single-step cases, in the order of the
// data: part after part, a null routine where a case's words did not decode.
#include <cstddef>

#include "translated/block_lookup.h"

namespace korvex {

struct SingleStepPart {
    const TranslatedRoutine* routines;
    size_t count;
};

extern const SingleStepPart kSingleStepParts[];
extern const size_t kSingleStepPartCount;

}  // namespace korvex
