# The solver-library shell, one static library per build variant:
#   selka_add_shell(<target> VARIANT ORXAMG4ED|ORXAMGD|DCGSOLV|ZCGSOLV
#                   [MODULE name] [VERSION text] [BUILDDATE text] [DUMPKIND n])
# Each solver library links its own target, so each keeps its own state.
# Include this file from any folder: include(${CMAKE_SOURCE_DIR}/solverlib/shell/SelkaShell.cmake)
include_guard(GLOBAL)
set(SELKA_SHELL_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "")
file(GLOB shell_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
set(SELKA_SHELL_SOURCES ${shell_sources} CACHE INTERNAL "")

function(selka_add_shell target)
  cmake_parse_arguments(S "" "VARIANT;MODULE;VERSION;BUILDDATE;DUMPKIND" "" ${ARGN})
  add_library(${target} STATIC ${SELKA_SHELL_SOURCES})
  target_include_directories(${target} PUBLIC ${SELKA_SHELL_DIR}
    PRIVATE ${CMAKE_SOURCE_DIR}/common)
  target_link_libraries(${target} PUBLIC selka_trap selka_platform)
  target_compile_definitions(${target} PUBLIC
    SELKA_SHELL_VARIANT=SELKA_SHELL_${S_VARIANT})
  if(DEFINED S_MODULE)
    target_compile_definitions(${target} PUBLIC SELKA_SHELL_MODULE="${S_MODULE}")
  endif()
  if(DEFINED S_VERSION)
    target_compile_definitions(${target} PUBLIC SELKA_SHELL_VERSION="${S_VERSION}")
  endif()
  if(DEFINED S_BUILDDATE)
    target_compile_definitions(${target} PUBLIC SELKA_SHELL_BUILDDATE="${S_BUILDDATE}")
  endif()
  if(DEFINED S_DUMPKIND)
    target_compile_definitions(${target} PUBLIC SELKA_SHELL_DUMPKIND=${S_DUMPKIND})
  endif()
endfunction()

