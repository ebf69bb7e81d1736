# The main window with its messages and key plumbing, and the program quorin.
add_library(quorin_mainwindow STATIC
  Unit1.cpp Unit1.h
  application.cpp application.h
  guard.h
  material_box.cpp material_box.h
  messages.cpp messages.h
  quorin_style.cpp quorin_style.h
  typed_character.cpp typed_character.h)
target_include_directories(quorin_mainwindow PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(quorin_mainwindow PUBLIC Qt6::Widgets quorin_core quorin_filters quorin_window quorin_about)

add_executable(quorin main.cpp)
target_link_libraries(quorin PRIVATE quorin_mainwindow)
