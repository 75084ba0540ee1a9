// Values: time, description ids, GeData, the in/exclude list, priority data, containers.
#include <algorithm>
#include <cmath>

#include "internal.h"

using namespace hostlayer;

// ---------------------------------------------------------------------------------------
BaseTime::BaseTime(Float seconds) : num_(seconds), den_(1.0) {}

Int32 BaseTime::GetFrame(Int32 fps) const { return static_cast<Int32>(std::floor(Get() * fps + 0.5)); }

bool DescLevel::operator==(const DescLevel& b) const {
  if (id != b.id) return false;
  if (dtype != 0 && b.dtype != 0 && dtype != b.dtype) return false;
  if (creator != 0 && b.creator != 0 && creator != b.creator) return false;
  return true;
}

const DescLevel& DescID::operator[](Int32 pos) const {
  static const DescLevel none;
  if (pos < 0 || pos >= GetDepth()) return none;
  return levels_[pos];
}

bool DescID::operator==(const DescID& b) const {
  if (GetDepth() != b.GetDepth()) return false;
  for (Int32 i = 0; i < GetDepth(); ++i)
    if (levels_[i] != b.levels_[i]) return false;
  return true;
}

// ---------------------------------------------------------------------------------------
std::unique_ptr<CustomDataType> InExcludeData::Clone() const { return std::make_unique<InExcludeData>(*this); }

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

UInt64 InExcludeData::GetRef(Int32 index) const {
  return (index < 0 || index >= GetObjectCount()) ? 0 : refs_[index];
}

BaseList2D* InExcludeData::ObjectFromIndex(const BaseDocument* doc, Int32 index) const {
  BaseList2D* node = LookupNode(GetRef(index));
  if (!node || !doc || node->GetDocument() != doc) return nullptr;
  return node;
}

std::unique_ptr<CustomDataType> PriorityData::Clone() const { return std::make_unique<PriorityData>(*this); }

Int32 PriorityData::GetPipelinePriority() const {
  Int32 base = (mode_ >= 0 && mode_ <= 4) ? 1000 * (mode_ + 1) : 3000;
  return base + offset_;
}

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
std::unique_ptr<CustomDataType> MakeCustomData(Int32 type) {
  switch (type) {
    case CUSTOMDATATYPE_SPLINE: return std::make_unique<SplineData>();
    case CUSTOMDATATYPE_INEXCLUDE_LIST: return std::make_unique<InExcludeData>();
    case CUSTOMDATATYPE_PRIORITY: return std::make_unique<PriorityData>();
    default: return nullptr;
  }
}
}  // namespace

GeData::GeData(const Vector& v) : type_(DA_VECTOR) {
  d_[0] = v.x; d_[1] = v.y; d_[2] = v.z;
}

GeData::GeData(const Matrix& m) : type_(DA_MATRIX) {
  const Vector* parts[4] = {&m.off, &m.v1, &m.v2, &m.v3};
  for (int i = 0; i < 4; ++i) {
    d_[3 * i] = parts[i]->x; d_[3 * i + 1] = parts[i]->y; d_[3 * i + 2] = parts[i]->z;
  }
}

GeData::GeData(const BaseTime& t) : type_(DA_TIME) {
  d_[0] = t.GetNumerator(); d_[1] = t.GetDenominator();
}

GeData::GeData(Int32 customType, DEFAULTVALUETYPE) : type_(DA_CUSTOMDATATYPE), customType_(customType) {
  if (CustomDataCreationAllowed()) custom_ = MakeCustomData(customType);
}

GeData::GeData(Int32 customType, const CustomDataType& data) : type_(DA_CUSTOMDATATYPE), customType_(customType) {
  if (data.GetCustomType() == customType) custom_ = data.Clone();
}

GeData::GeData(const GeData& b)
    : type_(b.type_), customType_(b.customType_), i_(b.i_), s_(b.s_),
      custom_(b.custom_ ? b.custom_->Clone() : nullptr) {
  std::copy(std::begin(b.d_), std::end(b.d_), d_);
}

