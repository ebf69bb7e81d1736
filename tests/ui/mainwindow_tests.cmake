# The main window driven through real events, and what it stands on.
# quorin_mainwindow_test(name SOURCES...) builds name_test and runs it as the
# CTest test ui.<name>.
function(quorin_mainwindow_test name)
  add_executable(${name}_test ${ARGN} dialog_watcher.h window_boxes.h)
  target_link_libraries(${name}_test PRIVATE quorin_mainwindow quorin_test_support Qt6::Test Qt6::Widgets)
  add_test(NAME ui.${name} COMMAND ${name}_test)
  # Each test that would otherwise wait forever on a dialog fails after
  # the watcher gives up; the timeout is only the last resort.
  set_tests_properties(ui.${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 300)
endfunction()

quorin_mainwindow_test(mainwindow mainwindow_test.cpp)
quorin_mainwindow_test(mainwindow_support mainwindow_support_test.cpp)
quorin_mainwindow_test(key_rules key_rules_test.cpp)
# The key sequences that every edition's tests type.
target_compile_definitions(key_rules_test PRIVATE
  QUORIN_KEY_SEQUENCES="${PROJECT_SOURCE_DIR}/tests/key_sequences.json")
quorin_mainwindow_test(startup startup_test.cpp)

# Both windows at 144 dpi, where the layout must grow with the text.
quorin_mainwindow_test(window_scale window_scale_test.cpp)
set_tests_properties(ui.window_scale PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FONT_DPI=144")

# The windows' texts as lupdate (Debian's qt6-l10n-tools) extracts them from
# ui/ and the generated facts header. They are the same on every processor,
# so a cross build, whose test would start the host's lupdate from inside
# an emulator, leaves them to the native one.
if(NOT CMAKE_CROSSCOMPILING)
  find_program(QUORIN_LUPDATE NAMES lupdate
               HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin)
  if(NOT QUORIN_LUPDATE)
    # Built all the same, so that the missing tool fails the test.
    set(QUORIN_LUPDATE lupdate)
  endif()
  quorin_mainwindow_test(translations translations_test.cpp)
  target_compile_definitions(translations_test PRIVATE
    QUORIN_LUPDATE="${QUORIN_LUPDATE}"
    QUORIN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUORIN_FACTS_HEADER="${PROJECT_BINARY_DIR}/ui/window_facts.h")
endif()
quorin_mainwindow_test(material_list material_list_test.cpp)
