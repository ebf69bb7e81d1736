# Reads the window's facts (window_facts.json beside this file) for both
# editions: the desktop's header and the page's stylesheet, page and
# constants are written from what this sets.
#
#   include(ui/window_facts.cmake)
#   quorin_write_window_facts_header(${CMAKE_CURRENT_BINARY_DIR}/window_facts.h)
#   quorin_configure_facts(page.html.in page.html)   # with @QUORIN_FACT_...@ in it
#   quorin_write_facts(constants.js [[export const Entries = @QUORIN_FACT_VISIBLE_ENTRIES@;]])
#
# For every control <Id> of either window with a place it sets
# QUORIN_FACT_<Id>_LEFT, _TOP, _WIDTH and _HEIGHT (0 where the control takes
# its text's size); for each of its texts _CAPTION, _NAME, _TEXT and
# _DESCRIPTION (as HTML, where '&' before a letter marks the access key; with
# _LITERAL after it, as a C++ or JavaScript string literal), and _ACCESS_KEY
# where its caption marks one. QUORIN_FACT_MAIN_PLACES and _ABOUT_PLACES are
# every placed control's CSS rule (left, top, and the width and height that
# are not 0), a panel's children placed from inside the panel's edge, but for
# a control the page does not have ("page": false, the desktop's alone).
# QUORIN_FACT_MAIN_START_TEXTS_JS and QUORIN_FACT_ACCESS_KEYS_JS are the main
# window's start texts and the captions' access keys as members of a
# JavaScript object. Colours are QUORIN_FACT_<Colour> as CSS rgb(), fonts
# QUORIN_FACT_<Font> as a CSS font. A fact the table leaves out is not set,
# and quorin_configure_facts() stops at a placeholder that names none. A
# change of the JSON file runs CMake again.

if(NOT QUORIN_FACTS_FILE)
  set(QUORIN_FACTS_FILE ${CMAKE_CURRENT_LIST_DIR}/window_facts.json)
endif()
if(NOT CMAKE_SCRIPT_MODE_FILE)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORIN_FACTS_FILE})
endif()
file(READ ${QUORIN_FACTS_FILE} _quorin_facts)