GeData& GeData::operator=(const GeData& b) {
  if (this != &b) {
    GeData copy(b);
    *this = std::move(copy);
  }
  return *this;
}

GeData GeData::MakeLink(const BaseList2D* node) {
  GeData d;
  d.type_ = DA_ALIASLINK;
  d.i_ = node ? static_cast<Int64>(node->GetNodeId()) : 0;
  return d;
}

Int32 GeData::GetInt32(Int32 def) const {
  switch (type_) {
    case DA_LONG:
    case DA_BOOL: return static_cast<Int32>(i_);
    case DA_REAL: {
      // Truncated toward zero; NaN reads as 0 and out-of-range values saturate.
      Float v = d_[0];
      if (std::isnan(v)) return 0;
      if (v >= 2147483647.0) return 2147483647;
      if (v <= -2147483648.0) return -2147483647 - 1;
      return static_cast<Int32>(v);
    }
    default: return def;
  }
}

Float GeData::GetFloat(Float def) const {
  switch (type_) {
    case DA_REAL: return d_[0];
    case DA_LONG:
    case DA_BOOL: return static_cast<Float>(i_);
    default: return def;
  }
}

Bool GeData::GetBool(Bool def) const {
  switch (type_) {
    case DA_LONG:
    case DA_BOOL: return i_ != 0;
    case DA_REAL: return d_[0] != 0.0;
    default: return def;
  }
}

Vector GeData::GetVector(const Vector& def) const {
  return type_ == DA_VECTOR ? Vector(d_[0], d_[1], d_[2]) : def;
}

Matrix GeData::GetMatrix(const Matrix& def) const {
  if (type_ != DA_MATRIX) return def;
  return Matrix(Vector(d_[0], d_[1], d_[2]), Vector(d_[3], d_[4], d_[5]), Vector(d_[6], d_[7], d_[8]),
                Vector(d_[9], d_[10], d_[11]));
}

String GeData::GetString(const String& def) const { return type_ == DA_STRING ? s_ : def; }

BaseTime GeData::GetTime(const BaseTime& def) const {
  return type_ == DA_TIME ? BaseTime(d_[0], d_[1]) : def;
}

BaseList2D* GeData::GetLink(const BaseDocument* doc, Int32 instanceOf) const {
  if (type_ != DA_ALIASLINK || !doc) return nullptr;
  BaseList2D* node = LookupNode(static_cast<UInt64>(i_));
  if (!node || node->GetDocument() != doc) return nullptr;
  if (instanceOf != 0 && !node->IsInstanceOf(instanceOf)) return nullptr;
  return node;
}

CustomDataType* GeData::GetCustomDataType(Int32 customType) {
  return (type_ == DA_CUSTOMDATATYPE && customType_ == customType) ? custom_.get() : nullptr;
}

const CustomDataType* GeData::GetCustomDataType(Int32 customType) const {
  return (type_ == DA_CUSTOMDATATYPE && customType_ == customType) ? custom_.get() : nullptr;
}

// ---------------------------------------------------------------------------------------
namespace {
constexpr Int64 kMaxIndexedRange = 1 << 16;
}

void BaseContainer::RebuildIndex() const {
  indexStale_ = false;
  index_.clear();
  if (entries_.empty()) return;
  const Int64 range = Int64{entries_.back().id} - entries_.front().id + 1;
  if (range > kMaxIndexedRange) return;
  indexBase_ = entries_.front().id;
  index_.assign(static_cast<size_t>(range), 0);
  for (size_t i = 0; i < entries_.size(); ++i) index_[static_cast<size_t>(entries_[i].id - indexBase_)] = static_cast<Int32>(i + 1);
}

