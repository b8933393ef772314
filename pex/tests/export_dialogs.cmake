# Tests of the LPKF and HPGL export, the rules of the inspection, hole
# editing and settings dialogs, and the batch front end's --export and --info.
drill_test(pex_export_tests
  SOURCES export_test.cpp inspect_test.cpp hole_edit_test.cpp settings_sheet_test.cpp
    batch_export_test.cpp
  LIBS pex_ops pex_batch)
