// Animation tracks of a node, their value curves and keys.
#include <algorithm>
#include <memory>
#include <vector>

#include "api_nodes.h"
#include "api_plugin.h"

namespace {

// Order of tracks on a node: level by level by id (ids, then sub ids); a shorter id that
// is a prefix of a longer one comes first.
bool TrackIdLess(const DescID& a, const DescID& b) {
  const Int32 depth = std::min(a.GetDepth(), b.GetDepth());
  for (Int32 i = 0; i < depth; ++i) {
    if (a[i].id != b[i].id) return a[i].id < b[i].id;
  }
  return a.GetDepth() < b.GetDepth();
}

// Keys are kept in time order: the first key not before t is the only one that can be at t.
std::vector<std::unique_ptr<CKey>>::const_iterator FirstKeyNotBefore(
    const std::vector<std::unique_ptr<CKey>>& keys, const BaseTime& t) {
  return std::lower_bound(keys.begin(), keys.end(), t.Get(),
                          [](const std::unique_ptr<CKey>& k, Float s) { return k->GetTime().Get() < s; });
}

}  // namespace

void CKey::SetValue(CCurve* /*curve*/, Float v) { value_ = v; }

// *index is -1 when there is no key at t.
CKey* CCurve::FindKey(const BaseTime& t, Int32* index, FINDANIM /*mode: exact only*/) const {
  const auto it = FirstKeyNotBefore(keys_, t);
  const bool found = it != keys_.end() && (*it)->GetTime() == t;
  if (index) *index = found ? static_cast<Int32>(it - keys_.begin()) : -1;
  return found ? it->get() : nullptr;
}

CKey* CCurve::AddKey(const BaseTime& t, Int32* index) {
  if (CKey* existing = FindKey(t, index)) return existing;
  auto key = std::make_unique<CKey>();
  key->time_ = t;
  const auto placed = keys_.insert(FirstKeyNotBefore(keys_, t), std::move(key));
  if (index) *index = static_cast<Int32>(placed - keys_.begin());
  return placed->get();
}

CTrack* CTrack::Alloc(BaseList2D* /*node*/, const DescID& id) {
  if (!HostAllocationAllowed()) return nullptr;
  return new (std::nothrow) CTrack(id);
}

// Only for a track not inserted in a node (an inserted one belongs to its node).
void CTrack::Free(CTrack*& track) {
  delete track;
  track = nullptr;
}

CCurve* CTrack::GetCurve(CCURVE /*type: the value curve is the only one*/, Bool create) {
  if (!curve_ && create) curve_ = std::make_unique<CCurve>();
  return curve_.get();
}

Bool CTrack::FillKey(BaseDocument* /*doc*/, BaseList2D* /*node*/, CKey* key) {
  if (!key) return false;
  key->filled_ = true;
  return true;
}

CTrack* BaseList2D::GetFirstCTrack() const { return tracks_.empty() ? nullptr : tracks_.front().get(); }

CTrack* BaseList2D::FindCTrack(const DescID& id) const {
  for (const auto& track : tracks_) {
    if (track->GetDescriptionID() == id) return track.get();
  }
  return nullptr;
}

// After any tracks with an equal id, so equal ids keep their insertion order.
void BaseList2D::InsertTrackSorted(CTrack* track) {
  if (!track) return;
  const auto it = std::upper_bound(tracks_.begin(), tracks_.end(), track->GetDescriptionID(),
                                   [](const DescID& id, const std::unique_ptr<CTrack>& t) {
                                     return TrackIdLess(id, t->GetDescriptionID());
                                   });
  tracks_.insert(it, std::unique_ptr<CTrack>(track));
}
