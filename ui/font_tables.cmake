# The edit of the window font's tables: plain C++ over bytes, without Qt, so
# that the fuzzing build, which has no windows, builds it as well.
add_library(quorin_font_tables STATIC
  ${CMAKE_CURRENT_LIST_DIR}/font_tables.cpp ${CMAKE_CURRENT_LIST_DIR}/font_tables.h)
target_include_directories(quorin_font_tables PUBLIC ${CMAKE_CURRENT_LIST_DIR})