# The fact at the JSON path in ARGN; a path that leads nowhere stops CMake.
function(_quorin_fact out)
  string(JSON value ERROR_VARIABLE error GET "${_quorin_facts}" ${ARGN})
  if(error)
    message(FATAL_ERROR "${QUORIN_FACTS_FILE}: ${error}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The member names (MEMBERS) or the elements (ELEMENTS) of the object or
# array at the JSON path in ARGN, as a list: names and numbers, none of them
# empty. An object's members come in the order of their names, the only one
# CMake's JSON reader keeps.
function(_quorin_fact_items out what)
  _quorin_fact(value ${ARGN})
  string(JSON count LENGTH "${value}")
  set(items "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      if(what STREQUAL "MEMBERS")
        string(JSON item MEMBER "${value}" ${i})
      else()
        string(JSON item GET "${value}" ${i})
      endif()
      if(item STREQUAL "")
        message(FATAL_ERROR "${QUORIN_FACTS_FILE}: an empty entry in ${ARGN}")
      endif()
      list(APPEND items "${item}")
    endforeach()
  endif()
  set(${out} "${items}" PARENT_SCOPE)
endfunction()

# Writes `output` from the template file `input` as configure_file(@ONLY)
# would, but stops CMake at a placeholder whose variable is not set (a
# misspelt fact would otherwise become an empty string: "left: px;").
# The functions' own variables start with _quorin_w so that none hides a fact.
function(quorin_configure_facts _quorin_win _quorin_wout)
  get_filename_component(_quorin_win "${_quorin_win}" ABSOLUTE)
  file(READ "${_quorin_win}" _quorin_wtext)
  if(NOT CMAKE_SCRIPT_MODE_FILE)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_quorin_win}")
  endif()
  _quorin_check_placeholders("${_quorin_win}" "${_quorin_wtext}")
  file(CONFIGURE OUTPUT "${_quorin_wout}" CONTENT "${_quorin_wtext}" @ONLY)
endfunction()

# The same from a template written in the calling CMake file.
function(quorin_write_facts _quorin_wout _quorin_wtext)
  _quorin_check_placeholders("${CMAKE_CURRENT_LIST_FILE}" "${_quorin_wtext}")
  file(CONFIGURE OUTPUT "${_quorin_wout}" CONTENT "${_quorin_wtext}" @ONLY)
endfunction()

function(_quorin_check_placeholders _quorin_where _quorin_wtext)
  string(REGEX MATCHALL "@[A-Za-z_][A-Za-z0-9_]*@" _quorin_wnames "${_quorin_wtext}")
  list(REMOVE_DUPLICATES _quorin_wnames)
  foreach(_quorin_wname IN LISTS _quorin_wnames)
    string(REGEX REPLACE "^@(.*)@$" "\\1" _quorin_wname "${_quorin_wname}")
    if(NOT DEFINED ${_quorin_wname} OR _quorin_wname MATCHES "^_quorin_w")
      message(FATAL_ERROR "${_quorin_where}: @${_quorin_wname}@ names no fact")
    endif()
  endforeach()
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

# Text as HTML; `ACCESS_KEYS` marks the letter after '&' as the access key.
function(_quorin_html out text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(REPLACE "\"" "&quot;" text "${text}")
  if(ARGN STREQUAL "ACCESS_KEYS")
    string(REGEX REPLACE "&amp;([A-Za-z0-9])" "<span class=\"access-key\">\\1</span>" text "${text}")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# ---- Colours and fonts -------------------------------------------------------------
set(_quorin_facts_cpp_colours "")
_quorin_fact_items(_colours MEMBERS colours)
foreach(_colour IN LISTS _colours)
  _quorin_fact(_red colours ${_colour} 0)
  _quorin_fact(_green colours ${_colour} 1)
  _quorin_fact(_blue colours ${_colour} 2)
  set(QUORIN_FACT_${_colour} "rgb(${_red}, ${_green}, ${_blue})")
  string(APPEND _quorin_facts_cpp_colours
    "inline constexpr QColor ${_colour}(${_red}, ${_green}, ${_blue});\n")
endforeach()

# A family is quoted in CSS where it is more than one plain word; the generic
# families are keywords and must stay bare.
set(_quorin_facts_cpp_fonts "")
_quorin_fact_items(_fonts MEMBERS fonts)
foreach(_font IN LISTS _fonts)
  _quorin_fact(_family fonts ${_font} family)
  _quorin_fact(_points fonts ${_font} points)
  _quorin_fact(_bold fonts ${_font} bold)
  _quorin_fact(_italic fonts ${_font} italic)
  _quorin_fact_items(_fallbacks ELEMENTS fonts ${_font} pageFallbacks)
  set(_css "${_points}pt")
  if(_bold)
    set(_css "bold ${_css}")
  endif()
  if(_italic)
    set(_css "italic ${_css}")
  endif()
  set(_families "")
  foreach(_name IN ITEMS "${_family}" ${_fallbacks})
    if(NOT _name MATCHES "^(serif|sans-serif|monospace|cursive|fantasy|system-ui|[A-Za-z]+)$")
      set(_name "\"${_name}\"")
    endif()
    list(APPEND _families "${_name}")
  endforeach()
  list(JOIN _families ", " _families)
  set(QUORIN_FACT_${_font} "${_css} ${_families}")
  _quorin_cpp_string(_family "${_family}")
  foreach(_flag _bold _italic)
    if(${_flag})
      set(${_flag} true)
    else()
      set(${_flag} false)
    endif()
  endforeach()
  string(APPEND _quorin_facts_cpp_fonts
    "inline constexpr Font ${_font}{${_family}, ${_points}, ${_bold}, ${_italic}};\n")
endforeach()

# ---- Controls of both windows ----------------------------------------------------
_quorin_fact(QUORIN_FACT_PANEL_BORDER about panelBorder)
set(QUORIN_FACT_ACCESS_KEYS_JS "")
foreach(_window mainwindow aboutbox)
  set(_quorin_facts_cpp_${_window} "")
  set(_key main)
  set(_context TQuorin)
  set(_prefix MAIN)
  if(_window STREQUAL "aboutbox")
    set(_key about)
    set(_context TAboutBox)
    set(_prefix ABOUT)
  endif()
  set(QUORIN_FACT_${_prefix}_PLACES "")
  set(QUORIN_FACT_${_prefix}_START_TEXTS_JS "")
  _quorin_fact_items(_ids MEMBERS ${_key} controls)
  # Children are placed inside their panel, so their parents are known first.
  set(_children "")
  foreach(_id IN LISTS _ids)
    _quorin_fact_items(_members MEMBERS ${_key} controls ${_id})
    if("children" IN_LIST _members)
      _quorin_fact_items(_list ELEMENTS ${_key} controls ${_id} children)
      foreach(_child IN LISTS _list)
        if(NOT _child IN_LIST _ids)
          message(FATAL_ERROR "${QUORIN_FACTS_FILE}: ${_id} has a child \"${_child}\" that is no control")
        endif()
      endforeach()
      list(APPEND _children ${_list})
    endif()
  endforeach()

  foreach(_id IN LISTS _ids)
    set(_place 0 0 0 0)
    foreach(_member caption name text description)
      set(_cpp_${_member} "\"\"")
    endforeach()
    _quorin_fact_items(_members MEMBERS ${_key} controls ${_id})
    set(_on_page TRUE)
    if("page" IN_LIST _members)
      _quorin_fact(_on_page ${_key} controls ${_id} page)
    endif()
    foreach(_member IN LISTS _members)
      if(_member STREQUAL "place")
        _quorin_fact_items(_place ELEMENTS ${_key} controls ${_id} place)
        list(LENGTH _place _n)
        if(NOT _n EQUAL 2 AND NOT _n EQUAL 4)
          message(FATAL_ERROR "${QUORIN_FACTS_FILE}: ${_id}'s place is neither [left, top] "
            "nor [left, top, width, height]")
        endif()
        if(_n EQUAL 2)
          list(APPEND _place 0 0)
        endif()
        list(GET _place 0 _left)
        list(GET _place 1 _top)
        list(GET _place 2 _width)
        list(GET _place 3 _height)
        set(QUORIN_FACT_${_id}_LEFT ${_left})
        set(QUORIN_FACT_${_id}_TOP ${_top})
        set(QUORIN_FACT_${_id}_WIDTH ${_width})
        set(QUORIN_FACT_${_id}_HEIGHT ${_height})
        # A page element inside the panel is placed from inside the panel's
        # edge; the desktop places it from the panel's outer corner.
        if(_id IN_LIST _children)
          math(EXPR _left "${_left} - ${QUORIN_FACT_PANEL_BORDER}")
          math(EXPR _top "${_top} - ${QUORIN_FACT_PANEL_BORDER}")
        endif()
        set(_rule "#${_id} { left: ${_left}px; top: ${_top}px;")
        if(NOT _width EQUAL 0)
          string(APPEND _rule " width: ${_width}px;")
        endif()
        if(NOT _height EQUAL 0)
          string(APPEND _rule " height: ${_height}px;")
        endif()
        if(_on_page)
          string(APPEND QUORIN_FACT_${_prefix}_PLACES "${_rule} }\n")
        endif()
      elseif(_member MATCHES "^(caption|name|text|description)$")
        _quorin_fact(_value ${_key} controls ${_id} ${_member})
        string(TOUPPER ${_member} _upper)
        set(_marks "")
        if(_member STREQUAL "caption")
          set(_marks ACCESS_KEYS)
          if(_value MATCHES "&([A-Za-z0-9])")
            string(TOUPPER "${CMAKE_MATCH_1}" QUORIN_FACT_${_id}_ACCESS_KEY)
            string(APPEND QUORIN_FACT_ACCESS_KEYS_JS
              "    ${_id}: \"${QUORIN_FACT_${_id}_ACCESS_KEY}\",\n")
          endif()
        endif()
        _quorin_html(QUORIN_FACT_${_id}_${_upper} "${_value}" ${_marks})
        _quorin_cpp_string(QUORIN_FACT_${_id}_${_upper}_LITERAL "${_value}")
        if(_member STREQUAL "text")
          string(APPEND QUORIN_FACT_${_prefix}_START_TEXTS_JS
            "    ${_id}: ${QUORIN_FACT_${_id}_${_upper}_LITERAL},\n")
        endif()
        _quorin_cpp_text(_cpp_${_member} ${_context} "${_value}")
      elseif(NOT _member MATCHES "^(children|page)$")
        # A misspelt key would otherwise leave its fact at 0 or empty unnoticed.
        message(FATAL_ERROR "${QUORIN_FACTS_FILE}: ${_id} has an unknown fact \"${_member}\"")
      endif()
    endforeach()
    list(JOIN _place ", " _place)
    string(APPEND _quorin_facts_cpp_${_window} "inline constexpr Control ${_id}{QRect(${_place}), "
      "${_cpp_caption}, ${_cpp_name}, ${_cpp_text}, ${_cpp_description}};\n")
  endforeach()
  string(STRIP "${QUORIN_FACT_${_prefix}_PLACES}" QUORIN_FACT_${_prefix}_PLACES)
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

# ---- The page's layouts -----------------------------------------------------------
# The phone's layout below a width, as a media query's max-width, which
# includes its value: a browser zoomed to a fraction of a pixel can be between
# two whole widths, so "narrower than 411" is max-width 410.98px.
_quorin_fact(_narrow phoneLayout narrowerThan)
_quorin_fact(_touch phoneLayout touchScreenNarrowerThan)
math(EXPR _narrow "${_narrow} - 1")
math(EXPR _touch "${_touch} - 1")
set(QUORIN_FACT_PHONE_MAX_WIDTH "${_narrow}.98px")
set(QUORIN_FACT_TOUCH_PHONE_MAX_WIDTH "${_touch}.98px")

# ---- Messages ---------------------------------------------------------------------
# The plain message's button is made by messages.cpp with QObject::tr().
_quorin_fact(_ok messages ok)
_quorin_html(QUORIN_FACT_MESSAGE_OK "${_ok}")
_quorin_cpp_text(_quorin_facts_message_ok QObject "${_ok}")

# ---- The About window --------------------------------------------------------------
_quorin_fact(_title about title)
_quorin_html(QUORIN_FACT_ABOUT_TITLE "${_title}")
_quorin_cpp_text(_quorin_facts_about_title TAboutBox "${_title}")
_quorin_fact(QUORIN_FACT_ABOUT_WIDTH about size 0)
_quorin_fact(QUORIN_FACT_ABOUT_HEIGHT about size 1)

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

# ---- The project ------------------------------------------------------------------
# What the project declares (cmake/quorin_project.cmake), for the same pages.
_quorin_html(QUORIN_FACT_DESCRIPTION "${PROJECT_DESCRIPTION}")
_quorin_cpp_string(QUORIN_FACT_DESCRIPTION_LITERAL "${PROJECT_DESCRIPTION}")

# The desktop's header: every fact as a constant.
function(quorin_write_window_facts_header path)
  quorin_write_facts("${path}" [[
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

// A font as both editions ask for it (the page adds fallbacks of its own).
struct Font {
    const char* family;
    int points;
    bool bold;
    bool italic;
};

inline constexpr int TextHeight = @QUORIN_FACT_TEXT_HEIGHT@;

// The layout widens with the font by this caption's width against its width
// in the design font.
inline constexpr char WidestCaption[] = @_quorin_facts_widest_caption@;
inline constexpr int WidestCaptionWidth = @QUORIN_FACT_WIDEST_CAPTION_WIDTH@;

@_quorin_facts_cpp_colours@
@_quorin_facts_cpp_fonts@
// The button of a plain message, shown by QObject::tr().
inline constexpr char MessageOk[] = @_quorin_facts_message_ok@;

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
