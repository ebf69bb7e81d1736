# The About window, the gem pictures and libjpeg decoding.

add_executable(about_box_test about_box_test.cpp)
target_link_libraries(about_box_test PRIVATE quorin_about Qt6::Test)
add_test(NAME ui.about_box COMMAND about_box_test)

add_executable(jpeg_picture_test jpeg_picture_test.cpp)
target_link_libraries(jpeg_picture_test PRIVATE quorin_about Qt6::Test)
# The files the built-in pixels stand for, which the program itself does not carry.
qt_add_resources(jpeg_picture_test quorin_gem_sources
  PREFIX /quorin-test
  BASE ${PROJECT_SOURCE_DIR}/ui/assets
  FILES ${PROJECT_SOURCE_DIR}/ui/assets/form_gem.jpg ${PROJECT_SOURCE_DIR}/ui/assets/gem_icon_48.png)
add_test(NAME ui.jpeg_picture COMMAND jpeg_picture_test)

# The window font where fontconfig knows a copy of it.
add_executable(window_font_test window_font_test.cpp)
target_link_libraries(window_font_test PRIVATE quorin_window Qt6::Test)
add_test(NAME ui.window_font COMMAND window_font_test)

# The edit of the font file's tables, on a small font built by the test.
add_executable(font_tables_test font_tables_test.cpp)
target_link_libraries(font_tables_test PRIVATE quorin_font_tables GTest::gtest_main)
gtest_discover_tests(font_tables_test TEST_PREFIX "ui.font_tables." DISCOVERY_MODE PRE_TEST)

set_tests_properties(ui.about_box ui.jpeg_picture ui.window_font PROPERTIES
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
  TIMEOUT 120)

# The build refuses contact values that would not make a clean URL.
set(_about_cmake ${PROJECT_SOURCE_DIR}/ui/about.cmake)
foreach(row
    "email_with_space|QUORIN_CONTACT_EMAIL=me @example.com"
    "email_with_query|QUORIN_CONTACT_EMAIL=me@example.com?subject=hi"
    "email_with_quote|QUORIN_CONTACT_EMAIL=me\"@example.com"
    "email_without_at|QUORIN_CONTACT_EMAIL=example.com"
    "email_empty|QUORIN_CONTACT_EMAIL="
    "host_with_path|QUORIN_WEBSITE_HOST=www.example.com/evil"
    "host_with_userinfo|QUORIN_WEBSITE_HOST=user@www.example.com"
    "host_with_port|QUORIN_WEBSITE_HOST=www.example.com:8080"
    "host_empty_label|QUORIN_WEBSITE_HOST=www..example.com"
    "host_leading_hyphen|QUORIN_WEBSITE_HOST=-www.example.com")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 case)
  list(GET row 1 setting)
  string(REGEX MATCH "^[A-Z_]+" variable "${setting}")
  add_test(NAME ui.about_contact.refuses_${case}
           COMMAND ${CMAKE_COMMAND} "-D${setting}" -P ${_about_cmake})
  set_tests_properties(ui.about_contact.refuses_${case} PROPERTIES
    PASS_REGULAR_EXPRESSION "${variable} \".*\" is not a")
endforeach()
add_test(NAME ui.about_contact.accepts_plain_values
         COMMAND ${CMAKE_COMMAND} "-DQUORIN_CONTACT_EMAIL=first.last+quorin@mail-1.example.org"
                 "-DQUORIN_WEBSITE_HOST=gems.example.org" -P ${_about_cmake})
