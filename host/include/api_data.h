// Values and parameter containers: time, description ids, the tagged value GeData,
// custom data types (spline curve, in/exclude list, priority) and BaseContainer.
#pragma once

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "api_math.h"
#include "api_string.h"

// Host types keep default visibility inside plug-ins built with hidden visibility.
#pragma GCC visibility push(default)

class BaseList2D;
class BaseObject;
class BaseDocument;
class C4DAtom;

// ---------------------------------------------------------------------------------------
// Time: a rational number of seconds.
class BaseTime {
 public:
  BaseTime() = default;
  explicit BaseTime(Float seconds);
  BaseTime(Float numerator, Float denominator) : num_(numerator), den_(denominator) {}

  // Seconds: numerator / denominator, 0 when the denominator is 0.
  Float Get() const { return den_ == 0.0 ? 0.0 : num_ / den_; }
  Float GetNumerator() const { return num_; }
  Float GetDenominator() const { return den_; }
  Int32 GetFrame(Int32 fps) const;
  bool operator==(const BaseTime& b) const { return Get() == b.Get(); }
  bool operator!=(const BaseTime& b) const { return !(*this == b); }

 private:
  Float num_ = 0.0;
  Float den_ = 1.0;
};

// ---------------------------------------------------------------------------------------
// Description data types (dtype of a DescID level and of a declared parameter).
enum : Int32 {
  DTYPE_NONE = 0,
  DTYPE_BUTTON = 8,
  DTYPE_LONG = 15,
  DTYPE_BOOL = 16,
  DTYPE_REAL = 19,
  DTYPE_VECTOR = 23,
  DTYPE_MATRIX = 25,
  DTYPE_STRING = 130,
  DTYPE_TIME = 131,
  DTYPE_BASELISTLINK = 133,
};

// Custom data type ids.
enum : Int32 {
  CUSTOMDATATYPE_SPLINE = 1009060,
  CUSTOMDATATYPE_INEXCLUDE_LIST = 1009290,
  CUSTOMDATATYPE_PRIORITY = 1009369,
};

// Base types accepted by link lookups.
enum : Int32 {
  Obase = 5155,  // any scene object
  Tbase = 5616,  // any tag
  Onull = 5140,
  Ojoint = 1019362,
};

struct DescLevel {
  Int32 id = 0;
  Int32 dtype = 0;
  Int32 creator = 0;
  DescLevel() = default;
  DescLevel(Int32 i, Int32 t = 0, Int32 c = 0) : id(i), dtype(t), creator(c) {}
  // Ids equal; dtype and creator compared only where both sides are non-zero.
  bool operator==(const DescLevel& b) const;
  bool operator!=(const DescLevel& b) const { return !(*this == b); }
};

class DescID {
 public:
  DescID() = default;
  DescID(Int32 id) : levels_{DescLevel(id)} {}
  DescID(const DescLevel& a) : levels_{a} {}
  DescID(const DescLevel& a, const DescLevel& b) : levels_{a, b} {}

  Int32 GetDepth() const { return static_cast<Int32>(levels_.size()); }
  // Level `pos`; a missing level reads as id 0.
  const DescLevel& operator[](Int32 pos) const;
  void PushId(const DescLevel& level) { levels_.push_back(level); }
  bool operator==(const DescID& b) const;
  bool operator!=(const DescID& b) const { return !(*this == b); }

 private:
  std::vector<DescLevel> levels_;
};

// ---------------------------------------------------------------------------------------
// Custom data, held by GeData values. Copies of a value share its custom data (a crowd of
// rigs holds one set of default curves) until one of them asks for it writable; data once
// handed out writable is never shared again, so that nothing written through a pointer
// shows in another value.
class CustomDataType {
 public:
  virtual ~CustomDataType() = default;
  virtual Int32 GetCustomType() const = 0;
  virtual std::unique_ptr<CustomDataType> Clone() const = 0;

