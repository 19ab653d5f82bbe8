# Every language and edition the title offers builds, and nothing else does.
# The build settings reach the program only through the sources given here
# (HEARTH_LANGUAGE and HEARTH_EDITION); everything else reads them at run
# time. Each source is compiled (syntax only, with the project's warnings)
# with every language and every edition (the two are checked independently
# of each other, so each value once is enough), and the settings' own source
# must refuse values the title does not have.
#
#   cmake -DCOMPILER=c++ -DINCLUDE=src -DSETTINGS=src/windows/BuildSettings.cpp
#         "-DREADERS=src/core/CodePages.cpp" -P BuildSettingsCompile.cmake

set(languages pl en de cz lt lv ru)
set(editions 0 1 2 3 4 5 6)

function(compile source language edition result)
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fsyntax-only -Wall -Wextra -Werror -Wno-unused-parameter -I${INCLUDE}
            "-DHEARTH_LANGUAGE=\"${language}\"" -DHEARTH_EDITION=${edition} ${source}
    RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  set(${result} ${status} PARENT_SCOPE)
  set(errors_seen "${errors}" PARENT_SCOPE)
endfunction()

set(failures 0)
macro(expect_build source language edition)
  compile(${source} ${language} ${edition} status)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${source} does not build for language ${language}, edition ${edition}:\n${errors_seen}")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()
foreach(language IN LISTS languages)
  foreach(source IN LISTS SETTINGS READERS)
    expect_build(${source} ${language} 2)
  endforeach()
endforeach()
foreach(edition IN LISTS editions)
  expect_build(${SETTINGS} lt ${edition})
endforeach()

foreach(wrong "xx;2" "LT;2" "lt;7" "lt;-1")
  list(GET wrong 0 language)
  list(GET wrong 1 edition)
  compile(${SETTINGS} ${language} ${edition} status)
  if(status EQUAL 0)
    message(SEND_ERROR "language ${language}, edition ${edition} builds, but the title has no such one")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures EQUAL 0)
  message(STATUS "every language and every edition builds")
endif()
