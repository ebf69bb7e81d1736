# The page's end-to-end tests, every file of tests/web/e2e in each of three
# engines: web.e2e.<engine>.<file>, so that a failure names its engine.
#   chromium  Debian's chromium through playwright-core
#   firefox   Debian's firefox-esr through puppeteer-core (WebDriver BiDi)
#   webkit    WebKitGTK's MiniBrowser through webkit2gtk-driver's
#             WebKitWebDriver and selenium-webdriver, on a private Xvfb
# They need those browsers, Xvfb, and the npm packages of package-lock.json
# (`npm ci` in tests/web), which scripts/build-web.sh installs, and the page
# built into QUORIN_PAGE_DIR.
set(QUORIN_WEB_ENGINES chromium firefox webkit CACHE STRING "The engines the page's tests run in")
file(GLOB _quorin_e2e_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/e2e/*.test.mjs)
foreach(_engine IN LISTS QUORIN_WEB_ENGINES)
  foreach(_file IN LISTS _quorin_e2e_tests)
    get_filename_component(_name ${_file} NAME_WE)
    string(REGEX REPLACE "\\.test$" "" _name ${_name})
    set(_test web.e2e.${_engine}.${_name})
    add_test(NAME ${_test}
      COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --test ${_file}
      WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
    # One browser at a time: two machines' worth of browsers on two cores
    # only makes each test slower.
    set_tests_properties(${_test} PROPERTIES
      ENVIRONMENT "QUORIN_ENGINE=${_engine};QUORIN_PAGE_DIR=${QUORIN_PAGE_DIR};QUORIN_VERSION=${PROJECT_VERSION}"
      LABELS "web-e2e;${_engine}" RUN_SERIAL TRUE TIMEOUT 600)
  endforeach()
endforeach()