 protected:
  CustomDataType() = default;
  // A copy is data of its own: held by no value yet, never handed out.
  CustomDataType(const CustomDataType&) {}
  CustomDataType& operator=(const CustomDataType&) { return *this; }

 private:
  friend class GeData;
  std::atomic<Int32> holders_{1};  // the values that hold this data
  bool handedOut_ = false;         // given out writable: copies of its value are deep
};

struct CustomSplineKnot {
  Vector pos;
  Vector leftTangent;   // offset from pos
  Vector rightTangent;  // offset from pos
};

// A spline curve y(x): cubic Bezier segments from each knot along its right tangent into
// the next knot along that knot's left tangent.
class SplineData : public CustomDataType {
 public:
  Int32 GetCustomType() const override { return CUSTOMDATATYPE_SPLINE; }
  std::unique_ptr<CustomDataType> Clone() const override;

  SplineData() = default;
  SplineData(const SplineData& b);
  SplineData& operator=(const SplineData& b);

  // Replaces the curve by `count` knots spread evenly over x 0..1 on y = 0, zero tangents.
  Bool MakeKnots(Int32 count);
  void DeleteAllKnots() { Resize(0); }
  Int32 GetKnotCount() const { return count_; }
  const CustomSplineKnot* GetKnot(Int32 i) const;
  // Replaces knot i; false (and nothing changed) for an index outside the curve.
  Bool SetKnot(Int32 i, const CustomSplineKnot& k);
  // Appends a knot (the caller keeps x rising).
  void AddKnot(const CustomSplineKnot& k);

  // The curve's point at x: exactly a knot's position at that knot's x, the end knot's
  // position outside the curve, (x, 0, 0) for a curve without knots. Never allocates.
  Vector GetPoint(Float x) const;

 private:
  // What evaluating one segment reads besides its two end points (the knots' positions),
  // derived from its two knots whenever one of them changes: two cache lines.
  struct alignas(64) Segment {
    static constexpr Int32 kGuessSteps = 16;
    static constexpr Float kGuessUnit = 65535.0;  // a guess of t in units of 1 / kGuessUnit
    Vector p1, p2;           // inner control points, their x clamped into the segment
    Float guessScale = 0.0;  // kGuessSteps / width: x - x0 to a place in `guess`
    Float roundX = 0.0;      // bound on the rounding of x(t) evaluated as the reference does
    uint16_t guess[kGuessSteps + 1] = {};  // t at evenly spaced x across the segment
    float bend = 0.0f;       // 3 times the largest second difference of the control x, rounded up
    Float gapMax = 0.0;      // Newton's answer this close to the reference's is close enough
    Float accel6 = 0.0;      // 6 times the largest second difference in any coordinate
    float rounding = 0.0f;   // 32 eps times the largest control point coordinate, rounded up
    Bool rises = false;      // x(t) never falls, so that Newton's answer can be proven
  };
  static_assert(sizeof(Segment) == 128, "a segment fills two cache lines");
  // Inside the host library only: its own calls need no indirection.
  [[gnu::visibility("hidden")]] static Segment Describe(const CustomSplineKnot& a, const CustomSplineKnot& b);
  [[gnu::visibility("hidden")]] static Vector Solve(const Vector& p0, const Segment& seg, const Vector& p3, Float x);
  [[gnu::visibility("hidden"), gnu::noinline, gnu::cold]] static Vector SolveCarefully(const Vector& p0, const Segment& seg,
                                                                                      const Vector& p3, Float x, Float t,
                                                                                      Float slopeInverse);

