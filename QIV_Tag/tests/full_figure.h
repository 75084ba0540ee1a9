// A whole figure for the pose tag: 29 joints (the tag poses 24 of them; toe ends, head top
// and hand tips hang at the ends), ten three-joint finger chains and the eleven controllers,
// all following; the reference pose with curled fingers and IK Hands that weigh in.
#pragma once

#include "hostlayer/host.h"
#include "plugin_api.h"
#include "reference_pose.h"

namespace tagtest {

// Each row names its parent by index into the same table, so a parent row must come before its
// children.
struct FigureJoint {
  Int32 parent;  // index in the table, -1: top level
  Int32 link;    // 0: not linked
};
// Rows 5, 10, 16, 22 and 28 have link 0: these end joints are made and parented but never linked
// into the rig.
constexpr FigureJoint kFigureJoints[29] = {
    {-1, HIPHANDLE_CHARACTER},                                                          // 0
    {0, HIPHANDLE_BONE_LEFT_THIGH},  {1, HIPHANDLE_BONE_LEFT_KNEE},  {2, HIPHANDLE_BONE_LEFT_FOOT},    // 1-3
    {3, HIPHANDLE_BONE_LEFT_TOES},   {4, 0},                                                           // 4-5
    {0, HIPHANDLE_BONE_RIGHT_THIGH}, {6, HIPHANDLE_BONE_RIGHT_KNEE}, {7, HIPHANDLE_BONE_RIGHT_FOOT},   // 6-8
    {8, HIPHANDLE_BONE_RIGHT_TOES},  {9, 0},                                                           // 9-10
    {0, HIPHANDLE_BONE_LOWER_SPINE}, {11, HIPHANDLE_BONE_UPPER_SPINE}, {12, HIPHANDLE_BONE_CHEST},     // 11-13
    {13, HIPHANDLE_BONE_NECK},       {14, HIPHANDLE_BONE_HEAD},      {15, 0},                          // 14-16
    {13, HIPHANDLE_BONE_LEFT_COLLAR},  {17, HIPHANDLE_BONE_LEFT_SHOULDER}, {18, HIPHANDLE_BONE_LEFT_ELBOW},  // 17-19
    {19, HIPHANDLE_BONE_LEFT_FOREARM}, {20, HIPHANDLE_BONE_LEFT_HAND},     {21, 0},                        // 20-22
    {13, HIPHANDLE_BONE_RIGHT_COLLAR}, {23, HIPHANDLE_BONE_RIGHT_SHOULDER}, {24, HIPHANDLE_BONE_RIGHT_ELBOW},  // 23-25
    {25, HIPHANDLE_BONE_RIGHT_FOREARM}, {26, HIPHANDLE_BONE_RIGHT_HAND},    {27, 0},                         // 26-28
};
// These indexes are the left and right hand rows, under which BuildFigure hangs the finger chains.
constexpr Int32 kLeftHandJoint = 21, kRightHandJoint = 27;

struct FigureController {
  Int32 link, type, followSwitch;
};
// Each controller is allocated as the bare object of `type`, and its `followSwitch` parameter is
// switched on.
constexpr FigureController kFigureControllers[11] = {
    {HIPHANDLE_IK_HIP, 1037033, IKHIP_FOLLOW},          {HIPHANDLE_IK_LEFT_KNEE, 1037150, IKKNEE_FOLLOW},
    {HIPHANDLE_IK_RIGHT_KNEE, 1037150, IKKNEE_FOLLOW},  {HIPHANDLE_IK_LEFT_FOOT, 1037114, IKFOOT_FOLLOW},
    {HIPHANDLE_IK_RIGHT_FOOT, 1037114, IKFOOT_FOLLOW},  {HIPHANDLE_IK_CHEST, 1037038, IKCHEST_FOLLOW},
    {HIPHANDLE_IK_HEAD, 1037152, IKHEAD_FOLLOW},        {HIPHANDLE_IK_LEFT_ELBOW, 1037191, IKELBOW_FOLLOW},
    {HIPHANDLE_IK_RIGHT_ELBOW, 1037191, IKELBOW_FOLLOW}, {HIPHANDLE_IK_LEFT_HAND, 1037199, IKHAND_FOLLOW},
    {HIPHANDLE_IK_RIGHT_HAND, 1037199, IKHAND_FOLLOW},
};

// Inserts the figure into `doc` and links it into `rig`; returns the number of joints made.
inline Int32 BuildFigure(BaseDocument* doc, BaseObject* rig) {
  BaseContainer* bc = rig->GetDataInstance();
  bc->SetInt32(HIPHANDLE_MODE, 3);
  bc->SetFloat(HIPHANDLE_CONTROLLER_INFLUENCE, 1.0);
  bc->SetMatrix(HIPHANDLE_BASE_MATRIX, Turned(Vector(0, 1, 0), 0.5, Vector(10, 0, 5)));
  WriteReferencePose(bc);
  // This keeps every table joint by row index so later rows can look up their parent's object.
  BaseObject* made[29] = {};
  Int32 count = 0;
  // Every joint goes through this helper, so `count` includes the finger joints as well as the 29
  // table rows.
  auto joint = [&](BaseObject* parent) {
    BaseObject* j = BaseObject::Alloc(Ojoint);
    doc->InsertObject(j, parent, nullptr);
    ++count;
    return j;
  };
  for (Int32 i = 0; i < 29; ++i) {
    // A parent index of -1 passes nullptr, which inserts the joint at the document's top level.
    made[i] = joint(kFigureJoints[i].parent < 0 ? nullptr : made[kFigureJoints[i].parent]);
    if (kFigureJoints[i].link) bc->SetLink(kFigureJoints[i].link, made[i]);
  }
  // This loop assumes the finger link ids are contiguous, with the left fingers below
  // HIPHANDLE_BONE_RIGHT_PINKY. Each id is linked to the first joint of a three-joint chain under
  // its hand.
  for (Int32 id = HIPHANDLE_BONE_LEFT_PINKY; id <= HIPHANDLE_BONE_RIGHT_THUMB; ++id) {
    const bool left = id < HIPHANDLE_BONE_RIGHT_PINKY;
    BaseObject* first = joint(made[left ? kLeftHandJoint : kRightHandJoint]);
    // This makes the second joint under `first` and the third under the second.
    joint(joint(first));
    bc->SetLink(id, first);
  }
  // Finger points and curls: every chain 3, 2 and 1 long, half curled.
  for (Int32 base : {HIPHANDLE_LEFT_PINKY_POINT_1, HIPHANDLE_LEFT_RING_POINT_1, HIPHANDLE_LEFT_MIDDLE_POINT_1,
                     HIPHANDLE_LEFT_INDEX_POINT_1, HIPHANDLE_LEFT_THUMB_POINT_1, HIPHANDLE_RIGHT_PINKY_POINT_1,
                     HIPHANDLE_RIGHT_RING_POINT_1, HIPHANDLE_RIGHT_MIDDLE_POINT_1, HIPHANDLE_RIGHT_INDEX_POINT_1,
                     HIPHANDLE_RIGHT_THUMB_POINT_1}) {
    // The x offset spreads the chains by their id. For example, base % 7 == 5 gives x = 2. The
    // four points sit at z 2, 5, 7 and 8, so the segments are 3, 2 and 1 long.
    const Vector p0(base % 7 - 3, 0, 2);
    bc->SetVector(base, p0);
    bc->SetVector(base + 1, p0 + Vector(0, 0, 3));
    bc->SetVector(base + 2, p0 + Vector(0, 0, 5));
    bc->SetVector(base + 3, p0 + Vector(0, 0, 6));
  }
  // This relies on the curl ids being contiguous from the left thumb's first curl to the right
  // pinky's second.
  for (Int32 id = HIPHANDLE_LEFT_THUMB_CURL_1; id <= HIPHANDLE_RIGHT_PINKY_CURL_2; ++id) bc->SetFloat(id, 0.5);
  for (const FigureController& c : kFigureControllers) {
    BaseObject* ctrl = hostlayer::AllocBareObject(c.type);
    doc->InsertObject(ctrl, nullptr, nullptr);
    BaseContainer* cc = ctrl->GetDataInstance();
    cc->SetFloat(IKCTRL_WEIGHT, 0.0);
    cc->SetBool(IKCTRL_BASE_RELATIVE, true);
    cc->SetBool(c.followSwitch, true);
    // The finger weight is written on every controller, not only on the IK Hands.
    cc->SetFloat(IKHAND_FINGER_WEIGHT, 0.5);
    bc->SetLink(c.link, ctrl);
  }
  return count;
}

}  // namespace tagtest
