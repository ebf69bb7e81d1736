# The main window driven through real events, and what it stands on.
function(quorin_mainwindow_test name)
  add_executable(${name} ${ARGN} dialog_watcher.h window_boxes.h)
  target_link_libraries(${name} PRIVATE quorin_mainwindow quorin_test_support Qt6::Test Qt6::Widgets)
  add_test(NAME ${name} COMMAND ${name})
  # Each test that would otherwise wait forever on a dialog fails after
  # the watcher gives up; the timeout is only the last resort.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 300)
endfunction()

quorin_mainwindow_test(mainwindow_tests mainwindow_test.cpp)
quorin_mainwindow_test(mainwindow_support_tests mainwindow_support_test.cpp)
quorin_mainwindow_test(key_rules_tests key_rules_test.cpp)
quorin_mainwindow_test(startup_tests startup_test.cpp)

# Both windows at 144 dpi, where the layout must grow with the text.
quorin_mainwindow_test(window_scale_tests window_scale_test.cpp)
set_tests_properties(window_scale_tests PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=144")
