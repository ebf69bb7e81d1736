# Release builds, the Debian package among them, carry the hardening that
# `DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags` asks of a Debian
# package: a strong stack protector, checked string and memory functions
# (_FORTIFY_SOURCE=2, reset first in case the compiler sets a level of its
# own), format strings checked as errors, a position-independent program, and
# relocations read-only and bound at start (RELRO, -z now). The sanitizer and
# fuzzing builds bring checks of their own and are left as they are.
#
# Included by the top CMakeLists.txt, and by bench/startup when that is built
# on its own, so that the start-up benchmark's floor program is built as the
# program it is held against.
option(QUORIN_HARDEN "Build Release with Debian's hardening flags" ON)
if(QUORIN_HARDEN AND NOT MSVC AND NOT QUORIN_SANITIZE AND NOT QUORIN_FUZZ)
  set(_quorin_release "$<CONFIG:Release>")
  add_compile_options(
    "$<${_quorin_release}:-fstack-protector-strong>"
    "$<${_quorin_release}:-U_FORTIFY_SOURCE>"
    "$<${_quorin_release}:-D_FORTIFY_SOURCE=2>"
    "$<${_quorin_release}:-Wformat>"
    "$<${_quorin_release}:-Werror=format-security>"
    "$<${_quorin_release}:-fPIE>")
  add_link_options(
    "$<${_quorin_release}:-pie>"
    "$<${_quorin_release}:LINKER:-z,relro>"
    "$<${_quorin_release}:LINKER:-z,now>")
endif()