  // Curves of a few knots (most motion curves) keep everything inside the object, so that
  // an evaluation reads one block of memory; longer ones keep it all on the heap. What an
  // evaluation reads comes first: the knots' positions and the segments.
  static constexpr Int32 kInlineKnots = 6;
  Int32 count_ = 0;
  Vector inlinePoints_[kInlineKnots];
  Segment inlineSegments_[kInlineKnots - 1];
  CustomSplineKnot inline_[kInlineKnots];
  std::vector<CustomSplineKnot> more_;
  std::vector<Vector> morePoints_;
  std::vector<Segment> moreSegments_;
  Bool Inline() const { return count_ <= kInlineKnots; }
  const CustomSplineKnot* Knots() const { return Inline() ? inline_ : more_.data(); }
  CustomSplineKnot* Knots() { return Inline() ? inline_ : more_.data(); }
  const Vector* Points() const { return Inline() ? inlinePoints_ : morePoints_.data(); }
  Vector* Points() { return Inline() ? inlinePoints_ : morePoints_.data(); }
  const Segment* Segments() const { return Inline() ? inlineSegments_ : moreSegments_.data(); }
  Segment* Segments() { return Inline() ? inlineSegments_ : moreSegments_.data(); }
  // New knots are zero knots, not yet derived.
  void Resize(Int32 count);
  // Knots first..last changed: derives their points and the segments they bound.
  void Derive(Int32 first, Int32 last);
};

// A list of node references, resolved in a document on access.
class InExcludeData : public CustomDataType {
 public:
  Int32 GetCustomType() const override { return CUSTOMDATATYPE_INEXCLUDE_LIST; }
  std::unique_ptr<CustomDataType> Clone() const override;

  Bool InsertObject(BaseList2D* node, Int32 flags = 0);
  Bool DeleteObject(Int32 index);
  // Entries, dangling ones included.
  Int32 GetObjectCount() const { return static_cast<Int32>(refs_.size()); }
  // The entry's node when it exists and is inserted in `doc`, else null.
  BaseList2D* ObjectFromIndex(const BaseDocument* doc, Int32 index) const;
  UInt64 GetRef(Int32 index) const;

 private:
  std::vector<UInt64> refs_;
};

// Execution priority: value 1 = mode, value 2 = offset (Int32 values).
class PriorityData : public CustomDataType {
 public:
  enum : Int32 { PRIORITYVALUE_MODE = 1, PRIORITYVALUE_PRIORITY = 2 };
  Int32 GetCustomType() const override { return CUSTOMDATATYPE_PRIORITY; }
  std::unique_ptr<CustomDataType> Clone() const override;

  Int32 GetMode() const { return mode_; }
  Int32 GetOffset() const { return offset_; }
  void SetMode(Int32 m) { mode_ = m; }
  void SetOffset(Int32 o) { offset_ = o; }
  // Pipeline priority: mode 0..4 gives 1000..5000, any other mode 3000; plus the offset.
  Int32 GetPipelinePriority() const;

 private:
  Int32 mode_ = 2;
  Int32 offset_ = 0;
};

// ---------------------------------------------------------------------------------------
class GeData;

// The host's priority library: sets value 1 (mode) or 2 (offset) of priority data.
Bool SetPriorityValue(PriorityData* data, Int32 which, const GeData& value);

enum DEFAULTVALUETYPE { DEFAULTVALUE };

enum GeDataType : Int32 {
  DA_NIL = 0,
  DA_LONG = 1,
  DA_REAL = 2,
  DA_BOOL = 3,
  DA_VECTOR = 4,
  DA_MATRIX = 5,
  DA_STRING = 6,
  DA_TIME = 7,
  DA_ALIASLINK = 8,
  DA_CUSTOMDATATYPE = 9,
};

