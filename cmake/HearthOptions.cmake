# Compiler settings shared by every target of ours.

add_library(hearth_options INTERFACE)
target_compile_options(hearth_options INTERFACE
  -Wall -Wextra -Werror -Wno-unused-parameter)
target_compile_definitions(hearth_options INTERFACE
  HEARTH_LANGUAGE="${HEARTH_LANGUAGE}" HEARTH_EDITION=${HEARTH_EDITION})

if(HEARTH_SANITIZE)
  set(HEARTH_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
      -fno-omit-frame-pointer)
  add_compile_options(${HEARTH_SANITIZER_FLAGS})
  add_link_options(${HEARTH_SANITIZER_FLAGS})
endif()

if(HEARTH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "HEARTH_FUZZ needs clang")
  endif()
  # Coverage instrumentation everywhere; only the fuzz targets link libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
