// Marker refits when a bone link, the root reference or the set-up offset is set in the
// panel: the markers of the body part concerned are moved onto the linked joints, and the
// rig object onto the frame of the character's root. Only joint positions count, never
// their axes. The links are the snapshot's; a required link that is empty changes nothing,
// and so does a joint the refit measures that stands at no finite place (finite_input.h),
// or a set-up offset or an old marker it reads that is not finite (usable_fields.h).
#include <initializer_list>

#include "bone_table.h"
#include "bones/marker_fit.h"
#include "finite_input.h"
#include "frame_axes.h"
#include "hiphandle_message.h"
#include "ohiphandle.h"
#include "setup/usable_fields.h"

namespace hiphandle {
namespace {

struct Refit {
  const MessageContext& m;
  BaseContainer& bc;
  Matrix toRig;  // inverse of the rig frame

  BaseObject* Link(Int32 id) const { return m.Link(id); }
  Vector Get(Int32 id) const { return bc.GetVector(id); }
  void Set(Int32 id, const Vector& v) { bc.SetVector(id, v); }
  Vector Position(Int32 link) const { return JointPosition(toRig, m.Link(link)); }
};

constexpr Int32 kSetupOffsetField[] = {HIPHANDLE_SETUP_OFFSET};
// The old markers the hip refit keeps the hip's axes from.
constexpr Int32 kHipAxesReads[] = {HIPHANDLE_MARKER_HIP, HIPHANDLE_MARKER_HIP_SIDE,
                                   HIPHANDLE_MARKER_HIP_FRONT};

// True when every required link is set, every object the refit measures stands at a finite
// place (the hip joint, its parent and the root reference, which place the rig, and the
// joints of the required and optional links) and the fields the refit reads are usable (the
// set-up offset, which moves the frame of a linked hip, and `reads`). Then the rig frame is
// the hip joint's immediate parent, whatever the character type (type 0 asks for exactly
// that), moved by the set-up offset; the rig object is lined up with it. A hip joint without
// a parent is measured on the ground below it, where the rig object is put, as set-up does;
// without a hip joint the frame is the identity.
bool BeginRefit(const MessageContext& m, std::initializer_list<Int32> required, std::initializer_list<Int32> optional,
                Matrix& toRig, std::span<const Int32> reads = {}) {
  for (Int32 id : required)
    if (!m.Link(id)) return false;
  BaseObject* hip = m.Link(HIPHANDLE_CHARACTER);
  BaseObject* parent = hip ? hip->GetUp() : nullptr;
  for (const BaseObject* placing : {hip, parent, parent ? m.Link(HIPHANDLE_ROOT_REFERENCE) : nullptr})
    if (!TakesJoint(placing)) return false;
  for (const auto& links : {required, optional})
    for (Int32 id : links)
      if (!TakesJoint(m.Link(id))) return false;
  const std::span<const Int32> offset = hip ? kSetupOffsetField : std::span<const Int32>();
  if (!FieldsUsable(m, RigAction(m, "refit the markers of"), {offset, reads})) return false;
  toRig = hip ? ~PlaceRigOnSkeleton(m.op, hip, m.Link(HIPHANDLE_ROOT_REFERENCE), 0, m.setupOffset) : Matrix();
  return true;
}

void RefitArm(const MessageContext& m, const ArmIds& arm) {
  Refit r{m, *m.bc, {}};
  if (!BeginRefit(m, {arm.elbowLink, arm.handLink}, {}, r.toRig)) return;
  FitArm(r.bc, arm, r.Position(arm.elbowLink), r.Position(arm.handLink));
}

void RefitKnee(const MessageContext& m, const LegIds& leg) {
  Refit r{m, *m.bc, {}};
  if (!BeginRefit(m, {HIPHANDLE_CHARACTER, leg.kneeLink}, {}, r.toRig)) return;
  FitJointKeepingPole(r.bc, leg.knee, leg.kneePole, r.Position(leg.kneeLink));
}

// The foot points go into the foot frame the markers stand in now; the ground and
// direction markers are not moved. The knee link is required, its joint unused.
void RefitFoot(const MessageContext& m, const LegIds& leg) {
  Refit r{m, *m.bc, {}};
  if (!BeginRefit(m, {HIPHANDLE_CHARACTER, leg.kneeLink, leg.footLink, leg.toesLink}, {leg.toesEndLink}, r.toRig))
    return;
  const Matrix foot = FootFrame(r.Get(leg.ground), r.Get(leg.direction));
  const BaseObject* toesEnd = r.Link(leg.toesEndLink);
  const Vector b = r.Position(leg.toesLink);
  const Vector t = toesEnd ? r.Position(leg.toesEndLink) : Vector();
  FitFootPoints(r.bc, leg, foot, r.Position(leg.footLink), b, EndPoint(toesEnd, t, b));
}

}  // namespace

void RefitHead(const MessageContext& m, Int32) {
  Refit r{m, *m.bc, {}};
  if (!BeginRefit(m, {HIPHANDLE_BONE_HEAD}, {HIPHANDLE_BONE_HEAD_TIP}, r.toRig)) return;
  const BaseObject* tip = r.Link(HIPHANDLE_BONE_HEAD_TIP);
  const Vector h = r.Position(HIPHANDLE_BONE_HEAD);
  const Vector t = tip ? r.Position(HIPHANDLE_BONE_HEAD_TIP) : Vector();
  FitHead(r.bc, h, EndPoint(tip, t, h));
}

void RefitLeftArm(const MessageContext& m, Int32) { RefitArm(m, kLeftArm); }
void RefitRightArm(const MessageContext& m, Int32) { RefitArm(m, kRightArm); }

// The hip marker onto the hip joint; the old side and front markers give its axes. The
// thighs and the hip-down marker stay.
void RefitHip(const MessageContext& m, Int32) {
  Refit r{m, *m.bc, {}};
  if (!BeginRefit(m, {HIPHANDLE_CHARACTER}, {}, r.toRig, kHipAxesReads)) return;
  const Vector p = r.Position(HIPHANDLE_CHARACTER);
  const Vector hip = r.Get(HIPHANDLE_MARKER_HIP);
  const Vector x = Normalize(r.Get(HIPHANDLE_MARKER_HIP_SIDE) - hip);
  const Vector f = hip - r.Get(HIPHANDLE_MARKER_HIP_FRONT);
  const auto [y, z] = HipAxes(f, x, x);
  r.Set(HIPHANDLE_MARKER_HIP, p);
  r.Set(HIPHANDLE_MARKER_HIP_FRONT, p - z * 45.0);
  r.Set(HIPHANDLE_MARKER_HIP_SIDE, p + x * 45.0);
}

void RefitSpine(const MessageContext& m, Int32) {
  Refit r{m, *m.bc, {}};
  if (!BeginRefit(m, {HIPHANDLE_CHARACTER}, {HIPHANDLE_BONE_LOWER_SPINE, HIPHANDLE_BONE_UPPER_SPINE}, r.toRig)) return;
  if (r.Link(HIPHANDLE_BONE_LOWER_SPINE)) r.Set(HIPHANDLE_MARKER_LOWER_SPINE, r.Position(HIPHANDLE_BONE_LOWER_SPINE));
  if (r.Link(HIPHANDLE_BONE_UPPER_SPINE)) r.Set(HIPHANDLE_MARKER_UPPER_SPINE, r.Position(HIPHANDLE_BONE_UPPER_SPINE));
}

// Also run when the chest front marker is set by hand, which it then overwrites. The
// collars give the side direction when both are linked and apart, else the shoulders.
void RefitChest(const MessageContext& m, Int32) {
  Refit r{m, *m.bc, {}};
  if (!BeginRefit(m,
                  {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_CHEST, HIPHANDLE_BONE_NECK, HIPHANDLE_BONE_LEFT_SHOULDER,
                   HIPHANDLE_BONE_RIGHT_SHOULDER},
                  {HIPHANDLE_BONE_LEFT_COLLAR, HIPHANDLE_BONE_RIGHT_COLLAR},
                  r.toRig))
    return;
  const Vector c = r.Position(HIPHANDLE_BONE_CHEST);
  const Vector n = r.Position(HIPHANDLE_BONE_NECK);
  const Vector ls = r.Position(HIPHANDLE_BONE_LEFT_SHOULDER);
  const Vector rs = r.Position(HIPHANDLE_BONE_RIGHT_SHOULDER);
  Vector side = ls - rs;
  if (r.Link(HIPHANDLE_BONE_LEFT_COLLAR) && r.Link(HIPHANDLE_BONE_RIGHT_COLLAR)) {
    const Vector lc = r.Position(HIPHANDLE_BONE_LEFT_COLLAR);
    const Vector rc = r.Position(HIPHANDLE_BONE_RIGHT_COLLAR);
    r.Set(HIPHANDLE_MARKER_LEFT_COLLAR, lc);
    r.Set(HIPHANDLE_MARKER_RIGHT_COLLAR, rc);
    if (Len(lc - rc) >= 0.001) side = lc - rc;
  }
  const Vector s = Normalize(side) * 45.0;
  const Vector z = AxisOr(Cross(Normalize(s), Vector(0.0, 10.0, 0.0)),
                          r.Get(HIPHANDLE_MARKER_CHEST) - r.Get(HIPHANDLE_MARKER_CHEST_FRONT));
  r.Set(HIPHANDLE_MARKER_CHEST, c);
  r.Set(HIPHANDLE_MARKER_NECK, n);
  r.Set(HIPHANDLE_MARKER_CHEST_FRONT, c - z * 45.0);
  r.Set(HIPHANDLE_MARKER_CHEST_SIDE, c + s);
  r.Set(HIPHANDLE_MARKER_LEFT_SHOULDER, ls);
  r.Set(HIPHANDLE_MARKER_RIGHT_SHOULDER, rs);
}

// The thighs give the hip's side axis; the old hip front decides which way it faces.
void RefitThighs(const MessageContext& m, Int32) {
  Refit r{m, *m.bc, {}};
  if (!BeginRefit(m, {HIPHANDLE_CHARACTER, HIPHANDLE_BONE_LEFT_THIGH, HIPHANDLE_BONE_RIGHT_THIGH}, {}, r.toRig)) return;
  const Vector p = r.Position(HIPHANDLE_CHARACTER);
  const Vector lt = r.Position(HIPHANDLE_BONE_LEFT_THIGH);
  const Vector rt = r.Position(HIPHANDLE_BONE_RIGHT_THIGH);
  const Vector s = Normalize(lt - rt) * 45.0;
  const Vector x = Normalize(s);
  const Vector f = r.Get(HIPHANDLE_MARKER_HIP) - r.Get(HIPHANDLE_MARKER_HIP_FRONT);
  const auto [y, z] = HipAxes(f, s, x);
  r.Set(HIPHANDLE_MARKER_HIP, p);
  r.Set(HIPHANDLE_MARKER_HIP_FRONT, p - z * 45.0);
  r.Set(HIPHANDLE_MARKER_HIP_DOWN, p - y * 15.0);
  r.Set(HIPHANDLE_MARKER_HIP_SIDE, p + s);
  r.Set(HIPHANDLE_MARKER_LEFT_THIGH, lt);
  r.Set(HIPHANDLE_MARKER_RIGHT_THIGH, rt);
}

void RefitLeftKnee(const MessageContext& m, Int32) { RefitKnee(m, kLeftLeg); }
void RefitRightKnee(const MessageContext& m, Int32) { RefitKnee(m, kRightLeg); }
void RefitLeftFoot(const MessageContext& m, Int32) { RefitFoot(m, kLeftLeg); }
void RefitRightFoot(const MessageContext& m, Int32) { RefitFoot(m, kRightLeg); }

}  // namespace hiphandle
