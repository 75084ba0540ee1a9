// JSON dump of a document.
#include "dump.h"

#include <charconv>
#include <cmath>

#include "hostlayer/host.h"

namespace qivhost {

namespace {
// Node ids are written as bare decimal numbers, and a missing node as the JSON literal null, so
// links, parents and undo entries all point at the "id" field of the object they name.
std::string Id(UInt64 id) { return std::to_string(id); }
std::string NodeRef(const BaseList2D* node) { return node ? Id(node->GetNodeId()) : "null"; }

// Items joined by ", " inside the brackets.
class List {
 public:
  // `brackets` must hold at least two characters: the first opens the list and the second closes
  // it. List("{}") with Add("a", "1") gives {"a": 1}. Items are pasted in as they are, so each one
  // must already be valid JSON text.
  explicit List(const char* brackets) : open_(brackets[0]), close_(brackets[1]) {}
  // A separator goes only between items, so a list with nothing added prints as just its two
  // brackets, such as "[]".
  void Add(const std::string& item) { text_ += (text_.empty() ? "" : ", ") + item; }
  void Add(const std::string& key, const std::string& value) { Add(JsonString(key) + ": " + value); }
  std::string Text() const { return open_ + text_ + close_; }

 private:
  char open_, close_;
  std::string text_;
};

// "[a, b]". Built as a list: a literal plus a temporary string, inlined, sets off a false
// -Wrestrict warning in GCC 12.
std::string Pair(const std::string& a, const std::string& b) {
  List pair("[]");
  pair.Add(a);
  pair.Add(b);
  return pair.Text();
}

// All vectors go into one flat array of three numbers each, so the four vectors of a matrix give
// 12 numbers rather than nested arrays.
std::string Numbers(std::initializer_list<Vector> vectors) {
  List list("[]");
  for (const Vector& v : vectors) {
    list.Add(JsonNumber(v.x));
    list.Add(JsonNumber(v.y));
    list.Add(JsonNumber(v.z));
  }
  return list.Text();
}

// The order is off, v1, v2, v3, which is the same order the matrix is given to Numbers.
std::string MatrixJson(const Matrix& m) { return Numbers({m.off, m.v1, m.v2, m.v3}); }

std::string SplineJson(const SplineData& spline) {
  List knots("[]");
  for (Int32 i = 0; i < spline.GetKnotCount(); ++i) {
    const CustomSplineKnot* k = spline.GetKnot(i);
    // Each knot is one flat array of nine numbers: position, then left tangent, then right
    // tangent.
    knots.Add(Numbers({k->pos, k->leftTangent, k->rightTangent}));
  }
  return knots.Text();
}

std::string InExcludeJson(const InExcludeData& list, const BaseDocument* doc) {
  List ids("[]");
  // An entry that resolves to no node in `doc` is written as null, so the array keeps one slot per
  // entry of the list.
  for (Int32 i = 0; i < list.GetObjectCount(); ++i) ids.Add(NodeRef(list.ObjectFromIndex(doc, i)));
  return ids.Text();
}

std::string PriorityJson(const PriorityData& prio) {
  List values("{}");
  // Mode and offset are written under the keys "1" and "2".
  values.Add("1", std::to_string(prio.GetMode()));
  values.Add("2", std::to_string(prio.GetOffset()));
  return values.Text();
}

// {"type": ..., "value": ...} of one container entry.
std::string ValueJson(const GeData& d, const BaseDocument* doc) {
  std::string type, value;
  switch (d.GetType()) {
    case DA_LONG: type = "int"; value = std::to_string(d.GetInt32()); break;
    case DA_REAL: type = "float"; value = JsonNumber(d.GetFloat()); break;
    case DA_BOOL: type = "bool"; value = d.GetBool() ? "true" : "false"; break;
    case DA_VECTOR: type = "vector"; value = Numbers({d.GetVector()}); break;
    case DA_MATRIX: type = "matrix"; value = MatrixJson(d.GetMatrix()); break;
    case DA_STRING: type = "string"; value = JsonString(d.GetString().GetStd()); break;
    case DA_TIME: type = "time"; value = JsonNumber(d.GetTime().Get()); break;
    case DA_ALIASLINK: type = "link"; value = NodeRef(d.GetLink(doc)); break;
    case DA_CUSTOMDATATYPE: {
      // The value stays null when none of the three lookups returns data. The type name below
      // still comes from the custom type id alone, so a spline the host failed to create reads as
      // "spline" with value null.
      value = "null";  // custom data the host could not create
      if (const auto* s = static_cast<const SplineData*>(d.GetCustomDataType(CUSTOMDATATYPE_SPLINE))) {
        value = SplineJson(*s);
      } else if (const auto* l = static_cast<const InExcludeData*>(d.GetCustomDataType(CUSTOMDATATYPE_INEXCLUDE_LIST))) {
        value = InExcludeJson(*l, doc);
      } else if (const auto* p = static_cast<const PriorityData*>(d.GetCustomDataType(CUSTOMDATATYPE_PRIORITY))) {
        value = PriorityJson(*p);
      }
      // An id outside the three known ones gives "custom " plus the id, for example "custom 1234".
      switch (d.GetCustomTypeId()) {
        case CUSTOMDATATYPE_SPLINE: type = "spline"; break;
        case CUSTOMDATATYPE_INEXCLUDE_LIST: type = "inexclude"; break;
        case CUSTOMDATATYPE_PRIORITY: type = "priority"; break;
        default: type = "custom " + std::to_string(d.GetCustomTypeId()); break;
      }
      break;
    }
    case DA_NIL: type = "nil"; value = "null"; break;
  }
  List entry("{}");
  entry.Add("type", JsonString(type));
  entry.Add("value", value);
  return entry.Text();
}

std::string ParamsJson(const BaseList2D* node, const BaseDocument* doc) {
  const BaseContainer* bc = node->GetDataInstance();
  // A node without a data container gives null, not an empty object, so the two cases can be told
  // apart.
  if (!bc) return "null";
  List params("{}");
  // Keys are the container ids as text, written in the container's index order.
  for (Int32 i = 0; i < bc->GetCount(); ++i) params.Add(std::to_string(bc->GetIndexId(i)), ValueJson(bc->GetIndexData(i), doc));
  return params.Text();
}

std::string TracksJson(const BaseList2D* node) {
  List tracks("[]");
  for (Int32 t = 0; t < node->GetTrackCount(); ++t) {
    CTrack* track = node->GetTrack(t);
    List param("[]");
    const DescID& id = track->GetDescriptionID();
    // `param` holds the ids of every level of the track's DescID, from the first level down.
    for (Int32 level = 0; level < id.GetDepth(); ++level) param.Add(std::to_string(id[level].id));
    List keys("[]");
    // A track without a curve still appears, with an empty key list.
    if (const CCurve* curve = track->GetCurve(CCURVE_CURVE, false)) {
      for (Int32 k = 0; k < curve->GetKeyCount(); ++k) {
        const CKey* key = curve->GetKey(k);
        // Each key is written as a pair [time in seconds, value].
        keys.Add(Pair(JsonNumber(key->GetTime().Get()), JsonNumber(key->GetValue())));
      }
    }
    List entry("{}");
    entry.Add("param", param.Text());
    entry.Add("keys", keys.Text());
    tracks.Add(entry.Text());
  }
  return tracks.Text();
}

// id, name and type of any node.
void NodeFields(const BaseList2D* node, List* fields) {
  fields->Add("id", Id(node->GetNodeId()));
  fields->Add("name", JsonString(node->GetName().GetStd()));
  fields->Add("type", std::to_string(node->GetType()));
}

std::string TagJson(const BaseTag* tag, const BaseDocument* doc) {
  List fields("{}");
  NodeFields(tag, &fields);
  fields.Add("params", ParamsJson(tag, doc));
  fields.Add("tracks", TracksJson(tag));
  return fields.Text();
}

std::string ObjectJson(const BaseObject* op, const BaseDocument* doc) {
  List fields("{}");
  NodeFields(op, &fields);
  // Top-level objects get "parent": null.
  fields.Add("parent", NodeRef(op->GetUp()));
  fields.Add("mg", MatrixJson(op->GetMg()));
  fields.Add("ml", MatrixJson(op->GetMl()));
  fields.Add("params", ParamsJson(op, doc));
  List tags("[]");
  // Tags are nested inside their object, in tag-list order.
  for (const BaseTag* tag = op->GetFirstTag(); tag; tag = tag->GetNext()) tags.Add(TagJson(tag, doc));
  fields.Add("tags", tags.Text());
  fields.Add("tracks", TracksJson(op));
  return fields.Text();
}

std::string FileRequestJson(const hostlayer::FileRequest& r) {
  List fields("{}");
  fields.Add("mode", JsonString(r.mode == FILESELECT_SAVE ? "save" : "load"));
  fields.Add("title", JsonString(r.title));
  fields.Add("suffix", JsonString(r.suffix));
  // A cancelled request has the answer null; only an accepted one carries the chosen path.
  fields.Add("answer", r.cancelled ? "null" : JsonString(r.answer));
  return fields.Text();
}

// One item per line inside the brackets.
std::string Lines(const std::vector<std::string>& items) {
  // Each item goes on its own line, indented four spaces, and the closing bracket is indented two,
  // which matches the layout DumpDocument builds.
  if (items.empty()) return "[]";
  std::string text = "[\n";
  for (size_t i = 0; i < items.size(); ++i) text += "    " + items[i] + (i + 1 < items.size() ? ",\n" : "\n");
  return text + "  ]";
}
}  // namespace

std::string JsonNumber(Float v) {
  // NaN and infinity are not valid JSON numbers, so they are written as the quoted strings "nan",
  // "inf" and "-inf".
  if (std::isnan(v)) return "\"nan\"";
  if (std::isinf(v)) return v < 0 ? "\"-inf\"" : "\"inf\"";
  char buf[64];
  // to_chars without a format gives the shortest text that reads back to exactly `v`, and 64 bytes
  // hold any double written this way.
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string JsonString(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7e) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// Objects are written in pre-order, each with its tags and tracks. Undo entries are written as
// [kind, node] and messages as [node, type]. "files" lists the host's file-selector log, which is
// global and not kept per document.
std::string DumpDocument(BaseDocument* doc) {
  std::vector<std::string> objects;
  hostlayer::ForEachObject(doc, [&](BaseObject* op) { objects.push_back(ObjectJson(op, doc)); });
  List undo("[]");
  for (const UndoRecord& u : doc->GetUndoLog()) undo.Add(Pair(std::to_string(u.kind), Id(u.node)));
  List messages("[]");
  for (const MessageRecord& m : doc->GetMessageLog()) messages.Add(Pair(Id(m.node), std::to_string(m.type)));
  std::vector<std::string> files;
  for (const auto& r : hostlayer::FileRequests()) files.push_back(FileRequestJson(r));

  // The document dump is a single JSON object with fixed keys, each on its own line with a
  // two-space indent.
  std::string text = "{\n";
  text += "  \"fps\": " + std::to_string(doc->GetFps()) + ",\n";
  text += "  \"time\": " + JsonNumber(doc->GetTime().Get()) + ",\n";
  text += "  \"objects\": " + Lines(objects) + ",\n";
  text += "  \"undo\": " + undo.Text() + ",\n";
  text += "  \"events\": " + std::to_string(doc->GetEventCount()) + ",\n";
  text += "  \"messages\": " + messages.Text() + ",\n";
  text += "  \"files\": " + Lines(files) + "\n";
  return text + "}\n";
}

}  // namespace qivhost
