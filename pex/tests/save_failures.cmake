# Saving when the file system refuses: the original stays, the message names
# the file, the document stays modified.
drill_test(pex_save_failure_tests
  SOURCES save_failure_test.cpp
  LIBS pex_batch)
