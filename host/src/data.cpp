// Values: time, description ids, GeData, the in/exclude list, priority data, containers.
#include <algorithm>
#include <cmath>

#include "internal.h"

using namespace hostlayer;

// ---------------------------------------------------------------------------------------
BaseTime::BaseTime(Float seconds) : num_(seconds), den_(1.0) {}

// Rounds to the nearest frame, with halves going up. For example, 1.02 s at 25 fps is 25.5, which
// gives frame 26.
Int32 BaseTime::GetFrame(Int32 fps) const { return static_cast<Int32>(std::floor(Get() * fps + 0.5)); }

// A dtype or creator of 0 on either side matches anything, so (5,0,0) equals (5,DTYPE_LONG,7).
// Levels differ only where both values are nonzero and unequal.
bool DescLevel::operator==(const DescLevel& b) const {
  if (id != b.id) return false;
  if (dtype != 0 && b.dtype != 0 && dtype != b.dtype) return false;
  if (creator != 0 && b.creator != 0 && creator != b.creator) return false;
  return true;
}

// An out-of-range position returns a shared default level instead of failing.
const DescLevel& DescID::operator[](Int32 pos) const {
  static const DescLevel none;
  if (pos < 0 || pos >= GetDepth()) return none;
  return levels_[pos];
}

// Needs equal depth and every level equal under DescLevel's zero-matches-anything rule.
bool DescID::operator==(const DescID& b) const {
  if (GetDepth() != b.GetDepth()) return false;
  for (Int32 i = 0; i < GetDepth(); ++i)
    if (levels_[i] != b.levels_[i]) return false;
  return true;
}

// ---------------------------------------------------------------------------------------
std::unique_ptr<CustomDataType> InExcludeData::Clone() const { return std::make_unique<InExcludeData>(*this); }

// Stores the node's id, not the pointer, and ignores the second argument. A null node adds nothing
// and returns false.
Bool InExcludeData::InsertObject(BaseList2D* node, Int32) {
  if (!node) return false;
  refs_.push_back(node->GetNodeId());
  return true;
}

Bool InExcludeData::DeleteObject(Int32 index) {
  if (index < 0 || index >= GetObjectCount()) return false;
  refs_.erase(refs_.begin() + index);
  return true;
}

// Returns 0 for an index outside the list.
UInt64 InExcludeData::GetRef(Int32 index) const {
  return (index < 0 || index >= GetObjectCount()) ? 0 : refs_[index];
}

// Resolves the stored id through LookupNode on each call. A node that is gone, a node in another
// document, or a null doc all yield nullptr.
BaseList2D* InExcludeData::ObjectFromIndex(const BaseDocument* doc, Int32 index) const {
  BaseList2D* node = LookupNode(GetRef(index));
  if (!node || !doc || node->GetDocument() != doc) return nullptr;
  return node;
}

std::unique_ptr<CustomDataType> PriorityData::Clone() const { return std::make_unique<PriorityData>(*this); }

// Modes 0 to 4 map to 1000 to 5000, and any other mode maps to 3000, before the offset is added.
// For example, mode 2 with offset -50 gives 2950.
Int32 PriorityData::GetPipelinePriority() const {
  Int32 base = (mode_ >= 0 && mode_ <= 4) ? 1000 * (mode_ + 1) : 3000;
  return base + offset_;
}

