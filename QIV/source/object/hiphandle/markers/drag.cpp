// A handle drag in marker editing (modes 0 and 1): the entry, the refresh of the hip- and
// chest-frame points that every call makes first, and the dispatch to the body part's rule.
#include "bone_table.h"
#include "finite_input.h"
#include "hiphandle.h"
#include "markers/drag.h"
#include "ohiphandle.h"

namespace hiphandle::drag {

Frames BuildFrames(const BaseContainer& bc) {
  Frames f;
  const Vector hip = bc.GetVector(HIPHANDLE_MARKER_HIP);
  const Vector hipX = Normalize(bc.GetVector(HIPHANDLE_MARKER_HIP_SIDE) - hip);
  const Vector hipZ = Normalize(hip - bc.GetVector(HIPHANDLE_MARKER_HIP_FRONT));
  f.hip = Matrix(hip, hipX, Normalize(Cross(hipZ, hipX)), hipZ);

  const Vector chest = bc.GetVector(HIPHANDLE_MARKER_CHEST);
  const Vector chestX = Normalize(bc.GetVector(HIPHANDLE_MARKER_CHEST_SIDE) - chest);
  const Vector chestY = Normalize(Cross(chestX, bc.GetVector(HIPHANDLE_MARKER_CHEST_FRONT) - chest));
  f.chest = Matrix(chest, chestX, chestY, Normalize(Cross(chestX, chestY)));

  // The foot frames are built as the bone table builds them.
  f.leftFoot = FootFrame(bc.GetVector(HIPHANDLE_MARKER_LEFT_FOOT), bc.GetVector(HIPHANDLE_MARKER_LEFT_FOOT_DIRECTION));
  f.rightFoot =
      FootFrame(bc.GetVector(HIPHANDLE_MARKER_RIGHT_FOOT), bc.GetVector(HIPHANDLE_MARKER_RIGHT_FOOT_DIRECTION));

  f.leftCollar = f.chest;
  f.leftCollar.off = bc.GetVector(HIPHANDLE_MARKER_LEFT_COLLAR);
  f.rightCollar = f.chest;
  f.rightCollar.off = bc.GetVector(HIPHANDLE_MARKER_RIGHT_COLLAR);
  return f;
}

Vector Drag::CentreTarget(const Vector& p) const { return mirrored ? Vector(0.0, p.y, p.z) : p; }

Vector Drag::MoveCarrying(Int32 marker, const Vector& target, std::initializer_list<Int32> carried) {
  const Vector step = target - Get(marker);
  Set(marker, target);
  for (Int32 id : carried) Set(id, Get(id) + step);
  return step;
}

void Drag::KeepDistance(Int32 marker, Int32 anchor, Float length, const Vector& target) {
  const Vector a = Get(anchor);
  Set(marker, a + Normalize(target - a) * length);
}

void Drag::MirrorTo(Int32 from, Int32 to) { Set(to, Mirror(Get(from))); }

void Drag::MoveJointOrPole(bool pole, Int32 joint, Int32 polePoint, Float length, const Vector& target,
                           const Int32* mirrorTo) {
  if (pole) {
    KeepDistance(polePoint, joint, length, target);  // the joint stays
  } else {
    MoveCarrying(joint, target, {polePoint});
  }
  if (mirrorTo) {
    MirrorTo(joint, mirrorTo[0]);
    MirrorTo(polePoint, mirrorTo[1]);
  }
}

namespace {

// The hip- and chest-frame points, from the markers at entry: the call's own moves reach
// them at the next call.
void RefreshDerivedPoints(Drag& d) {
  const Matrix chest = ~d.frames.chest;
  d.Set(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR, chest * d.Get(HIPHANDLE_MARKER_LEFT_COLLAR));
  d.Set(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR, chest * d.Get(HIPHANDLE_MARKER_RIGHT_COLLAR));
  d.Set(HIPHANDLE_CHESTLOCAL_NECK, chest * d.Get(HIPHANDLE_MARKER_NECK));

  // Collar to shoulder in chest axes; the collar tips repeat the collar bones.
  d.Set(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE, ~d.frames.leftCollar * d.Get(HIPHANDLE_MARKER_LEFT_SHOULDER));
  d.Set(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_TIP, d.Get(HIPHANDLE_CHESTLOCAL_LEFT_COLLAR_BONE));
  d.Set(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE, ~d.frames.rightCollar * d.Get(HIPHANDLE_MARKER_RIGHT_SHOULDER));
  d.Set(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_TIP, d.Get(HIPHANDLE_CHESTLOCAL_RIGHT_COLLAR_BONE));

  // The right thigh's hip-frame point is always the mirror of the left one's.
  d.Set(HIPHANDLE_HIPLOCAL_LEFT_THIGH, ~d.frames.hip * d.Get(HIPHANDLE_MARKER_LEFT_THIGH));
  d.MirrorTo(HIPHANDLE_HIPLOCAL_LEFT_THIGH, HIPHANDLE_HIPLOCAL_RIGHT_THIGH);
}

}  // namespace
}  // namespace hiphandle::drag

void HipHandle::SetHandle(BaseObject* op, Int32 i, Vector p, const HandleInfo&) {
  using namespace hiphandle::drag;
  BaseContainer* bc = op->GetDataInstance();
  if (!bc) return;
  const Int32 mode = bc->GetInt32(HIPHANDLE_MODE, 0);
  if (mode != 0 && mode != 1) return;
  if (!hiphandle::TakesHandlePoint(i, p)) return;

  Drag drag{*bc, mode == 1, BuildFrames(*bc)};
  RefreshDerivedPoints(drag);
  DragTrunk(drag, i, p) || DragLeg(drag, i, p) || DragArm(drag, i, p);
}