// A tagged value. Int32, Float and Bool read as each other; every other mismatch reads as
// the reader's default. 32 bytes: the small kinds (Int32, Float, Bool, Vector, time, link)
// are held inline; a matrix and a text live on the heap, owned by the value; custom data
// lives on the heap, held by the value (and shared, see CustomDataType).
// Overwriting a value with one of the same small kind, or a matrix with a matrix, never
// allocates.
class alignas(32) GeData {
 public:
  GeData() = default;
  GeData(Int32 v) : type_(DA_LONG) { u_.i = v; }
  GeData(Float v) : type_(DA_REAL) { u_.d[0] = v; }
  GeData(Bool v) : type_(DA_BOOL) { u_.i = v ? 1 : 0; }
  GeData(const Vector& v) : type_(DA_VECTOR) { SetVectorValue(v); }
  GeData(const Matrix& m);
  GeData(const String& s);
  GeData(const char* s);
  GeData(const BaseTime& t);
  // Fresh custom data of a registered type (empty when the host cannot create it).
  GeData(Int32 customType, DEFAULTVALUETYPE);
  GeData(Int32 customType, const CustomDataType& data);

  // Copies deep-copy a matrix or a text, and share custom data (see CustomDataType); a copy
  // onto a matrix (or a text) reuses its storage.
  GeData(const GeData& b);
  GeData& operator=(const GeData& b);
  GeData(GeData&& b) noexcept : type_(b.type_), customType_(b.customType_), u_(b.u_) { b.type_ = DA_NIL; }
  GeData& operator=(GeData&& b) noexcept {
    if (this != &b) {
      Clear();
      type_ = b.type_;
      customType_ = b.customType_;
      u_ = b.u_;
      b.type_ = DA_NIL;
    }
    return *this;
  }
  ~GeData() { Clear(); }

  // Link to `node` (a weak reference by node id; null makes an empty link).
  static GeData MakeLink(const BaseList2D* node);

  GeDataType GetType() const { return type_; }
  Int32 GetCustomTypeId() const { return customType_; }
  bool IsNil() const { return type_ == DA_NIL; }

  Int32 GetInt32(Int32 def = 0) const {
    if (type_ == DA_LONG || type_ == DA_BOOL) return static_cast<Int32>(u_.i);
    return type_ == DA_REAL ? FloatToInt32(u_.d[0]) : def;
  }
  Float GetFloat(Float def = 0.0) const {
    if (type_ == DA_REAL) return u_.d[0];
    return (type_ == DA_LONG || type_ == DA_BOOL) ? static_cast<Float>(u_.i) : def;
  }
  Bool GetBool(Bool def = false) const {
    if (type_ == DA_LONG || type_ == DA_BOOL) return u_.i != 0;
    return type_ == DA_REAL ? u_.d[0] != 0.0 : def;
  }
  Vector GetVector(const Vector& def = Vector()) const {
    return type_ == DA_VECTOR ? Vector(u_.d[0], u_.d[1], u_.d[2]) : def;
  }
  Matrix GetMatrix(const Matrix& def = Matrix()) const { return type_ == DA_MATRIX ? *u_.m : def; }
  String GetString(const String& def = String()) const;
  BaseTime GetTime(const BaseTime& def = BaseTime()) const {
    return type_ == DA_TIME ? BaseTime(u_.d[0], u_.d[1]) : def;
  }
  UInt64 GetLinkRef() const { return type_ == DA_ALIASLINK ? static_cast<UInt64>(u_.i) : 0; }
  // Resolves the link in `doc` (see BaseContainer::GetLink).
  BaseList2D* GetLink(const BaseDocument* doc, Int32 instanceOf = 0) const;

  // The custom data when this value holds `customType`, else null. Writable, it is first
  // made this value's own if other values share it (see CustomDataType).
  CustomDataType* GetCustomDataType(Int32 customType);
  const CustomDataType* GetCustomDataType(Int32 customType) const {
    return (type_ == DA_CUSTOMDATATYPE && customType_ == customType) ? u_.custom : nullptr;
  }

  // Setters replace the value whatever kind it held.
  void SetInt32(Int32 v) { Become(DA_LONG); u_.i = v; }
  void SetFloat(Float v) { Become(DA_REAL); u_.d[0] = v; }
  void SetBool(Bool v) { Become(DA_BOOL); u_.i = v ? 1 : 0; }
  void SetVector(const Vector& v) { Become(DA_VECTOR); SetVectorValue(v); }
  // Overwrites a held matrix in place.
  void SetMatrix(const Matrix& m) {
    if (type_ == DA_MATRIX) *u_.m = m;
    else *this = GeData(m);
  }

