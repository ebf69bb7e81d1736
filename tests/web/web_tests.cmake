# The page's end-to-end tests in headless Chromium, one CTest test per file
# of tests/web/e2e: web.e2e.<file>. They need Debian's chromium and
# playwright-core (`npm ci` in tests/web), which scripts/build-web.sh installs,
# and the page built into QUORIN_PAGE_DIR.
file(GLOB _quorin_e2e_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/e2e/*.test.mjs)
foreach(_file IN LISTS _quorin_e2e_tests)
  get_filename_component(_name ${_file} NAME_WE)
  add_test(NAME web.e2e.${_name}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --test ${_file}
    WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
  # One browser at a time: two machines' worth of Chromium on two cores
  # only makes each test slower.
  set_tests_properties(web.e2e.${_name} PROPERTIES
    ENVIRONMENT "QUORIN_PAGE_DIR=${QUORIN_PAGE_DIR};QUORIN_VERSION=${PROJECT_VERSION}"
    RUN_SERIAL TRUE TIMEOUT 600)
endforeach()
