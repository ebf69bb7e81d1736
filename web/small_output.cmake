# The model as small as emscripten makes it: binaryen's wasm-opt for size and
# emscripten's own JS optimiser and minifier over model.js. The C++ stays
# compiled with -O2; only the link is for size.
#
# Emscripten's JS optimiser needs acorn, which Debian keeps under
# /usr/share/nodejs (the node-acorn package, which emscripten depends on).
# Debian's own node looks there; a node from elsewhere does not, and without
# it the link fails at any level above -O1.
if(EXISTS /usr/share/nodejs/acorn)
  set_property(TARGET quorin_model PROPERTY RULE_LAUNCH_LINK
    "${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs")
  target_link_options(quorin_model PRIVATE -Oz)
else()
  message(WARNING "No /usr/share/nodejs/acorn (Debian's node-acorn): the model is linked "
    "at -O1, larger and unminified")
endif()
