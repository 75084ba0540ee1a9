# Build pieces shared by the five motion-object libraries (staircase, seat, curve, magnet,
# reflector): the frame compiled into each of them, the rig-list description that the four
# list objects include, and the test program of the frame. The registration, the defaults
# table and the pen and line helpers are the IK controllers' and are compiled in as well.
set(QIV_MOTION_COMMON_DIR ${CMAKE_CURRENT_LIST_DIR})
set(QIV_MOTION_IK_DIR ${CMAKE_CURRENT_LIST_DIR}/../ik)
set(QIV_MOTION_LISTS_RES ${QIV_MOTION_COMMON_DIR}/res/motionlists.res)
# The frame (what its tests build on their own), then the library start and registration.
set(QIV_MOTION_FRAME_SOURCES
  ${QIV_MOTION_COMMON_DIR}/motion_frame.cpp
  ${QIV_MOTION_COMMON_DIR}/motion_steer.cpp
  ${QIV_MOTION_IK_DIR}/ik_defaults.cpp
  ${QIV_MOTION_IK_DIR}/ik_draw.cpp)
set(QIV_MOTION_COMMON_SOURCES ${QIV_MOTION_FRAME_SOURCES}
  ${QIV_MOTION_COMMON_DIR}/motion_plugin.cpp
  ${QIV_MOTION_IK_DIR}/ik_plugin.cpp)

# qiv_add_motion_object(NAME SOURCES ... [LISTS]): one motion-object library with the shared
# frame; LISTS copies the rig-list description beside the object's own, which includes it.
function(qiv_add_motion_object NAME)
  cmake_parse_arguments(P "LISTS" "" "SOURCES" ${ARGN})
  set(extra "")
  if(P_LISTS)
    set(extra EXTRA_RES ${QIV_MOTION_LISTS_RES})
  endif()
  qiv_add_plugin(${NAME} SOURCES ${P_SOURCES} ${QIV_MOTION_COMMON_SOURCES} ${extra})
  target_include_directories(${NAME} PRIVATE ${QIV_MOTION_COMMON_DIR} ${QIV_MOTION_IK_DIR})
endfunction()

# Once per build tree, whichever motion object comes first.
get_property(qiv_motion_common_done GLOBAL PROPERTY QIV_MOTION_COMMON_DONE)
if(NOT qiv_motion_common_done)
  set_property(GLOBAL PROPERTY QIV_MOTION_COMMON_DONE TRUE)
  qiv_description_ids(${QIV_MOTION_LISTS_RES})
  if(QIV_TESTS)
    add_subdirectory(${QIV_MOTION_COMMON_DIR}/tests ${CMAKE_BINARY_DIR}/common/motion/tests)
  endif()
endif()