 private:
  // The kinds whose value lives on the heap.
  bool OutOfLine() const { return type_ == DA_MATRIX || type_ == DA_STRING || type_ == DA_CUSTOMDATATYPE; }
  void Clear() {
    if (OutOfLine()) Release();
  }
  void Release();
  // What a copy of a value holding `data` holds: `data` itself, or its deep copy once handed out.
  static CustomDataType* Share(CustomDataType* data);
  // A value stops holding `data` (may be null); the last holder frees it.
  static void LetGo(CustomDataType* data);
  void Become(GeDataType t) {
    Clear();
    type_ = t;
    customType_ = 0;
  }
  void SetVectorValue(const Vector& v) { u_.d[0] = v.x; u_.d[1] = v.y; u_.d[2] = v.z; }
  // Truncated toward zero; NaN reads as 0 and out-of-range values saturate.
  static Int32 FloatToInt32(Float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<Int32>(v);
  }

  GeDataType type_ = DA_NIL;
  Int32 customType_ = 0;
  union Payload {
    Float d[3];              // Float, Vector, time (numerator, denominator)
    Int64 i;                 // Int32, Bool, link node id
    Matrix* m;
    String* s;
    CustomDataType* custom;  // null when the host refused to create it
  } u_{};
};

// ---------------------------------------------------------------------------------------
// Parameter container: id -> GeData, kept sorted by id. Reads never allocate, nor do
// overwrites of an entry that keep its kind (see GeData).
class BaseContainer {
 public:
  BaseContainer() = default;

  Int32 GetInt32(Int32 id, Int32 def = 0) const {
    const GeData* d = Lookup(id);
    return d ? d->GetInt32(def) : def;
  }
  Float GetFloat(Int32 id, Float def = 0.0) const {
    const GeData* d = Lookup(id);
    return d ? d->GetFloat(def) : def;
  }
  Bool GetBool(Int32 id, Bool def = false) const {
    const GeData* d = Lookup(id);
    return d ? d->GetBool(def) : def;
  }
  Vector GetVector(Int32 id, const Vector& def = Vector()) const {
    const GeData* d = Lookup(id);
    return d ? d->GetVector(def) : def;
  }
  Matrix GetMatrix(Int32 id, const Matrix& def = Matrix()) const {
    const GeData* d = Lookup(id);
    return d ? d->GetMatrix(def) : def;
  }
  String GetString(Int32 id, const String& def = String()) const;
  // The stored value, or a nil value for an absent id.
  const GeData& GetData(Int32 id) const {
    const GeData* d = Lookup(id);
    return d ? *d : NilData();
  }
  const GeData* GetDataPointer(Int32 id) const { return Lookup(id); }
  GeData* GetDataPointer(Int32 id) { return const_cast<GeData*>(Lookup(id)); }
  // The link's node when it is non-empty, alive, inserted in `doc` and an instance of
  // `instanceOf` (0: any node; Obase: any scene object; Tbase: any tag; else exact type).
  BaseList2D* GetLink(Int32 id, const BaseDocument* doc, Int32 instanceOf = 0) const {
    const GeData* d = Lookup(id);
    return d ? d->GetLink(doc, instanceOf) : nullptr;
  }
  BaseObject* GetObjectLink(Int32 id, const BaseDocument* doc) const;
  const CustomDataType* GetCustomDataType(Int32 id, Int32 customType) const {
    const GeData* d = Lookup(id);
    return d ? d->GetCustomDataType(customType) : nullptr;
  }
  CustomDataType* GetCustomDataTypeWritable(Int32 id, Int32 customType) {
    GeData* d = GetDataPointer(id);
    return d ? d->GetCustomDataType(customType) : nullptr;
  }

