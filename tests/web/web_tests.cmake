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

# The page's scripts checked by TypeScript's checker, at the version
# package-lock.json pins, with the browser's types and JSDoc's: a misspelt
# property or method of the page's objects or the browser's, or a variable
# left unused, fails web.check_js.page, and the same in the service worker
# that the build writes, web.check_js.worker.
configure_file(${CMAKE_CURRENT_LIST_DIR}/tsconfig.json.in ${CMAKE_BINARY_DIR}/tsconfig.json @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/tsconfig.worker.json.in
               ${CMAKE_BINARY_DIR}/tsconfig.worker.json @ONLY)
foreach(_part page worker)
  set(_config ${CMAKE_BINARY_DIR}/tsconfig.json)
  if(_part STREQUAL "worker")
    set(_config ${CMAKE_BINARY_DIR}/tsconfig.worker.json)
  endif()
  add_test(NAME web.check_js.${_part}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_CURRENT_LIST_DIR}/node_modules/typescript/bin/tsc
            -p ${_config} --pretty false)
  set_tests_properties(web.check_js.${_part} PROPERTIES TIMEOUT 120)
endforeach()

# The page's model called by node straight from the built model.wasm, as the
# page instantiates it: through the interface the build writes for the page,
# and with the arguments a mistaken page would give.
add_test(NAME web.model_interface
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --test ${CMAKE_CURRENT_LIST_DIR}/model/interface.test.mjs
  WORKING_DIRECTORY ${CMAKE_CURRENT_LIST_DIR})
set_tests_properties(web.model_interface PROPERTIES
  ENVIRONMENT "QUORIN_PAGE_DIR=${QUORIN_PAGE_DIR};QUORIN_MODULE_DIR=${QUORIN_MODULE_DIR}" TIMEOUT 120)
