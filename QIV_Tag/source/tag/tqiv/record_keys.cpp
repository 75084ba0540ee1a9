// Position and rotation keys of one joint at the document's current time, from its local
// matrix: rotation as the host's heading-pitch-bank angles.
#include "tqiv.h"

#include "finite_values.h"
#include "tqiv_tables.h"

namespace {

// Finds or adds the key at `t` on the track's value curve and gives it `value`; nothing
// when the host gives no curve or no key.
void SetKeyAt(CTrack* track, BaseDocument* doc, BaseObject* joint, const BaseTime& t, Float value) {
  CCurve* curve = track->GetCurve(CCURVE_CURVE, true);
  if (!curve) return;
  CKey* key = curve->FindKey(t, nullptr, FINDANIM_EXACT);
  if (!key) key = curve->AddKey(t);
  if (!key) return;
  key->SetValue(curve, value);
  track->FillKey(doc, joint, key);
}

}  // namespace

void QivIK::RecordKeys(BaseDocument* doc, BaseObject* joint, Bool withPosition) {
  const BaseTime t = doc ? doc->GetTime() : BaseTime();
  const Matrix ml = joint->GetMl();
  if (!IsFinite(ml)) return;  // a joint holding a NaN gets no key: its track keeps finite keys
  const Vector r = MatrixToRotation(ml, ROTATIONORDER_HPB);
  for (const qivtag::KeyChannel& ch : qivtag::kKeyChannels) {
    if (ch.position && !withPosition) continue;
    const Vector& v = ch.position ? ml.off : r;
    const Float value = ch.component == VECTOR_X ? v.x : ch.component == VECTOR_Y ? v.y : v.z;
    const DescID id(DescLevel(ch.param, DTYPE_VECTOR, 0), DescLevel(ch.component, DTYPE_REAL, 0));
    CTrack* track = joint->FindCTrack(id);
    if (!track) {
      track = CTrack::Alloc(joint, id);
      if (!track) continue;  // the host made no track: this channel only is skipped
      joint->InsertTrackSorted(track);
    }
    SetKeyAt(track, doc, joint, t, value);
  }
}
