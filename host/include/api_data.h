// Values and parameter containers: time, description ids, the tagged value GeData,
// custom data types (spline curve, in/exclude list, priority) and BaseContainer.
#pragma once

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
// Custom data: owned by its GeData and deep-copied with it.
class CustomDataType {
 public:
  virtual ~CustomDataType() = default;
  virtual Int32 GetCustomType() const = 0;
  virtual std::unique_ptr<CustomDataType> Clone() const = 0;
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

  // Replaces the curve by `count` knots spread evenly over x 0..1 on y = 0, zero tangents.
  Bool MakeKnots(Int32 count);
  void DeleteAllKnots() { knots_.clear(); }
  Int32 GetKnotCount() const { return static_cast<Int32>(knots_.size()); }
  CustomSplineKnot* GetKnot(Int32 i);
  const CustomSplineKnot* GetKnot(Int32 i) const;
  // Appends a knot (the caller keeps x rising).
  void AddKnot(const CustomSplineKnot& k) { knots_.push_back(k); }

  // The curve's point at x: exactly a knot's position at that knot's x, the end knot's
  // position outside the curve, (x, 0, 0) for a curve without knots. Never allocates.
  Vector GetPoint(Float x) const;

 private:
  std::vector<CustomSplineKnot> knots_;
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
// the reader's default.
class GeData {
 public:
  GeData() = default;
  GeData(Int32 v) : type_(DA_LONG), i_(v) {}
  GeData(Float v) : type_(DA_REAL) { d_[0] = v; }
  GeData(Bool v) : type_(DA_BOOL), i_(v ? 1 : 0) {}
  GeData(const Vector& v);
  GeData(const Matrix& m);
  GeData(const String& s) : type_(DA_STRING), s_(s) {}
  GeData(const char* s) : type_(DA_STRING), s_(s) {}
  GeData(const BaseTime& t);
  // Fresh custom data of a registered type (empty when the host cannot create it).
  GeData(Int32 customType, DEFAULTVALUETYPE);
  GeData(Int32 customType, const CustomDataType& data);

  GeData(const GeData& b);
  GeData& operator=(const GeData& b);
  GeData(GeData&&) noexcept = default;
  GeData& operator=(GeData&&) noexcept = default;

  // Link to `node` (a weak reference by node id; null makes an empty link).
  static GeData MakeLink(const BaseList2D* node);

  GeDataType GetType() const { return type_; }
  Int32 GetCustomTypeId() const { return customType_; }
  bool IsNil() const { return type_ == DA_NIL; }

  Int32 GetInt32(Int32 def = 0) const;
  Float GetFloat(Float def = 0.0) const;
  Bool GetBool(Bool def = false) const;
  Vector GetVector(const Vector& def = Vector()) const;
  Matrix GetMatrix(const Matrix& def = Matrix()) const;
  String GetString(const String& def = String()) const;
  BaseTime GetTime(const BaseTime& def = BaseTime()) const;
  UInt64 GetLinkRef() const { return type_ == DA_ALIASLINK ? static_cast<UInt64>(i_) : 0; }
  // Resolves the link in `doc` (see BaseContainer::GetLink).
  BaseList2D* GetLink(const BaseDocument* doc, Int32 instanceOf = 0) const;

  // The custom data when this value holds `customType`, else null.
  CustomDataType* GetCustomDataType(Int32 customType);
  const CustomDataType* GetCustomDataType(Int32 customType) const;

  void SetInt32(Int32 v) { *this = GeData(v); }
  void SetFloat(Float v) { *this = GeData(v); }
  void SetVector(const Vector& v) { *this = GeData(v); }

 private:
  GeDataType type_ = DA_NIL;
  Int32 customType_ = 0;
  Int64 i_ = 0;        // Int32, Bool, link node id
  Float d_[12] = {};   // Float, Vector, Matrix (offset, v1, v2, v3), time (num, den)
  String s_;
  std::unique_ptr<CustomDataType> custom_;
};

// ---------------------------------------------------------------------------------------
// Parameter container: id -> GeData, kept sorted by id. Reads never allocate.
class BaseContainer {
 public:
  BaseContainer() = default;

  Int32 GetInt32(Int32 id, Int32 def = 0) const;
  Float GetFloat(Int32 id, Float def = 0.0) const;
  Bool GetBool(Int32 id, Bool def = false) const;
  Vector GetVector(Int32 id, const Vector& def = Vector()) const;
  Matrix GetMatrix(Int32 id, const Matrix& def = Matrix()) const;
  String GetString(Int32 id, const String& def = String()) const;
  // The stored value, or a nil value for an absent id.
  const GeData& GetData(Int32 id) const;
  const GeData* GetDataPointer(Int32 id) const;
  GeData* GetDataPointer(Int32 id);
  // The link's node when it is non-empty, alive, inserted in `doc` and an instance of
  // `instanceOf` (0: any node; Obase: any scene object; Tbase: any tag; else exact type).
  BaseList2D* GetLink(Int32 id, const BaseDocument* doc, Int32 instanceOf = 0) const;
  BaseObject* GetObjectLink(Int32 id, const BaseDocument* doc) const;
  const CustomDataType* GetCustomDataType(Int32 id, Int32 customType) const;
  CustomDataType* GetCustomDataTypeWritable(Int32 id, Int32 customType);

  // Setters replace the entry whatever type it held.
  void SetInt32(Int32 id, Int32 v) { SetData(id, GeData(v)); }
  void SetFloat(Int32 id, Float v) { SetData(id, GeData(v)); }
  void SetBool(Int32 id, Bool v) { SetData(id, GeData(v)); }
  void SetVector(Int32 id, const Vector& v) { SetData(id, GeData(v)); }
  void SetMatrix(Int32 id, const Matrix& m) { SetData(id, GeData(m)); }
  void SetString(Int32 id, const String& s) { SetData(id, GeData(s)); }
  void SetLink(Int32 id, const BaseList2D* node) { SetData(id, GeData::MakeLink(node)); }
  void SetData(Int32 id, const GeData& value);
  void SetData(Int32 id, GeData&& value);
  Bool RemoveData(Int32 id);
  void FlushAll() { entries_.clear(); indexStale_ = true; }

  Int32 GetCount() const { return static_cast<Int32>(entries_.size()); }
  Int32 GetIndexId(Int32 index) const { return entries_[index].id; }
  const GeData& GetIndexData(Int32 index) const { return entries_[index].value; }

 private:
  struct Entry {
    Int32 id;
    GeData value;
  };
  std::vector<Entry> entries_;  // sorted by id
  // A direct index over the ids' range for reads: position + 1 of each id's entry, 0 where
  // the id is absent. Rebuilt on the first read after an entry was added or removed; empty
  // (binary search instead) when the ids span too wide a range.
  mutable std::vector<Int32> index_;
  mutable Int32 indexBase_ = 0;
  mutable Bool indexStale_ = true;
  const Entry* Find(Int32 id) const;
  void RebuildIndex() const;
  void Reindex(size_t from, Int32 id);
};

#pragma GCC visibility pop
