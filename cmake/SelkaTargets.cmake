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
  set_property(GLOBAL APPEND PROPERTY SELKA_RUN_PATH_TARGETS ${name})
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
    LINK_DEPENDS ${map})
  set_property(GLOBAL APPEND PROPERTY SELKA_RUN_PATH_TARGETS ${name})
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

# Whether target links a shared library of the build (out) or one from
# outside it, such as Qt (foreign_out), directly or through the static and
# interface libraries it links (which may link each other in a circle).
function(_selka_links_build_library target out foreign_out)
  set(found OFF)
  set(foreign OFF)
  set(seen ${target})
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    get_target_property(type ${t} TYPE)
    set(libs "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${t} LINK_LIBRARIES)
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    foreach(lib IN LISTS libs iface)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" lib "${lib}")
      string(REGEX REPLACE "^\\$<LINK_LIBRARY:[^,]*,(.*)>$" "\\1" lib "${lib}")
      # A package's imported targets are seen only below the folder that
      # found it (Qt's in the GUI's): such a name is taken for a library
      # from outside the build.
      if(NOT TARGET "${lib}" AND lib MATCHES "::" AND NOT lib MATCHES "^::@")
        set(foreign ON)
      endif()
      if(NOT TARGET "${lib}" OR lib IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${lib})
      get_target_property(imported ${lib} IMPORTED)
      get_target_property(lib_type ${lib} TYPE)
      if(imported AND lib_type MATCHES "^(SHARED|UNKNOWN)_LIBRARY$")
        set(foreign ON)
        continue()
      elseif(imported AND NOT lib_type STREQUAL "INTERFACE_LIBRARY")
        continue()
      endif()
      if(lib_type STREQUAL "SHARED_LIBRARY")
        set(found ON)
      else()
        list(APPEND todo ${lib})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
  set(${foreign_out} ${foreign} PARENT_SCOPE)
endfunction()

# Run paths, set once every target is known. The loader looks for every
# library a file needs (libc and libstdc++ too) in each folder of its run
# path before the system's: a program or library that links no library of
# the build gets none. One that does gets the installed form, the same in
# the build tree (whose lib/ is bin/), so that no install-time rewrite pads
# it with empty entries, which the loader takes for the current folder.
# A program that links no shared library at all but the system's C ones
# carries its own C++ runtime: the loader then has no libstdc++ symbols to
# bind at each start. One that shares C++ objects with a library (exceptions,
# type_info, streams) keeps the system's single copy, and so does the
# sanitizer tree, whose runtime replaces parts of it.
function(selka_set_run_paths)
  get_property(targets GLOBAL PROPERTY SELKA_RUN_PATH_TARGETS)
  file(CREATE_LINK bin ${CMAKE_BINARY_DIR}/${SELKA_INSTALL_LIB} SYMBOLIC)
  foreach(t IN LISTS targets)
    _selka_links_build_library(${t} links foreign)
    get_target_property(type ${t} TYPE)
    if(type STREQUAL "EXECUTABLE" AND NOT links AND NOT foreign AND NOT SELKA_SANITIZE)
      target_link_options(${t} PRIVATE -static-libstdc++ -static-libgcc)
    endif()
    if(NOT links)
      set_target_properties(${t} PROPERTIES SKIP_BUILD_RPATH ON INSTALL_RPATH "")
    elseif(type STREQUAL "EXECUTABLE")
      set_target_properties(${t} PROPERTIES BUILD_WITH_INSTALL_RPATH ON
        INSTALL_RPATH "$ORIGIN/../${SELKA_INSTALL_LIB}")
    else()
      set_target_properties(${t} PROPERTIES BUILD_WITH_INSTALL_RPATH ON INSTALL_RPATH "$ORIGIN")
    endif()
  endforeach()
endfunction()
