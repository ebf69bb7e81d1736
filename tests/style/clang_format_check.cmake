# Fails when clang-format, with the tree's own .clang-format, would change a
# C++ file that git tracks, naming each place it would change.
#
#   cmake -DCLANG_FORMAT=clang-format-14 -DGIT=git -DSOURCE_DIR=. -P clang_format_check.cmake
#
# Outside a git checkout (a source archive) there is nothing to ask which
# files are the tree's, and the check is skipped.
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND ${GIT} -C ${SOURCE_DIR} ls-files -- "*.cpp" "*.h"
  OUTPUT_VARIABLE files RESULT_VARIABLE status ERROR_QUIET)
if(NOT status EQUAL 0)
  message("No git checkout at ${SOURCE_DIR}: nothing to check")
  return()
endif()
if(files MATCHES ";")
  message(FATAL_ERROR "A file name with ';' in it cannot be passed on: ${files}")
endif()
string(REPLACE "\n" ";" files "${files}")
list(FILTER files EXCLUDE REGEX "^$")
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "git lists no C++ files in ${SOURCE_DIR}")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version ERROR_QUIET)
string(STRIP "${version}" version)
execute_process(
  COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${files}
  WORKING_DIRECTORY ${SOURCE_DIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${version} would reformat the places above; run it with -i on those "
    "files (tables it should leave alone go between // clang-format off and on)")
endif()
message("${count} C++ files formatted as ${version} formats them")
