# Optimised builds (Release, RelWithDebInfo, MinSizeRel), the Debian package
# and the program the tests run among them, carry the hardening that
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` asks of a Debian
# package: a strong stack protector, checked string and memory functions
# (_FORTIFY_SOURCE=2, reset first in case the compiler sets a level of its
# own), format strings checked as errors, a position-independent program, and
# relocations read-only and bound at start (RELRO, -z now). A Debug build is
# left plain: _FORTIFY_SOURCE checks nothing without optimisation, and GCC
# warns that it does not. The sanitizer and fuzzing builds bring checks of
# their own and are left as they are.
#
# Included by the top CMakeLists.txt, and by bench/startup when that is built
# on its own, so that the start-up benchmark's floor program is built as the
# program it is held against.
option(QUORIN_HARDEN "Build optimised builds with Debian's hardening flags" ON)
if(QUORIN_HARDEN AND NOT MSVC AND NOT QUORIN_SANITIZE AND NOT QUORIN_FUZZ)
  set(_quorin_optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
  add_compile_options(
    "$<${_quorin_optimised}:-fstack-protector-strong>"
    "$<${_quorin_optimised}:-U_FORTIFY_SOURCE>"
    "$<${_quorin_optimised}:-D_FORTIFY_SOURCE=2>"
    "$<${_quorin_optimised}:-Wformat>"
    "$<${_quorin_optimised}:-Werror=format-security>"
    "$<${_quorin_optimised}:-fPIE>")
  add_link_options(
    "$<${_quorin_optimised}:-pie>"
    "$<${_quorin_optimised}:LINKER:-z,relro>"
    "$<${_quorin_optimised}:LINKER:-z,now>")
endif()
