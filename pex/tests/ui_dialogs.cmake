# Qt tests of the export commands, the hole editing by double click, the
# settings sheet and the inspection dialogs, on the offscreen platform.
if(TARGET pex_ui)
  add_executable(pex_ui_dialog_tests
    ${PROJECT_SOURCE_DIR}/pex/ui/tests/test_main.cpp
    ${PROJECT_SOURCE_DIR}/pex/ui/tests/dialog_commands_test.cpp
    ${PROJECT_SOURCE_DIR}/pex/ui/tests/dialog_widgets_test.cpp)
  drill_target_options(pex_ui_dialog_tests)
  target_link_libraries(pex_ui_dialog_tests PRIVATE pex_ui Qt6::Test GTest::gtest GTest::gmock)
  target_include_directories(pex_ui_dialog_tests PRIVATE ${PROJECT_SOURCE_DIR}/pex/tests
    ${PROJECT_SOURCE_DIR}/pex/ui/tests)
  gtest_discover_tests(pex_ui_dialog_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "DRILL_SOURCE_DIR=${PROJECT_SOURCE_DIR};QT_QPA_PLATFORM=offscreen")
endif()
