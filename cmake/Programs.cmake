# The two programs as a player gets them: side by side in build/bin, where the launcher finds
# the game and the game its launcher, and installed the same way by
# `cmake --install build --prefix DIR`: DIR/bin holds both, DIR/lib the SDL library they load.
set(VTRL_PROGRAMS_DIR ${CMAKE_BINARY_DIR}/bin)
set_target_properties(vtrl_app vtrl-launcher PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${VTRL_PROGRAMS_DIR}
  INSTALL_RPATH "$ORIGIN/../lib")
install(TARGETS vtrl_app vtrl-launcher RUNTIME DESTINATION bin)
install(IMPORTED_RUNTIME_ARTIFACTS SDL3::SDL3-shared LIBRARY DESTINATION lib)
