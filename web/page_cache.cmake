# Writes the page's service worker from sw.js.in: the list of the folder's
# files and a hash over their names and contents, so that any change to any
# file makes a new worker and a new cache. Run as a script once the rest of
# the page is in place:
#
#   cmake -DPAGE_DIR=... -DTEMPLATE=.../sw.js.in -DPROJECT_VERSION=... -P page_cache.cmake
cmake_minimum_required(VERSION 3.25)
foreach(_variable PAGE_DIR TEMPLATE PROJECT_VERSION)
  if(NOT DEFINED ${_variable})
    message(FATAL_ERROR "page_cache.cmake needs -D${_variable}=...")
  endif()
endforeach()

file(GLOB _files RELATIVE ${PAGE_DIR}
  ${PAGE_DIR}/*.html ${PAGE_DIR}/*.css ${PAGE_DIR}/*.js ${PAGE_DIR}/*.mjs ${PAGE_DIR}/*.wasm
  ${PAGE_DIR}/*.jpg ${PAGE_DIR}/*.png ${PAGE_DIR}/*.svg ${PAGE_DIR}/*.webmanifest)
list(REMOVE_ITEM _files sw.js)
list(SORT _files)
if(NOT "index.html" IN_LIST _files)
  message(FATAL_ERROR "No index.html in ${PAGE_DIR}")
endif()

set(_digests "")
set(_quoted "'./'")
foreach(_file IN LISTS _files)
  file(SHA256 ${PAGE_DIR}/${_file} _digest)
  string(APPEND _digests "${_file} ${_digest}\n")
  string(APPEND _quoted ", '${_file}'")
endforeach()
string(SHA256 _hash "${_digests}")
string(SUBSTRING ${_hash} 0 16 QUORIN_PAGE_HASH)
set(QUORIN_PAGE_FILES "${_quoted}")
# configure_file leaves sw.js alone when nothing changed.
configure_file(${TEMPLATE} ${PAGE_DIR}/sw.js @ONLY)
