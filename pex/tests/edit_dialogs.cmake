# Qt tests of the edit menu's dialogs and progress windows, and of its
# commands run through the main window, on the offscreen platform.
if(TARGET pex_ui)
  add_executable(pex_ui_edit_tests
    ${PROJECT_SOURCE_DIR}/pex/ui/tests/test_main.cpp
    ${PROJECT_SOURCE_DIR}/pex/ui/tests/edit_dialogs_test.cpp)
  drill_target_options(pex_ui_edit_tests)
  target_link_libraries(pex_ui_edit_tests PRIVATE pex_ui Qt6::Test GTest::gtest GTest::gmock)
  target_include_directories(pex_ui_edit_tests PRIVATE ${PROJECT_SOURCE_DIR}/pex/tests
    ${PROJECT_SOURCE_DIR}/pex/ui/tests)
  gtest_discover_tests(pex_ui_edit_tests DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT
      "DRILL_SOURCE_DIR=${PROJECT_SOURCE_DIR};QT_QPA_PLATFORM=offscreen")
endif()