// After entries from `from` on moved by one: an id inside the index's range renumbers
// them; any other change leaves the index to be rebuilt on the next read.
void BaseContainer::Reindex(size_t from, Int32 id) {
  if (indexStale_) return;
  const UInt64 slot = static_cast<UInt64>(Int64{id} - indexBase_);
  if (index_.empty() || slot >= index_.size()) {
    indexStale_ = true;
    return;
  }
  for (size_t i = from; i < entries_.size(); ++i) index_[static_cast<size_t>(entries_[i].id - indexBase_)] = static_cast<Int32>(i + 1);
}

const BaseContainer::Entry* BaseContainer::Find(Int32 id) const {
  if (indexStale_) RebuildIndex();
  if (!index_.empty()) {
    const UInt64 slot = static_cast<UInt64>(Int64{id} - indexBase_);
    if (slot >= index_.size()) return nullptr;
    const Int32 pos = index_[slot];
    return pos ? &entries_[static_cast<size_t>(pos - 1)] : nullptr;
  }
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, Int32 key) { return e.id < key; });
  return (it != entries_.end() && it->id == id) ? &*it : nullptr;
}

const GeData& BaseContainer::GetData(Int32 id) const {
  static const GeData nil;
  const Entry* e = Find(id);
  return e ? e->value : nil;
}

const GeData* BaseContainer::GetDataPointer(Int32 id) const {
  const Entry* e = Find(id);
  return e ? &e->value : nullptr;
}

GeData* BaseContainer::GetDataPointer(Int32 id) {
  return const_cast<GeData*>(static_cast<const BaseContainer*>(this)->GetDataPointer(id));
}

Int32 BaseContainer::GetInt32(Int32 id, Int32 def) const { return GetData(id).GetInt32(def); }
Float BaseContainer::GetFloat(Int32 id, Float def) const { return GetData(id).GetFloat(def); }
Bool BaseContainer::GetBool(Int32 id, Bool def) const { return GetData(id).GetBool(def); }
Vector BaseContainer::GetVector(Int32 id, const Vector& def) const { return GetData(id).GetVector(def); }
Matrix BaseContainer::GetMatrix(Int32 id, const Matrix& def) const { return GetData(id).GetMatrix(def); }
String BaseContainer::GetString(Int32 id, const String& def) const { return GetData(id).GetString(def); }

BaseList2D* BaseContainer::GetLink(Int32 id, const BaseDocument* doc, Int32 instanceOf) const {
  return GetData(id).GetLink(doc, instanceOf);
}

BaseObject* BaseContainer::GetObjectLink(Int32 id, const BaseDocument* doc) const {
  return static_cast<BaseObject*>(GetLink(id, doc, Obase));
}

const CustomDataType* BaseContainer::GetCustomDataType(Int32 id, Int32 customType) const {
  return GetData(id).GetCustomDataType(customType);
}

CustomDataType* BaseContainer::GetCustomDataTypeWritable(Int32 id, Int32 customType) {
  GeData* d = GetDataPointer(id);
  return d ? d->GetCustomDataType(customType) : nullptr;
}

void BaseContainer::SetData(Int32 id, const GeData& value) { SetData(id, GeData(value)); }

void BaseContainer::SetData(Int32 id, GeData&& value) {
  // Replacing a value is a read of the index; only a new id moves entries.
  if (!indexStale_) {
    if (const Entry* e = Find(id)) {
      const_cast<Entry*>(e)->value = std::move(value);
      return;
    }
  }
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, Int32 key) { return e.id < key; });
  if (it != entries_.end() && it->id == id) {
    it->value = std::move(value);
  } else {
    it = entries_.insert(it, Entry{id, std::move(value)});
    Reindex(static_cast<size_t>(it - entries_.begin()), id);
  }
}

Bool BaseContainer::RemoveData(Int32 id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, Int32 key) { return e.id < key; });
  if (it == entries_.end() || it->id != id) return false;
  const size_t pos = static_cast<size_t>(it - entries_.begin());
  entries_.erase(it);
  if (!indexStale_ && !index_.empty()) index_[static_cast<size_t>(id - indexBase_)] = 0;  // a present id is in range
  Reindex(pos, id);
  return true;
}
