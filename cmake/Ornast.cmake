# vtrl_translate(NAME (ROM PATH | [BINARY FILE] [Z80_BINARY FILE]) [ENTRIES FILE] [HOOKS FILE]
#                [Z80_ENTRIES FILE] [FILES N] [PER_FILE K] [Z80_FILES N] [ALL_FLAGS] [DEPENDS ...])
#
# Runs the translator ornast at build time on a ROM set checked against the game's set table
# (ROM, both programs), or on a raw 68000 program (BINARY) and/or a raw Z80 sound program
# (Z80_BINARY), with optional entries files for each and a known-hooks file, and makes NAME an
# OBJECT library of what it writes into ${CMAKE_CURRENT_BINARY_DIR}/NAME/: the 68000 routines
# in FILES files m68k_000.cpp ... of up to PER_FILE routines each (default 1 and 64), the sound
# routines in Z80_FILES files z80_000.cpp ... of up to 16 each (default 1; ornast stops when
# the files do not suffice) and the five table views in tables.cpp. A program that links NAME
# runs that translated code: its tables take the place of the empty ones. ALL_FLAGS keeps the
# flags that no later instruction can read (for comparison; they are left out by default). ornast leaves
# unchanged files alone, so only changed routines are compiled again.
function(vtrl_translate name)
  cmake_parse_arguments(ARG "ALL_FLAGS" "BINARY;Z80_BINARY;ROM;ENTRIES;HOOKS;Z80_ENTRIES;FILES;PER_FILE;Z80_FILES" "DEPENDS"
                        ${ARGN})
  foreach(count FILES:1 PER_FILE:64 Z80_FILES:1)
    string(REPLACE ":" ";" count ${count})
    list(GET count 0 key)
    list(GET count 1 default)
    if(NOT ARG_${key})
      set(ARG_${key} ${default})
    endif()
  endforeach()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(inputs ${ARG_DEPENDS})
  set(args)
  if(ARG_ROM)
    set(args --rom ${ARG_ROM})
    if(NOT IS_DIRECTORY ${ARG_ROM})
      list(APPEND inputs ${ARG_ROM})
    endif()
  elseif(NOT ARG_BINARY AND NOT ARG_Z80_BINARY)
    message(FATAL_ERROR "vtrl_translate(${name}) needs ROM, BINARY or Z80_BINARY")
  endif()
  foreach(kind BINARY Z80_BINARY ENTRIES HOOKS Z80_ENTRIES)
    if(ARG_${kind})
      string(TOLOWER ${kind} option)
      string(REPLACE "_" "-" option ${option})
      list(APPEND args --${option} ${ARG_${kind}})
      list(APPEND inputs ${ARG_${kind}})
    endif()
  endforeach()

  if(ARG_ALL_FLAGS)
    list(APPEND args --all-flags)
  endif()

  set(sources ${dir}/tables.cpp)
  foreach(stem_count m68k:${ARG_FILES} z80:${ARG_Z80_FILES})
    string(REPLACE ":" ";" stem_count ${stem_count})
    list(GET stem_count 0 stem)
    list(GET stem_count 1 files)
    math(EXPR last "${files} - 1")
    foreach(index RANGE ${last})
      string(LENGTH "${index}" digits)
      math(EXPR zeros "3 - ${digits}")
      string(REPEAT "0" ${zeros} padding)
      list(APPEND sources ${dir}/${stem}_${padding}${index}.cpp)
    endforeach()
  endforeach()

  add_custom_command(
    OUTPUT ${dir}/ornast.stamp
    BYPRODUCTS ${sources}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ornast ${args} --out ${dir} --files ${ARG_FILES} --per-file ${ARG_PER_FILE} --z80-files ${ARG_Z80_FILES}
    COMMAND ${CMAKE_COMMAND} -E touch ${dir}/ornast.stamp
    DEPENDS ornast ${inputs}
    COMMENT "Translating the programs for ${name}"
    VERBATIM)
  add_custom_target(${name}_sources DEPENDS ${dir}/ornast.stamp)
  add_library(${name} OBJECT ${sources})
  add_dependencies(${name} ${name}_sources)
  target_link_libraries(${name} PUBLIC vtrl_board)
endfunction()
