# The direct solver with the shell build of the in-process tests.
if(NOT TARGET direct_solve_road)
  add_library(direct_solve_road INTERFACE)
  target_link_libraries(direct_solve_road INTERFACE selka_direct shell_road)
endif()
