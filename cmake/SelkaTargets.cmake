# Helpers shared by every deliverable of the suite.

# selka_add_program(<name> SOURCES ...): a console program linked with the
# common library.
function(selka_add_program name)
  cmake_parse_arguments(P "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${P_SOURCES})
  target_link_libraries(${name} PRIVATE selka_common ${P_LIBS})
  set_property(GLOBAL APPEND PROPERTY SELKA_DELIVERABLES ${name})
endfunction()

# selka_add_entry_library(<name> SOURCES ... EXPORTS sym ... [LIBS ...]
# [NO_COMMON]): lib<name>.so exporting only the named extern "C" entries. The
# suite's libraries carry internal routines of the same names (each has its
# own copy of the common library, or with NO_COMMON only its own LIBS, as the
# solver libraries with their shell), so nothing else may be visible or
# interpose.
function(selka_add_entry_library name)
  cmake_parse_arguments(P "NO_COMMON" "" "SOURCES;EXPORTS;LIBS" ${ARGN})
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  set(body "{\n  global:\n")
  foreach(sym ${P_EXPORTS})
    string(APPEND body "    ${sym};\n")
  endforeach()
  string(APPEND body "  local:\n    *;\n};\n")
  file(WRITE ${map} "${body}")
  add_library(${name} SHARED ${P_SOURCES})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LINK_DEPENDS ${map})
  if(NOT P_NO_COMMON)
    target_link_libraries(${name} PRIVATE selka_common)
  endif()
  target_link_libraries(${name} PRIVATE ${P_LIBS})
  target_link_options(${name} PRIVATE
    -Wl,--version-script=${map} -Wl,--exclude-libs,ALL -Wl,-Bsymbolic
    -Wl,--no-undefined)
  set_property(GLOBAL APPEND PROPERTY SELKA_DELIVERABLES ${name})
endfunction()
