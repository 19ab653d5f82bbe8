# hearth_module(NAME [DEPENDS targets...])
# One static library per source folder: src/NAME/*.cpp becomes hearth_NAME.
# A folder with no sources yet is an interface library so dependants still link.
function(hearth_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*.h)
  if(sources)
    add_library(hearth_${name} STATIC ${sources} ${headers})
    target_include_directories(hearth_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(hearth_${name} PUBLIC ${ARG_DEPENDS} PRIVATE hearth_options)
  else()
    add_library(hearth_${name} INTERFACE)
    target_include_directories(hearth_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(hearth_${name} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# hearth_tests(FOLDER LIBRARIES...)
# tests/FOLDER/*.cpp becomes the test program tests_FOLDER; each GoogleTest case
# is its own CTest test. Windows are created offscreen; a test that hangs is
# stopped after five minutes.
function(hearth_tests folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(tests_${folder} ${sources})
  target_link_libraries(tests_${folder} PRIVATE ${ARGN} hearth_testsupport
    GTest::gtest_main GTest::gmock hearth_options)
  gtest_discover_tests(tests_${folder}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 300)
endfunction()
