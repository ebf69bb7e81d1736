# Reads the window's facts (window_facts.json beside this file) for both
# editions: the desktop's header and the page's stylesheet, page and
# constants are written from what this sets.
#
#   include(ui/window_facts.cmake)
#   quorin_write_window_facts_header(${CMAKE_CURRENT_BINARY_DIR}/window_facts.h)
#   configure_file(page.html.in page.html @ONLY)   # with @QUORIN_FACT_...@ in it
#
# For every control <Id> of either window it sets QUORIN_FACT_<Id>_LEFT, _TOP,
# _WIDTH and _HEIGHT (0 where the control takes its text's size), _CAPTION,
# _NAME, _TEXT and _DESCRIPTION (as HTML, where '&' before a letter marks the
# access key; with _LITERAL after it, as a C++ or JavaScript string literal).
# The About panel's children also get _INNER_LEFT and _INNER_TOP, counted from
# inside the panel's edge. Colours are QUORIN_FACT_<Colour> as CSS rgb(). A
# change of the JSON file runs CMake again.

set(QUORIN_FACTS_FILE ${CMAKE_CURRENT_LIST_DIR}/window_facts.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORIN_FACTS_FILE})
file(READ ${QUORIN_FACTS_FILE} _quorin_facts)

# A fact that must be there: the value at the JSON path in ARGN.
function(_quorin_fact out)
  string(JSON value ERROR_VARIABLE error GET "${_quorin_facts}" ${ARGN})
  if(error)
    message(FATAL_ERROR "${QUORIN_FACTS_FILE}: ${error}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# A fact that may be left out, then `fallback`.
function(_quorin_optional_fact out fallback)
  string(JSON value ERROR_VARIABLE error GET "${_quorin_facts}" ${ARGN})
  if(error)
    set(value "${fallback}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(_quorin_cpp_string out text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${out} "\"${text}\"" PARENT_SCOPE)
endfunction()

# A user text for the desktop's header: a C++ string literal that lupdate
# finds, marked in the context of the window class whose tr() shows it
# (TQuorin, TAboutBox). A text without a letter (none, or a number such as
# ".000") reads the same in every language and is left unmarked.
function(_quorin_cpp_text out context text)
  _quorin_cpp_string(literal "${text}")
  if(text MATCHES "[A-Za-z]")
    set(literal "QT_TRANSLATE_NOOP(\"${context}\", ${literal})")
  endif()
  set(${out} "${literal}" PARENT_SCOPE)
endfunction()

function(_quorin_html out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  string(REGEX REPLACE "&amp;([A-Za-z0-9])" "<span class=\"access-key\">\\1</span>" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# ---- Colours -------------------------------------------------------------------
set(_quorin_facts_cpp_colours "")
string(JSON _count LENGTH "${_quorin_facts}" colours)
math(EXPR _last "${_count} - 1")
foreach(_i RANGE ${_last})
  string(JSON _colour MEMBER "${_quorin_facts}" colours ${_i})
  _quorin_fact(_red colours ${_colour} 0)
  _quorin_fact(_green colours ${_colour} 1)
  _quorin_fact(_blue colours ${_colour} 2)
  set(QUORIN_FACT_${_colour} "rgb(${_red}, ${_green}, ${_blue})")
  string(APPEND _quorin_facts_cpp_colours
    "inline constexpr QColor ${_colour}(${_red}, ${_green}, ${_blue});\n")
endforeach()

# ---- Controls of both windows ----------------------------------------------------
foreach(_window mainwindow aboutbox)
  set(_quorin_facts_cpp_${_window} "")
  set(_key main)
  set(_context TQuorin)
  if(_window STREQUAL "aboutbox")
    set(_key about)
    set(_context TAboutBox)
  endif()
  string(JSON _count LENGTH "${_quorin_facts}" ${_key} controls)
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _id MEMBER "${_quorin_facts}" ${_key} controls ${_i})
    # A misspelt key would otherwise leave its fact at 0 or empty unnoticed.
    string(JSON _known LENGTH "${_quorin_facts}" ${_key} controls ${_id})
    if(_known GREATER 0)
      math(EXPR _known "${_known} - 1")
      foreach(_k RANGE ${_known})
        string(JSON _member MEMBER "${_quorin_facts}" ${_key} controls ${_id} ${_k})
        if(NOT _member MATCHES "^(place|caption|name|text|description)$")
          message(FATAL_ERROR "${QUORIN_FACTS_FILE}: ${_id} has an unknown fact \"${_member}\"")
        endif()
      endforeach()
    endif()
    set(_place "")
    foreach(_part LEFT TOP WIDTH HEIGHT)
      list(LENGTH _place _n)
      _quorin_optional_fact(_value 0 ${_key} controls ${_id} place ${_n})
      set(QUORIN_FACT_${_id}_${_part} ${_value})
      list(APPEND _place ${_value})
    endforeach()
    list(JOIN _place ", " _place)
    set(_texts "")
    foreach(_part caption name text description)
      _quorin_optional_fact(_value "" ${_key} controls ${_id} ${_part})
      string(TOUPPER ${_part} _upper)
      _quorin_html(QUORIN_FACT_${_id}_${_upper} "${_value}")
      _quorin_cpp_text(_text ${_context} "${_value}")
      list(APPEND _texts "${_text}")
      _quorin_cpp_string(_value "${_value}")
      set(QUORIN_FACT_${_id}_${_upper}_LITERAL "${_value}")
    endforeach()
    list(JOIN _texts ", " _texts)
    string(APPEND _quorin_facts_cpp_${_window}
      "inline constexpr Control ${_id}{QRect(${_place}), ${_texts}};\n")
  endforeach()
endforeach()

# ---- The main window -------------------------------------------------------------
_quorin_fact(QUORIN_FACT_TEXT_HEIGHT textHeight)
_quorin_fact(_widest widestCaption control)
_quorin_fact(_caption main controls ${_widest} caption)
_quorin_cpp_string(_quorin_facts_widest_caption "${_caption}")
_quorin_fact(QUORIN_FACT_WIDEST_CAPTION_WIDTH widestCaption width)
_quorin_fact(_title main title)
_quorin_html(QUORIN_FACT_TITLE "${_title}")
_quorin_cpp_text(_quorin_facts_title TQuorin "${_title}")
foreach(_size outerSize largestOuterSize startPlace)
  _quorin_fact(_w main ${_size} 0)
  _quorin_fact(_h main ${_size} 1)
  set(_quorin_facts_${_size} "${_w}, ${_h}")
endforeach()
_quorin_fact(QUORIN_FACT_VISIBLE_ENTRIES main visibleEntries)
_quorin_fact(QUORIN_FACT_MENU_BAR_HEIGHT main menuBarHeight)

# The page is the window without its frame: the browser's window stands for
# the frame and title bar of the desktop's.
_quorin_fact(_outer_w main outerSize 0)
_quorin_fact(_outer_h main outerSize 1)
_quorin_fact(_frame_l main frame left)
_quorin_fact(_frame_t main frame top)
_quorin_fact(_frame_r main frame right)
_quorin_fact(_frame_b main frame bottom)
math(EXPR QUORIN_FACT_CLIENT_WIDTH "${_outer_w} - ${_frame_l} - ${_frame_r}")
math(EXPR QUORIN_FACT_CLIENT_HEIGHT
  "${_outer_h} - ${_frame_t} - ${_frame_b} - ${QUORIN_FACT_MENU_BAR_HEIGHT}")
# The menu bar's own height is what its bottom line leaves.
math(EXPR QUORIN_FACT_MENU_BAR_INNER_HEIGHT "${QUORIN_FACT_MENU_BAR_HEIGHT} - 1")
# The list drops down as wide as the box, its 1-pixel edge included, and shows
# the visible entries one text line each.
math(EXPR QUORIN_FACT_LIST_WIDTH "${QUORIN_FACT_Material_WIDTH} - 2")
math(EXPR QUORIN_FACT_LIST_HEIGHT "${QUORIN_FACT_VISIBLE_ENTRIES} * ${QUORIN_FACT_TEXT_HEIGHT}")

# ---- The About window --------------------------------------------------------------
_quorin_fact(_title about title)
_quorin_html(QUORIN_FACT_ABOUT_TITLE "${_title}")
_quorin_cpp_text(_quorin_facts_about_title TAboutBox "${_title}")
_quorin_fact(QUORIN_FACT_ABOUT_WIDTH about size 0)
_quorin_fact(QUORIN_FACT_ABOUT_HEIGHT about size 1)
# A page element inside the panel is placed from inside the panel's edge; the
# desktop places it from the panel's outer corner.
_quorin_fact(_border about panelBorder)
set(QUORIN_FACT_PANEL_BORDER ${_border})
foreach(_id AboutImage ProductName Version Copyright Rights LabelEmail LabelWebsite Comments)
  math(EXPR QUORIN_FACT_${_id}_INNER_LEFT "${QUORIN_FACT_${_id}_LEFT} - ${_border}")
  math(EXPR QUORIN_FACT_${_id}_INNER_TOP "${QUORIN_FACT_${_id}_TOP} - ${_border}")
endforeach()

# The help text: a heading, then the lines, each a paragraph; a line break
# after the last leaves an empty paragraph at the end.
_quorin_fact(_heading about help heading text)
_quorin_html(_html "${_heading}")
set(QUORIN_FACT_HELP_HTML "<p class=\"heading\">${_html}</p>")
_quorin_cpp_text(_quorin_facts_help_heading TAboutBox "${_heading}")
_quorin_fact(QUORIN_FACT_HELP_HEADING_POINTS about help heading points)
_quorin_fact(_quorin_facts_help_heading_colour about help heading colour)
set(QUORIN_FACT_HELP_HEADING_COLOUR "${QUORIN_FACT_${_quorin_facts_help_heading_colour}}")
_quorin_fact(QUORIN_FACT_HELP_BODY_POINTS about help body points)
_quorin_fact(_quorin_facts_help_body_colour about help body colour)
set(QUORIN_FACT_HELP_BODY_COLOUR "${QUORIN_FACT_${_quorin_facts_help_body_colour}}")
set(_quorin_facts_help_lines "")
string(JSON _count LENGTH "${_quorin_facts}" about help body lines)
math(EXPR _last "${_count} - 1")
foreach(_i RANGE ${_last})
  _quorin_fact(_line about help body lines ${_i})
  _quorin_html(_html "${_line}")
  if(_html STREQUAL "")
    set(_html "<br>")
  endif()
  string(APPEND QUORIN_FACT_HELP_HTML "\n      <p>${_html}</p>")
  _quorin_cpp_text(_line TAboutBox "${_line}")
  string(APPEND _quorin_facts_help_lines "    ${_line},\n")
endforeach()
string(APPEND QUORIN_FACT_HELP_HTML "\n      <p><br></p>")

# The desktop's header: every fact as a constant.
function(quorin_write_window_facts_header path)
  file(CONFIGURE OUTPUT ${path} @ONLY CONTENT [[
// Generated by CMake from ui/window_facts.json; change the facts there.
#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace facts {

// A control's place in the layout at text height TextHeight (a width or
// height of 0: as its text needs), and its texts as written here; empty where
// it has none. Every text a window shows is marked for lupdate in the context
// of that window's class, so the class's own tr() translates it.
struct Control {
    QRect place;
    const char* caption;
    const char* name;  // the accessible name
    const char* text;  // the start text of a box
    const char* description;
};

struct TextStyle {
    int points;
    QColor colour;
};

inline constexpr int TextHeight = @QUORIN_FACT_TEXT_HEIGHT@;

// The layout widens with the font by this caption's width against its width
// in the design font.
inline constexpr char WidestCaption[] = @_quorin_facts_widest_caption@;
inline constexpr int WidestCaptionWidth = @QUORIN_FACT_WIDEST_CAPTION_WIDTH@;

@_quorin_facts_cpp_colours@
namespace mainwindow {

inline constexpr char Title[] = @_quorin_facts_title@;
// The outer size, frame, title bar and menu bar included.
inline constexpr QSize OuterSize(@_quorin_facts_outerSize@);
inline constexpr QSize LargestOuterSize(@_quorin_facts_largestOuterSize@);
inline constexpr QPoint StartPlace(@_quorin_facts_startPlace@);
// Entries the material box's list shows at a time.
inline constexpr int VisibleEntries = @QUORIN_FACT_VISIBLE_ENTRIES@;

@_quorin_facts_cpp_mainwindow@
}  // namespace mainwindow

namespace aboutbox {

inline constexpr char Title[] = @_quorin_facts_about_title@;
inline constexpr QSize Size(@QUORIN_FACT_ABOUT_WIDTH@, @QUORIN_FACT_ABOUT_HEIGHT@);

@_quorin_facts_cpp_aboutbox@
inline constexpr char HelpHeading[] = @_quorin_facts_help_heading@;
inline constexpr TextStyle HelpHeadingStyle{@QUORIN_FACT_HELP_HEADING_POINTS@, @_quorin_facts_help_heading_colour@};
inline constexpr TextStyle HelpBodyStyle{@QUORIN_FACT_HELP_BODY_POINTS@, @_quorin_facts_help_body_colour@};
inline constexpr const char* HelpLines[] = {
@_quorin_facts_help_lines@};

}  // namespace aboutbox

}  // namespace facts
]])
endfunction()
