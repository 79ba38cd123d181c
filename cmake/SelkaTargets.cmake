# Helpers shared by every deliverable of the suite.
#
# `cmake --install` puts the programs into <prefix>/bin and the library
# builds into <prefix>/lib, the deliverables and nothing else; each finds
# the libraries it links through its run path, and run_program finds the
# sibling programs next to itself. SELKA_DELIVERABLES lists them;
# SELKA_TEST_BUILDS the programs and libraries only the tests start or load.
set(SELKA_INSTALL_BIN bin)
set(SELKA_INSTALL_LIB lib)

# selka_add_program(<name> SOURCES ...): a console program linked with the
# common library.
function(selka_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE selka_common ${P_LIBS})
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN/../${SELKA_INSTALL_LIB}")
  install(TARGETS ${name} RUNTIME DESTINATION ${SELKA_INSTALL_BIN})
  set_property(GLOBAL APPEND PROPERTY SELKA_DELIVERABLES ${name})
endfunction()

# selka_add_entry_library(<name> SOURCES ... EXPORTS sym ... [LIBS ...]
# [NO_COMMON] [TEST_BUILD]): lib<name>.so exporting only the named extern "C"
# entries; NO_COMMON leaves the common library out (the solver libraries
# carry only their shell). The suite's libraries carry internal routines of
# the same names (each has its own copy of the common library), so nothing
# else may be visible or interpose. TEST_BUILD: a library only the tests
# load; it stays in the build tree and is never installed.
function(selka_add_entry_library name)
  cmake_parse_arguments(P "NO_COMMON;TEST_BUILD" "" "SOURCES;EXPORTS;LIBS" ${ARGN})
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  set(body "{\n  global:\n")
  foreach(sym ${P_EXPORTS})
    string(APPEND body "    ${sym};\n")
  endforeach()
  string(APPEND body "  local:\n    *;\n};\n")
  # Written only when it changes: a rewritten map relinks the library.
  file(CONFIGURE OUTPUT ${map} CONTENT "${body}" @ONLY)
  add_library(${name} SHARED ${P_SOURCES})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${map}
    INSTALL_RPATH "$ORIGIN")
  if(NOT P_NO_COMMON)
    target_link_libraries(${name} PRIVATE selka_common)
  endif()
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${map} -Wl,--exclude-libs,ALL -Wl,-Bsymbolic
    -Wl,--no-undefined)
  if(P_TEST_BUILD)
    set_property(GLOBAL APPEND PROPERTY SELKA_TEST_BUILDS ${name})
  else()
    install(TARGETS ${name} LIBRARY DESTINATION ${SELKA_INSTALL_LIB})
    set_property(GLOBAL APPEND PROPERTY SELKA_DELIVERABLES ${name})
  endif()
endfunction()
