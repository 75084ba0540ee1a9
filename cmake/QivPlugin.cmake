# qiv_add_plugin(NAME SOURCES ... [EXTRA_RES file ...])
#
# Builds the deliverable NAME as a plug-in library: plugins/NAME/NAME.so beside a copy of
# the folder's res/ (plus EXTRA_RES description files shared by several deliverables).
# Only c4d_main is exported; every other symbol is hidden and bound inside the library.
#
# qiv_description_ids(RES_FILE) generates <lower-case name>.h with the named parameter ids
# of a description file, and <lower-case name>_names.h with their names by id, into the
# shared generated include folder (target qiv_ids). A library
# that reads another node type's parameters asks for that type's ids too; each description
# is generated once, whoever asks first.

add_library(qiv_ids INTERFACE)
target_include_directories(qiv_ids INTERFACE ${QIV_GENERATED_DIR}/include)
add_custom_target(qiv_ids_gen)
add_dependencies(qiv_ids qiv_ids_gen)

function(qiv_description_ids RES_FILE)
  get_filename_component(base ${RES_FILE} NAME_WE)
  string(TOLOWER ${base} lower)
  if(TARGET qiv_ids_${lower})
    return()
  endif()
  set(out ${QIV_GENERATED_DIR}/include/${lower}.h)
  set(names ${QIV_GENERATED_DIR}/include/${lower}_names.h)
  add_custom_command(
    OUTPUT ${out} ${names}
    COMMAND ${CMAKE_COMMAND} -DIN=${RES_FILE} -DOUT=${out} -DNAMES=${names} -P ${PROJECT_SOURCE_DIR}/cmake/GenerateIds.cmake
    DEPENDS ${RES_FILE} ${PROJECT_SOURCE_DIR}/cmake/GenerateIds.cmake
    COMMENT "Parameter ids of ${base}")
  add_custom_target(qiv_ids_${lower} DEPENDS ${out} ${names})
  add_dependencies(qiv_ids_gen qiv_ids_${lower})
endfunction()

function(qiv_add_plugin NAME)
  cmake_parse_arguments(P "" "" "SOURCES;EXTRA_RES" ${ARGN})
  set(dir ${QIV_PLUGIN_DIR}/${NAME})
  add_library(${NAME} MODULE ${P_SOURCES})
  set_target_properties(${NAME} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${dir}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${NAME} PRIVATE qiv_glue hostlayer qiv_ids)
  target_link_options(${NAME} PRIVATE
    -Wl,-Bsymbolic -Wl,--version-script=${PROJECT_SOURCE_DIR}/host/glue/exports.map)
  set_property(TARGET ${NAME} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/host/glue/exports.map)

  file(GLOB descriptions ${CMAKE_CURRENT_SOURCE_DIR}/res/description/*.res)
  foreach(res ${descriptions})
    qiv_description_ids(${res})
  endforeach()

  # The copy runs after linking: a resource edited alone relinks the library, so the copy is
  # never stale.
  file(GLOB_RECURSE resources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/res/*)
  set_property(TARGET ${NAME} APPEND PROPERTY LINK_DEPENDS ${resources} ${P_EXTRA_RES})
  add_custom_command(TARGET ${NAME} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_CURRENT_SOURCE_DIR}/res ${dir}/res)
  foreach(extra ${P_EXTRA_RES})
    add_custom_command(TARGET ${NAME} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy ${extra} ${dir}/res/description/)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QIV_PLUGIN_TARGETS ${NAME})
endfunction()

# qiv_add_plugin_tests(NAME SOURCES ... PLUGINS ... [INCLUDES dir ...])
#
# A GoogleTest program that loads the built PLUGINS through the host layer, as the host
# does (see host/testsupport/plugin_env.h); it is built after them and each test runs in
# ctest on its own. QIV_PLUGIN_DIR tells it where the plug-ins are.
function(qiv_add_plugin_tests NAME)
  cmake_parse_arguments(P "" "" "SOURCES;PLUGINS;INCLUDES" ${ARGN})
  include(GoogleTest)
  add_executable(${NAME} ${P_SOURCES})
  target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/host/testsupport ${P_INCLUDES})
  target_link_libraries(${NAME} PRIVATE hostlayer qiv_ids GTest::gtest GTest::gtest_main ${CMAKE_DL_LIBS})
  target_compile_definitions(${NAME} PRIVATE QIV_PLUGIN_DIR="${QIV_PLUGIN_DIR}")
  add_dependencies(${NAME} ${P_PLUGINS})
  gtest_discover_tests(${NAME} DISCOVERY_TIMEOUT 60)
endfunction()