  // Setters replace the entry whatever kind it held.
  void SetInt32(Int32 id, Int32 v) {
    if (GeData* d = Slot(id)) d->SetInt32(v);
    else Insert(id, GeData(v));
  }
  void SetFloat(Int32 id, Float v) {
    if (GeData* d = Slot(id)) d->SetFloat(v);
    else Insert(id, GeData(v));
  }
  void SetBool(Int32 id, Bool v) {
    if (GeData* d = Slot(id)) d->SetBool(v);
    else Insert(id, GeData(v));
  }
  void SetVector(Int32 id, const Vector& v) {
    if (GeData* d = Slot(id)) d->SetVector(v);
    else Insert(id, GeData(v));
  }
  void SetMatrix(Int32 id, const Matrix& m) {
    if (GeData* d = Slot(id)) d->SetMatrix(m);
    else Insert(id, GeData(m));
  }
  void SetString(Int32 id, const String& s) { SetData(id, GeData(s)); }
  void SetLink(Int32 id, const BaseList2D* node) { SetData(id, GeData::MakeLink(node)); }
  void SetData(Int32 id, const GeData& value) {
    if (GeData* d = Slot(id)) *d = value;
    else Insert(id, GeData(value));
  }
  void SetData(Int32 id, GeData&& value) {
    if (GeData* d = Slot(id)) *d = std::move(value);
    else Insert(id, std::move(value));
  }
  Bool RemoveData(Int32 id);
  void FlushAll() {
    ids_.clear();
    values_.clear();
    indexStale_ = true;
  }

  Int32 GetCount() const { return static_cast<Int32>(ids_.size()); }
  Int32 GetIndexId(Int32 index) const { return ids_[index]; }
  const GeData& GetIndexData(Int32 index) const { return values_[index]; }

 private:
  std::vector<Int32> ids_;      // sorted
  std::vector<GeData> values_;  // values_[i] belongs to ids_[i]

  // The lookup index over the ids' range, 64 ids a block: a bit per present id and the
  // number of entries before the block, so an entry's position is the block's count plus
  // the present ids below it in the block. Rebuilt on the first read after an entry was
  // added outside the range; empty (binary search instead) when the ids span too wide a range.
  struct IndexBlock {
    UInt64 present = 0;
    Int32 before = 0;
  };
  mutable std::vector<IndexBlock> index_;
  mutable Int32 indexBase_ = 0;
  mutable Bool indexStale_ = true;

  static Int32 CountBits(UInt64 x) { return __builtin_popcountll(x); }
  // The entry through a fresh, non-empty index.
  const GeData* IndexLookup(Int32 id) const {
    const UInt64 slot = static_cast<UInt64>(Int64{id} - indexBase_);
    const UInt64 block = slot >> 6;
    if (block >= index_.size()) return nullptr;
    const IndexBlock& b = index_[block];
    const UInt64 bit = UInt64{1} << (slot & 63);
    if (!(b.present & bit)) return nullptr;
    return &values_[static_cast<size_t>(b.before + CountBits(b.present & (bit - 1)))];
  }
  const GeData* Lookup(Int32 id) const {
    return (indexStale_ || index_.empty()) ? LookupSlow(id) : IndexLookup(id);
  }
  // The entry for a write: through the index when it is fresh, else by binary search, so
  // that filling a container does not rebuild the index on every new id.
  GeData* Slot(Int32 id) {
    return const_cast<GeData*>((indexStale_ || index_.empty()) ? Search(id) : IndexLookup(id));
  }
  const GeData* LookupSlow(Int32 id) const;
  const GeData* Search(Int32 id) const;
  void Insert(Int32 id, GeData&& value);
  void RebuildIndex() const;
  IndexBlock* BlockOf(Int32 id, UInt64* bit);
  static const GeData& NilData();
};

#pragma GCC visibility pop
