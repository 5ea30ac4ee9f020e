# The UI layer's bundle, built by Vite and embedded brotli-compressed in the executable.
#
# One custom command builds ui/dist and packs it; its outputs feed one target only (two
# consumers would run it twice and race under -j). Its outputs are rewritten on every
# run, so their time stamps always move on. The list of UI source files is written to a
# file that changes only when the list does, and that file is a dependency: a deleted
# source then rebuilds the bundle too.

find_program(NPM_EXECUTABLE npm REQUIRED)

add_executable(embed_assets ${PROJECT_SOURCE_DIR}/cmake/embed_assets.cpp)
target_link_libraries(embed_assets PRIVATE PkgConfig::BROTLI)

set(ui_root ${PROJECT_SOURCE_DIR}/ui)
file(GLOB ui_top CONFIGURE_DEPENDS LIST_DIRECTORIES true ${ui_root}/*)
set(ui_sources "")
foreach(entry ${ui_top})
  get_filename_component(entry_name ${entry} NAME)
  if(entry_name STREQUAL "node_modules" OR entry_name STREQUAL "dist" OR entry_name MATCHES "^\\.")
    continue()
  endif()
  if(IS_DIRECTORY ${entry})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${entry}/*)
    list(APPEND ui_sources ${found})
  else()
    list(APPEND ui_sources ${entry})
  endif()
endforeach()
list(FILTER ui_sources EXCLUDE REGEX "\\.test\\.(ts|tsx)$")
list(SORT ui_sources)
string(REPLACE ";" "\n" ui_source_lines "${ui_sources}")
set(ui_source_list ${CMAKE_CURRENT_BINARY_DIR}/ui_sources.txt)
file(CONFIGURE OUTPUT ${ui_source_list} CONTENT "${ui_source_lines}\n")

set(ui_out ${CMAKE_CURRENT_BINARY_DIR}/ui_bundle)
set(GLIMBY_UI_ASSETS_SOURCE ${ui_out}/ui_assets.cpp)
add_custom_command(
  OUTPUT ${ui_out}/ui_assets.cpp ${ui_out}/ui_assets.bin
  COMMAND ${NPM_EXECUTABLE} run --silent build
  COMMAND $<TARGET_FILE:embed_assets> ${ui_root}/dist ${ui_out}
  DEPENDS embed_assets ${ui_source_list} ${ui_sources}
  WORKING_DIRECTORY ${ui_root}
  COMMENT "Building and embedding the UI bundle"
  VERBATIM)
set_source_files_properties(${ui_out}/ui_assets.cpp PROPERTIES
  GENERATED TRUE
  OBJECT_DEPENDS ${ui_out}/ui_assets.bin)
