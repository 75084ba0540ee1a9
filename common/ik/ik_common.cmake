# Build pieces shared by the seven IK controller libraries: the code compiled into each of
# them, the common description (its ids and its copy beside each controller's description)
# and the test program of what they share.
set(QIV_IK_COMMON_DIR ${CMAKE_CURRENT_LIST_DIR})
# Shared descriptions: the ids every controller carries, and the two switches that only
# some of them carry (each controller's description includes the ones it has).
set(QIV_IK_COMMON_RES ${QIV_IK_COMMON_DIR}/res/ikcommon.res ${QIV_IK_COMMON_DIR}/res/ikuserotation.res
    ${QIV_IK_COMMON_DIR}/res/ikuseposition.res)
set(QIV_IK_COMMON_SOURCES
  ${QIV_IK_COMMON_DIR}/ik_plugin.cpp
  ${QIV_IK_COMMON_DIR}/ik_defaults.cpp
  ${QIV_IK_COMMON_DIR}/ik_draw.cpp)

# qiv_add_ik_controller(NAME SOURCES ...): one controller library with the shared code.
function(qiv_add_ik_controller NAME)
  cmake_parse_arguments(P "" "" "SOURCES" ${ARGN})
  qiv_add_plugin(${NAME} SOURCES ${P_SOURCES} ${QIV_IK_COMMON_SOURCES} EXTRA_RES ${QIV_IK_COMMON_RES})
  target_include_directories(${NAME} PRIVATE ${QIV_IK_COMMON_DIR})
endfunction()

# Once per build tree, whichever controller comes first (the variables above are set for
# every including folder, so this is guarded by a property rather than include_guard).
get_property(qiv_ik_common_done GLOBAL PROPERTY QIV_IK_COMMON_DONE)
if(NOT qiv_ik_common_done)
  set_property(GLOBAL PROPERTY QIV_IK_COMMON_DONE TRUE)
  foreach(res ${QIV_IK_COMMON_RES})
    qiv_description_ids(${res})
  endforeach()
  if(QIV_TESTS)
    add_subdirectory(${QIV_IK_COMMON_DIR}/tests ${CMAKE_BINARY_DIR}/common/ik/tests)
  endif()
endif()
