# The two programs as a player gets them: side by side in build/bin, where the launcher finds
# the game and the game its launcher, and installed the same way by
# `cmake --install build --prefix DIR`: DIR/bin holds both. The SDL library they load goes into
# a folder of their own, DIR/lib/vtrl, named by their run path, so that it never shadows the
# system's SDL in DIR/lib nor overwrites a file a package owns there.
set(VTRL_PROGRAMS_DIR ${CMAKE_BINARY_DIR}/bin)
set(VTRL_PRIVATE_LIB_DIR lib/vtrl)
set_target_properties(vtrl_app vtrl-launcher PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${VTRL_PROGRAMS_DIR}
  INSTALL_RPATH "$ORIGIN/../${VTRL_PRIVATE_LIB_DIR}")
install(TARGETS vtrl_app vtrl-launcher RUNTIME DESTINATION bin)
install(IMPORTED_RUNTIME_ARTIFACTS SDL3::SDL3-shared LIBRARY DESTINATION ${VTRL_PRIVATE_LIB_DIR})
