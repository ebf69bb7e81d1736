# Included by cpack (CPACK_PROJECT_CONFIG_FILE) once per generator. For the
# .deb it writes the Depends field: the packages named in QUORIN_DEBIAN_DEPENDS,
# each once, with the minimum version dpkg-shlibdeps finds for the libraries
# the program links, plus whatever else it links (libc6, libstdc++6, ...).
#
#   named:   libqt6gui6 fonts-wine
#   linked:  libc6 (>= 2.34), libqt6gui6 (>= 6.1.2)
#   Depends: libc6 (>= 2.34), libqt6gui6 (>= 6.1.2), fonts-wine
#
# Expects QUORIN_DEBIAN_DEPENDS, QUORIN_SHLIBDEPS_PROGRAM (the built program)
# and QUORIN_SHLIBDEPS_WORK_DIR.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()

find_program(QUORIN_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT QUORIN_DPKG_SHLIBDEPS)
  # Without it the package would claim to work with any libc and libstdc++.
  message(FATAL_ERROR "dpkg-shlibdeps is missing; apt-get install dpkg-dev")
endif()

# dpkg-shlibdeps reads debian/control from its working directory; an empty
# one is enough to ask about a single program.
file(MAKE_DIRECTORY ${QUORIN_SHLIBDEPS_WORK_DIR}/debian)
file(WRITE ${QUORIN_SHLIBDEPS_WORK_DIR}/debian/control "")
# In a cross build the toolchain names the package's architecture; dpkg-shlibdeps
# is told it too, rather than assuming the build machine's.
set(_quorin_host_arch)
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  set(_quorin_host_arch DEB_HOST_ARCH=${CPACK_DEBIAN_PACKAGE_ARCHITECTURE})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${_quorin_host_arch}
          ${QUORIN_DPKG_SHLIBDEPS} -O ${QUORIN_SHLIBDEPS_PROGRAM}
  WORKING_DIRECTORY ${QUORIN_SHLIBDEPS_WORK_DIR}
  OUTPUT_VARIABLE _quorin_shlibdeps
  ERROR_VARIABLE _quorin_shlibdeps_errors
  RESULT_VARIABLE _quorin_shlibdeps_result
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT _quorin_shlibdeps_result EQUAL 0
   OR NOT _quorin_shlibdeps MATCHES "^shlibs:Depends=(.+)$")
  message(FATAL_ERROR "dpkg-shlibdeps failed on ${QUORIN_SHLIBDEPS_PROGRAM}:\n"
    "${_quorin_shlibdeps_errors}${_quorin_shlibdeps}")
endif()
string(REPLACE ", " ";" _quorin_linked "${CMAKE_MATCH_1}")

set(_quorin_depends ${_quorin_linked})
foreach(_quorin_package IN LISTS QUORIN_DEBIAN_DEPENDS)
  # Already there when the program links it, as "name" or "name (>= x)".
  set(_quorin_known FALSE)
  foreach(_quorin_relation IN LISTS _quorin_linked)
    if(_quorin_relation MATCHES "^([^ ]+)" AND CMAKE_MATCH_1 STREQUAL _quorin_package)
      set(_quorin_known TRUE)
    endif()
  endforeach()
  if(NOT _quorin_known)
    list(APPEND _quorin_depends ${_quorin_package})
  endif()
endforeach()
list(JOIN _quorin_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