// which selects the mode or the offset. Any other value changes nothing and returns false.
Bool SetPriorityValue(PriorityData* data, Int32 which, const GeData& value) {
  if (!data) return false;
  if (which == PriorityData::PRIORITYVALUE_MODE) {
    data->SetMode(value.GetInt32());
  } else if (which == PriorityData::PRIORITYVALUE_PRIORITY) {
    data->SetOffset(value.GetInt32());
  } else {
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
namespace {
// Only these three custom types can be created empty; any other type gives no payload.
std::unique_ptr<CustomDataType> MakeCustomData(Int32 type) {
  switch (type) {
    case CUSTOMDATATYPE_SPLINE: return std::make_unique<SplineData>();
    case CUSTOMDATATYPE_INEXCLUDE_LIST: return std::make_unique<InExcludeData>();
    case CUSTOMDATATYPE_PRIORITY: return std::make_unique<PriorityData>();
    default: return nullptr;
  }
}
}  // namespace

GeData::GeData(const Matrix& m) : type_(DA_MATRIX) { u_.m = new Matrix(m); }

GeData::GeData(const String& s) : type_(DA_STRING) { u_.s = new String(s); }

GeData::GeData(const char* s) : type_(DA_STRING) { u_.s = new String(s); }

GeData::GeData(const BaseTime& t) : type_(DA_TIME) {
  u_.d[0] = t.GetNumerator();
  u_.d[1] = t.GetDenominator();
}

// When CustomDataCreationAllowed refuses, no payload is created.
GeData::GeData(Int32 customType, DEFAULTVALUETYPE) : type_(DA_CUSTOMDATATYPE), customType_(customType) {
  if (CustomDataCreationAllowed()) u_.custom = MakeCustomData(customType).release();
}

// On a type mismatch the result keeps customType but has no payload. Matching data is cloned, so
// the caller keeps its own object.
GeData::GeData(Int32 customType, const CustomDataType& data) : type_(DA_CUSTOMDATATYPE), customType_(customType) {
  u_.custom = data.GetCustomType() == customType ? data.Clone().release() : nullptr;
}

// Matrices and strings are deep-copied, while custom payloads go through Share.
GeData::GeData(const GeData& b) : customType_(b.customType_) {
  switch (b.type_) {
    case DA_MATRIX: u_.m = new Matrix(*b.u_.m); break;
    case DA_STRING: u_.s = new String(*b.u_.s); break;
    case DA_CUSTOMDATATYPE: u_.custom = b.u_.custom ? Share(b.u_.custom) : nullptr; break;
    default: u_ = b.u_;
  }
  type_ = b.type_;  // set last: a failed copy leaves nothing to release
}

// Copy-on-write: a payload whose pointer was never handed out gains one more holder. One handed
// out by GetCustomDataType is cloned instead, because its holder may still change it in place.
CustomDataType* GeData::Share(CustomDataType* data) {
  if (data->handedOut_) return data->Clone().release();
  data->holders_.fetch_add(1);
  return data;
}

// fetch_sub returns the previous count, so 1 means this was the last holder, which deletes the
// payload.
void GeData::LetGo(CustomDataType* data) {
  if (data && data->holders_.fetch_sub(1) == 1) delete data;
}

// A payload shared with other holders is split off first: this GeData takes a private clone and
// drops its hold on the shared one, so the other holders keep the old value. handedOut_ then makes
// later copies clone rather than share.
CustomDataType* GeData::GetCustomDataType(Int32 customType) {
  if (type_ != DA_CUSTOMDATATYPE || customType_ != customType || !u_.custom) return nullptr;
  if (u_.custom->holders_.load() > 1) {
    CustomDataType* own = u_.custom->Clone().release();
    LetGo(u_.custom);
    u_.custom = own;
  }
  u_.custom->handedOut_ = true;
  return u_.custom;
}

// Matrix and string values of the same type reuse their storage. Every other case goes through a
// temporary copy of b.
GeData& GeData::operator=(const GeData& b) {
  if (this == &b) return *this;
  if (type_ == b.type_ && type_ == DA_MATRIX) {
    *u_.m = *b.u_.m;
  } else if (type_ == b.type_ && type_ == DA_STRING) {
    *u_.s = *b.u_.s;
  } else {
    *this = GeData(b);
  }
  return *this;
}

// type_ becomes DA_NIL, so a second Release frees nothing.
void GeData::Release() {
  switch (type_) {
    case DA_MATRIX: delete u_.m; break;
    case DA_STRING: delete u_.s; break;
    case DA_CUSTOMDATATYPE: LetGo(u_.custom); break;
    default: break;
  }
  type_ = DA_NIL;
}

// Stores the node id, or 0 for null, as an integer rather than a pointer.
GeData GeData::MakeLink(const BaseList2D* node) {
  GeData d;
  d.type_ = DA_ALIASLINK;
  d.u_.i = node ? static_cast<Int64>(node->GetNodeId()) : 0;
  return d;
}

String GeData::GetString(const String& def) const { return type_ == DA_STRING ? *u_.s : def; }

// ---------------------------------------------------------------------------------------
namespace {
// Only containers whose ids span at most 65536 values get a bitmap index; wider ones use binary
// search.
constexpr Int64 kMaxIndexedRange = 1 << 16;
constexpr Int32 kBlockBits = 64;
}  // namespace

// Builds a bitmap over the span from front to back, which relies on ids_ being sorted. Each
// block's before holds the count of ids in earlier blocks, so before plus the set bits below an
// id's bit gives its position in ids_. For example, ids 10, 12 and 80 give base 10 and two blocks.
// 10 and 12 set bits 0 and 2 of block 0, and 80 sets bit 6 of block 1, whose before is 2.
void BaseContainer::RebuildIndex() const {
  indexStale_ = false;
  index_.clear();
  if (ids_.empty()) return;
  const Int64 range = Int64{ids_.back()} - ids_.front() + 1;
  if (range > kMaxIndexedRange) return;
  indexBase_ = ids_.front();
  index_.resize(static_cast<size_t>((range + kBlockBits - 1) / kBlockBits));
  for (size_t i = 0; i < ids_.size(); ++i) {
    const Int64 slot = Int64{ids_[i]} - indexBase_;
    index_[static_cast<size_t>(slot / kBlockBits)].present |= UInt64{1} << (slot % kBlockBits);
  }
  Int32 before = 0;
  for (IndexBlock& b : index_) {
    b.before = before;
    before += CountBits(b.present);
  }
}

// Binary search over the sorted ids_. values_ runs parallel, so the same offset finds the value.
const GeData* BaseContainer::Search(Int32 id) const {
  const auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
  return (it != ids_.end() && *it == id) ? &values_[static_cast<size_t>(it - ids_.begin())] : nullptr;
}

// The index is rebuilt only on the first read after a change it could not follow. An empty index,
// meaning no ids or too wide a span, falls back to binary search.
const GeData* BaseContainer::LookupSlow(Int32 id) const {
  if (indexStale_) RebuildIndex();
  return index_.empty() ? Search(id) : IndexLookup(id);
}

const GeData& BaseContainer::NilData() {
  static const GeData nil;
  return nil;
}

String BaseContainer::GetString(Int32 id, const String& def) const { return GetData(id).GetString(def); }

// The index block of a present or new id, null when the index cannot follow the change
// (stale, empty, or the id outside its range).
BaseContainer::IndexBlock* BaseContainer::BlockOf(Int32 id, UInt64* bit) {
  // The unsigned cast turns ids below indexBase_ into huge slots, so they fail the size test just
  // like ids past the end.
  if (indexStale_) return nullptr;
  const UInt64 slot = static_cast<UInt64>(Int64{id} - indexBase_);
  if (slot / kBlockBits >= index_.size()) return nullptr;
  *bit = UInt64{1} << (slot % kBlockBits);
  return &index_[static_cast<size_t>(slot / kBlockBits)];
}

// A new id: entries after it move up by one; the index follows an id inside its range and
// is otherwise rebuilt on the next read.
void BaseContainer::Insert(Int32 id, GeData&& value) {
  const size_t pos = static_cast<size_t>(std::lower_bound(ids_.begin(), ids_.end(), id) - ids_.begin());
  ids_.reserve(ids_.size() + 1);  // the second insert cannot fail once the first succeeded
  values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(value));
  ids_.insert(ids_.begin() + static_cast<std::ptrdiff_t>(pos), id);
  UInt64 bit = 0;
  IndexBlock* b = BlockOf(id, &bit);
  if (!b) {
    indexStale_ = true;
    return;
  }
  b->present |= bit;
  // The new id comes before every id in later blocks, so each of their before counts grows by one.
  for (++b; b != index_.data() + index_.size(); ++b) ++b->before;
}

Bool BaseContainer::RemoveData(Int32 id) {
  const auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
  if (it == ids_.end() || *it != id) return false;
  values_.erase(values_.begin() + (it - ids_.begin()));
  ids_.erase(it);
  UInt64 bit = 0;
  IndexBlock* b = BlockOf(id, &bit);
  if (!b) {
    indexStale_ = true;  // stale already, or binary search: a narrower range may now index
    return true;
  }
  b->present &= ~bit;
  // Every later block has one fewer earlier id.
  for (++b; b != index_.data() + index_.size(); ++b) --b->before;
  return true;
}
