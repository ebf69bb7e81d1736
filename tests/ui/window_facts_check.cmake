# The facts generator (ui/window_facts.cmake) run on the real table with one
# fact changed, writing a small template, as the page's files are written.
# ui.window_facts.<case> runs one case:
#
#   cmake -DCASE=<case> -DWORK_DIR=<scratch folder> -P window_facts_check.cmake
#
# A case gives the JSON path of the fact it changes (none: the table as it
# is), the new value, the template, and what the written file must hold,
# "ABSENT: " and what it must not hold, or "ERROR: " and what CMake must stop
# with.

cmake_minimum_required(VERSION 3.25)

if(QUORIN_FACTS_FILE)
  # The generator's own run, in a CMake of its own so that its stop is seen.
  include(${CMAKE_CURRENT_LIST_DIR}/../../ui/window_facts.cmake)
  quorin_configure_facts(${TEMPLATE} ${OUTPUT})
  return()
endif()

function(check case path value template expected)
  if(NOT case STREQUAL CASE)
    return()
  endif()
  set(case_found TRUE PARENT_SCOPE)
  file(READ ${CMAKE_CURRENT_LIST_DIR}/../../ui/window_facts.json table)
  if(path)
    separate_arguments(path UNIX_COMMAND "${path}")
    string(JSON table SET "${table}" ${path} "${value}")
  endif()
  file(MAKE_DIRECTORY ${WORK_DIR})
  file(WRITE ${WORK_DIR}/${case}.json "${table}")
  file(WRITE ${WORK_DIR}/${case}.in "${template}")
  file(REMOVE ${WORK_DIR}/${case}.out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DQUORIN_FACTS_FILE=${WORK_DIR}/${case}.json
            -DTEMPLATE=${WORK_DIR}/${case}.in -DOUTPUT=${WORK_DIR}/${case}.out
            -P ${CMAKE_CURRENT_LIST_FILE}
    RESULT_VARIABLE failed ERROR_VARIABLE messages OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " messages "${messages}")
  if(expected MATCHES "^ERROR: (.*)")
    string(FIND "${messages}" "${CMAKE_MATCH_1}" at)
    if(NOT failed OR at LESS 0)
      message(FATAL_ERROR "${case}: expected CMake to stop with \"${CMAKE_MATCH_1}\", got: ${messages}")
    endif()
  else()
    if(failed)
      message(FATAL_ERROR "${case}: CMake stopped: ${messages}")
    endif()
    file(READ ${WORK_DIR}/${case}.out written)
    if(expected MATCHES "^ABSENT: (.*)")
      string(FIND "${written}" "${CMAKE_MATCH_1}" at)
      if(at GREATER_EQUAL 0)
        message(FATAL_ERROR "${case}: expected no \"${CMAKE_MATCH_1}\" in:\n${written}")
      endif()
      return()
    endif()
    string(FIND "${written}" "${expected}" at)
    if(at LESS 0)
      message(FATAL_ERROR "${case}: expected \"${expected}\" in:\n${written}")
    endif()
  endif()
endfunction()

check(place_rule_follows_the_table "main controls Width place" "[90, 40, 60, 20]"
  "@QUORIN_FACT_MAIN_PLACES@" "#Width { left: 90px; top: 40px; width: 60px; height: 20px; }")
check(control_off_the_page_gets_no_rule "main controls Width page" "false"
  "@QUORIN_FACT_MAIN_PLACES@ @QUORIN_FACT_Width_LEFT@" "ABSENT: #Width {")
check(control_on_the_page_by_default_gets_its_rule "" ""
  "@QUORIN_FACT_MAIN_PLACES@" "#Width { left: 96px;")
check(label_rule_leaves_its_size_to_the_text "" ""
  "@QUORIN_FACT_MAIN_PLACES@" "#LabelVolume { left: 16px; top: 16px; }\n")
check(panel_child_counts_from_inside_the_edge "about panelBorder" "3"
  "@QUORIN_FACT_ABOUT_PLACES@" "#Version { left: 85px; top: 45px; height: 13px; }")
check(panel_itself_counts_from_the_window "about panelBorder" "3"
  "@QUORIN_FACT_ABOUT_PLACES@" "#Panel1 { left: 8px; top: 8px; width: 241px; height: 193px; }")
check(access_key_follows_the_caption "main controls Help1 caption" "\"He&lp\""
  "Alt+@QUORIN_FACT_Help1_ACCESS_KEY@ @QUORIN_FACT_Help1_CAPTION@"
  "Alt+L He<span class=\"access-key\">l</span>p")
check(start_texts_are_the_boxes_texts "main controls Result text" "\"0 ct\""
  "@QUORIN_FACT_MAIN_START_TEXTS_JS@" "    Result: \"0 ct\",\n    VolFactor: \".000\",\n    Width: \"\",\n")
check(font_quotes_names_of_more_than_one_word "fonts WindowFont pageFallbacks" "[\"Arial\", \"DejaVu Sans\", \"sans-serif\"]"
  "@QUORIN_FACT_WindowFont@" "8pt \"MS Sans Serif\", Arial, \"DejaVu Sans\", sans-serif")
check(phone_width_is_just_below_the_table_s "phoneLayout narrowerThan" "500"
  "@QUORIN_FACT_PHONE_MAX_WIDTH@" "499.98px")
check(misspelt_placeholder_stops "" ""
  "left: @QUORIN_FACT_Widht_LEFT@px" "ERROR: @QUORIN_FACT_Widht_LEFT@ names no fact")
check(text_the_control_lacks_stops "" ""
  "@QUORIN_FACT_Calculate_NAME@" "ERROR: @QUORIN_FACT_Calculate_NAME@ names no fact")
check(access_key_of_a_caption_without_one_stops "" ""
  "@QUORIN_FACT_Calculate_ACCESS_KEY@" "ERROR: @QUORIN_FACT_Calculate_ACCESS_KEY@ names no fact")
check(unknown_fact_of_a_control_stops "main controls Width plase" "[96, 48, 70, 21]"
  "" "ERROR: Width has an unknown fact \"plase\"")
check(place_of_three_numbers_stops "main controls Width place" "[96, 48, 70]"
  "" "ERROR: Width's place is neither [left, top] nor [left, top, width, height]")
check(panel_child_that_is_no_control_stops "about controls Panel1 children" "[\"AboutImage\", \"Versoin\"]"
  "" "ERROR: Panel1 has a child \"Versoin\" that is no control")
check(missing_fact_stops "phoneLayout" "{\"narrowerThan\": 411}"
  "" "ERROR: touchScreenNarrowerThan")

if(NOT case_found)
  message(FATAL_ERROR "No case \"${CASE}\" in ${CMAKE_CURRENT_LIST_FILE}")
endif()
