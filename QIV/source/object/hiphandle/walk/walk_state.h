// The working values of one walk-cycle evaluation. The cycle is one pass over fixed stages
// (walk_stages.h) that read and reshape these values in turn; nothing here outlives the
// evaluation: what carries over lives in the rig's container (the cycle position and phase,
// the base frame), which the walk writes only with finite values, so that a frame of
// non-finite input leaves the last finite state for the next one.
//
// Who fills what (stage function, file):
//   op, bc, doc, frames ................. StartWalkState (walk_frames.cpp)
//   spine_length, chest_length .......... MeasureBody (body_measures.cpp)
//   base_speed .......................... ReadBaseSpeed (gait_clock.cpp)
//   trunk points, arms[], rest_arms[] ... BuildRestPoints (rest_points.cpp)
//   speed, weights, cycle factor, phases  BlendGaitAndAdvanceClock (gait_clock.cpp)
//   trunk points, arms[] (idle sway),
//   sit_blend, idle_look ................ IdleSwayAndNoise (idle_pose.cpp)
//   trunk points, arms[] (seated) ....... SitLayer (sit_layer.cpp)
//   head points, arms[].hand_tip, feet[]  IdlePlacement (idle_pose.cpp)
//   trunk, head points, arms[] (gait) ... GaitLayers (gait_layers.cpp)
//   feet[] (gait) ....................... FootLayers (gait_feet.cpp)
//   trunk, head points, arms[], feet[] .. StairLayer (stair_layer.cpp)
//   trunk and head points (pulled),
//   chest_frame ......................... TrunkControllers (trunk_controllers.cpp)
//   arms[side] (action pose) ............ ArmAction (arm_action.cpp)
//   arms[side] (solved) ................. ArmSolve (arm_solve.cpp)
//   (container only) .................... FingerCurls (finger_curls.cpp), HandFrames
//                                         (hand_frames.cpp), HipFrameAndLegs (hip_frame_and_legs.cpp)
//   (container only: base frame, step,
//    published feet) .................... RootMotion (root_motion.cpp)
#pragma once

#include "plugin_api.h"

namespace hiphandle::walk {

enum Side : Int32 { kLeft = 0, kRight = 1 };

// One arm's working values. Elbow pole and hand direction are offsets from the elbow and
// the wrist; the shoulder offset is in chest-frame coordinates.
struct ArmWork {
  Vector shoulder_offset;
  Vector elbow_target;
  Vector elbow_pole;
  Vector wrist_target;
  Vector hand_direction;
  Vector hand_tip;  // the idle hand tip point; set only while idling
};

// One foot's working values: ground point, direction point and toe lift.
struct FootWork {
  Vector point;
  Vector direction;
  Float toe_lift = 0.0;
};

struct WalkState {
  BaseObject* op = nullptr;
  BaseContainer* bc = nullptr;
  BaseDocument* doc = nullptr;

  // The walking base frame (finite: the last finite one where the stored one is not) and
  // the rig object's global matrix, read once at the start, with their inverses for the
  // controllers' frames.
  Matrix base_matrix;
  Matrix rig_matrix;
  Matrix base_inverse;
  Matrix rig_inverse;

  // Body measures from the markers.
  Float spine_length = 0.0;  // hip marker to upper spine marker
  Float chest_length = 0.0;  // upper spine marker to chest marker

  // Speed, gait blend and clock.
  Float base_speed = 0.0;    // speed or its override
  Float speed = 0.0;         // effective speed, after the climbing adjustment
  Float walk_weight = 0.0;
  Float run_weight = 0.0;
  Float cycle_factor = 0.0;
  Float cycle_position = 0.0;
  Float gait_phase = 0.0;  // the left leg's phase
  Float right_leg_phase = 0.0;
  Float arm_phase = 0.0;  // the left arm's phase
  Float right_arm_phase = 0.0;
  Float trunk_phase = 0.0;
  Bool walking = false;  // effective speed above 0.1
  Float sit_blend = 0.0;
  Vector idle_look;  // the idle look offset of the head direction, in chest-frame coordinates

  // Trunk working points, rig-local.
  Vector hip;
  Vector hip_side;
  Vector hip_front;
  Vector spine;
  Vector chest;
  Vector chest_front;
  Vector chest_side;
  // The chest frame of the trunk points as the controller stage leaves them: the arm stage
  // places the shoulders in it, the hand stage as the chest turns a quarter from the rig's x.
  Matrix chest_frame;

  // Head points, placed from the chest frame.
  Vector head;
  Vector head_top;
  Vector head_direction;

  ArmWork arms[2];       // by Side
  ArmWork rest_arms[2];  // the rest values of arms[], kept for the stair layer
  FootWork feet[2];  // by Side
};

}  // namespace hiphandle::walk
