# The G-code export's writer and drill bits, and the run of its output
# through LinuxCNC's interpreter (skipped when rs274 is not there).
drill_test(pex_gcode_tests
  SOURCES
    ${PROJECT_SOURCE_DIR}/pex/files/tests/drill_bits_test.cpp
    ${PROJECT_SOURCE_DIR}/pex/files/tests/gcode_test.cpp
    ${PROJECT_SOURCE_DIR}/pex/files/tests/gcode_rs274_test.cpp
  LIBS pex_files)
