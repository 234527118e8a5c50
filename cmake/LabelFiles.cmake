# Shared by the label scripts: hex padding and the writer of the constants header and entries file.

# Pads hex digits with leading zeros to `width`.
function(pad_hex digits width out)
  string(LENGTH "${digits}" length)
  math(EXPR zeros "${width} - ${length}")
  set(padding "")
  if(zeros GREATER 0)
    string(REPEAT "0" ${zeros} padding)
  endif()
  set(${out} "${padding}${digits}" PARENT_SCOPE)
endfunction()

# Writes `path` only when its text changes, so that dependants are not rebuilt for nothing.
function(write_if_different path text)
  file(WRITE ${path}.tmp "${text}")
  file(COPY_FILE ${path}.tmp ${path} ONLY_IF_DIFFERENT)
  file(REMOVE ${path}.tmp)
endfunction()

# The constants header in `namespace`, and the entries file when a path is given.
function(write_label_files symbols namespace constants entries_path entries)
  write_if_different(${symbols} "// Generated from the program's labels; do not edit.
#pragma once
#include <cstdint>

namespace ${namespace} {
${constants}}  // namespace ${namespace}
")
  if(entries_path)
    write_if_different(${entries_path} "# Places the game's code was seen to reach in ways the translator cannot follow\n${entries}")
  endif()
endfunction()
