// Plug-in libraries and the registry: loading through c4d_main, registrations with their
// descriptions, the base classes' defaults, allocation hooks, bitmaps, shutdown.
#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "internal.h"

using namespace hostlayer;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Base classes: the framework's defaults.
Bool NodeData::Init(GeListNode*) { return true; }
// Unhandled messages count as handled, so DeliverMessage and C4DAtom::Message report true for
// plug-ins that do not override this.
Bool NodeData::Message(GeListNode*, Int32, void*) { return true; }
Bool NodeData::GetDEnabling(GeListNode*, const DescID&, const GeData&, DESCFLAGS_ENABLE, const BaseContainer*) {
  return true;
}
Bool NodeData::SetDParameter(GeListNode*, const DescID&, const GeData&, DESCFLAGS_SET&) { return true; }
Bool NodeData::GetDDescription(GeListNode*, Description*, DESCFLAGS_DESC&) { return true; }
// Objects draw nothing and are not put into the execution list unless the plug-in overrides these.
DRAWRESULT ObjectData::Draw(BaseObject*, DRAWPASS, BaseDraw*, BaseDrawHelp*) { return DRAWRESULT_SKIP; }
Bool ObjectData::AddToExecution(BaseObject*, PriorityList*) { return false; }
EXECUTIONRESULT ObjectData::Execute(BaseObject*, BaseDocument*, BaseThread*, Int32, EXECUTIONFLAGS) {
  return EXECUTIONRESULT_OK;
}
Int32 ObjectData::GetHandleCount(BaseObject*) { return 0; }
void ObjectData::GetHandle(BaseObject*, Int32, HandleInfo&) {}
void ObjectData::SetHandle(BaseObject*, Int32, Vector, const HandleInfo&) {}
EXECUTIONRESULT TagData::Execute(BaseTag*, BaseDocument*, BaseObject*, BaseThread*, Int32, EXECUTIONFLAGS) {
  return EXECUTIONRESULT_OK;
}

// ---------------------------------------------------------------------------------------
// Hooks.
namespace {
// Test-hook counters, each consumed one per query. refuseNext counts refusals still due.
// allowBeforeRefusal counts the allocations that pass before those refusals begin. containerless
// and failCustom count the next nodes built without a container and the next custom-data creations
// that fail. apiVersion is what libraries are told at startup. Reset restores the initial values
// shown.
struct HookState {
  std::vector<Int32> refusedTypes;
  Int32 refuseNext = 0;
  Int32 allowBeforeRefusal = 0;
  Int32 containerless = 0;
  Int32 failCustom = 0;
  Int32 apiVersion = 17030;
};
HookState g_hooks;

// Only consumes anything while refusals are pending. For example, RefuseNextAllocations(2, 1) lets
// the first call pass and drops the allowance to 0. The next two calls are refused, taking the
// count to 0, and every call after that is allowed.
bool TakeRefusal() {
  if (g_hooks.refuseNext <= 0) return false;
  if (g_hooks.allowBeforeRefusal > 0) {
    --g_hooks.allowBeforeRefusal;
    return false;
  }
  --g_hooks.refuseNext;
  return true;
}
}  // namespace

// Uses the same refusal counter as node allocations but ignores the refused-type list.
Bool HostAllocationAllowed() { return !TakeRefusal(); }

// The type list is checked first, so an allocation refused for its type does not use up a pending
// refusal.
bool hostlayer::NodeAllocationAllowed(Int32 type) {
  const auto& t = g_hooks.refusedTypes;
  if (std::find(t.begin(), t.end(), type) != t.end()) return false;
  return !TakeRefusal();
}

bool hostlayer::TakeContainerlessNode() {
  if (g_hooks.containerless <= 0) return false;
  --g_hooks.containerless;
  return true;
}

bool hostlayer::CustomDataCreationAllowed() {
  if (g_hooks.failCustom <= 0) return true;
  --g_hooks.failCustom;
  return false;
}

// Clears every counter and the refused-type list, then the file, noise and console hooks.
void hooks::Reset() {
  g_hooks = HookState();
  ResetFileHooks();
  ResetNoiseHook();
  ResetConsoleLines();
}
void hooks::RefuseAllocationsOfType(Int32 type) { g_hooks.refusedTypes.push_back(type); }
// Replaces any pending refusal schedule rather than adding to it.
void hooks::RefuseNextAllocations(Int32 count, Int32 after) {
  g_hooks.refuseNext = count;
  g_hooks.allowBeforeRefusal = after;
}
void hooks::NextNodesWithoutContainer(Int32 count) { g_hooks.containerless = count; }
// Acts on an existing node, unlike NextNodesWithoutContainer, which affects nodes yet to be
// constructed.
void hooks::SetContainerMissing(BaseList2D* node, bool missing) { NodeAccess::SetHasContainer(node, !missing); }
void hooks::FailNextCustomData(Int32 count) { g_hooks.failCustom = count; }
void hooks::SetApiVersion(Int32 version) { g_hooks.apiVersion = version; }
Int32 hooks::ApiVersion() { return g_hooks.apiVersion; }

// ---------------------------------------------------------------------------------------
// Descriptions.
namespace {
struct DtypeWordEntry {
  const char* word;
  Int32 dtype;
};
// Words match case-sensitively. Each dtype has one word, so DtypeWord and DtypeFromWord invert
// each other for every listed type.
constexpr DtypeWordEntry kDtypeWords[] = {
    {"LONG", DTYPE_LONG},         {"REAL", DTYPE_REAL},
    {"BOOL", DTYPE_BOOL},         {"VECTOR", DTYPE_VECTOR},
    {"MATRIX", DTYPE_MATRIX},     {"STRING", DTYPE_STRING},
    {"LINK", DTYPE_BASELISTLINK}, {"BUTTON", DTYPE_BUTTON},
    {"SPLINE", CUSTOMDATATYPE_SPLINE}, {"INEXCLUDE", CUSTOMDATATYPE_INEXCLUDE_LIST},
    {"PRIORITY", CUSTOMDATATYPE_PRIORITY}, {"TIME", DTYPE_TIME},
};
}  // namespace

bool hostlayer::DtypeFromWord(const std::string& word, Int32* dtype) {
  for (const auto& e : kDtypeWords) {
    if (word == e.word) {
      *dtype = e.dtype;
      return true;
    }
  }
  return false;
}

// A dtype absent from the table is named "NONE".
const char* hostlayer::DtypeWord(Int32 dtype) {
  for (const auto& e : kDtypeWords)
    if (e.dtype == dtype) return e.word;
  return "NONE";
}

// The whole file is read and handed to Parse, with the path used as the source in error messages.
bool DescriptionTable::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), path, error);
}

// Each line holds either "include NAME" or "ID NAME TYPE", and '#' starts a comment. An error
// stops parsing at once, and the message reads "source:line: what".
bool DescriptionTable::Parse(const std::string& text, const std::string& source, std::string* error) {
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = source + ":" + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string first, second, third, extra;
    if (!(words >> first)) continue;
    if (first == "include") {
      // A successful read into extra means there was a trailing word.
      if (!(words >> second) || (words >> extra)) return fail("include needs one description name");
      DescriptionTable other;
      // The included file is looked up beside the including one. Its own errors, reported against
      // its path, pass through unchanged. Its parameters are appended, so they join this file's
      // duplicate check.
      fs::path included = fs::path(source).parent_path() / (second + ".res");
      if (!other.Load(included.string(), error)) return false;
      for (const auto& p : other.params_) params_.push_back(p);
      continue;
    }
    if (!(words >> second >> third) || (words >> extra)) return fail("expected \"ID NAME TYPE\"");
    ParamDecl decl;
    decl.name = second;
    try {
      size_t used = 0;
      // Requiring the whole word to be consumed rejects ids like "12a". Non-numeric or
      // out-of-range words throw and are caught below.
      decl.id = std::stoi(first, &used);
      if (used != first.size()) return fail("bad id \"" + first + "\"");
    } catch (...) {
      return fail("bad id \"" + first + "\"");
    }
    if (!DtypeFromWord(third, &decl.dtype)) return fail("unknown type \"" + third + "\"");
    params_.push_back(decl);
  }
  std::stable_sort(params_.begin(), params_.end(), [](const ParamDecl& a, const ParamDecl& b) { return a.id < b.id; });
  for (size_t i = 1; i < params_.size(); ++i) {
    if (params_[i].id == params_[i - 1].id) {
      number = 0;
      return fail("id " + std::to_string(params_[i].id) + " declared twice");
    }
  }
  return true;
}

const ParamDecl* DescriptionTable::Find(Int32 id) const {
  auto it = std::lower_bound(params_.begin(), params_.end(), id, [](const ParamDecl& p, Int32 key) { return p.id < key; });
  return (it != params_.end() && it->id == id) ? &*it : nullptr;
}

// Linear search that returns the first match in id order when names repeat.
const ParamDecl* DescriptionTable::Find(const std::string& name) const {
  for (const auto& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Registry.
namespace {
// g_registrationIndex maps an id to its position in g_registrations. It must be rebuilt whenever
// registrations are removed.
std::vector<Registration> g_registrations;
std::unordered_map<Int32, size_t> g_registrationIndex;
std::string g_loadingLibrary;

void RebuildIndex() {
  g_registrationIndex.clear();
  for (size_t i = 0; i < g_registrations.size(); ++i) g_registrationIndex[g_registrations[i].id] = i;
}

// Rejects a repeated id or a missing allocator. A description file is looked for only while a
// library is loading, under "<library dir>/res/description/<description>.res". If it fails to
// load, the registration stays valid but has no parameter table.
Bool Register(Int32 id, bool isTag, const String& name, Int32 info, DataAllocator* alloc,
              const String& description, BaseBitmap* icon) {
  if (g_registrationIndex.count(id) || !alloc) return false;
  Registration reg;
  reg.id = id;
  reg.isTag = isTag;
  reg.name = name.GetStd();
  reg.info = info;
  reg.description = description.GetStd();
  reg.iconFound = icon != nullptr;
  reg.alloc = alloc;
  reg.library = g_loadingLibrary;
  if (!g_loadingLibrary.empty() && !reg.description.empty()) {
    fs::path file = fs::path(g_loadingLibrary).parent_path() / "res" / "description" / (reg.description + ".res");
    auto table = std::make_shared<DescriptionTable>();
    std::string error;
    if (table->Load(file.string(), &error)) reg.params = table;
  }
  g_registrations.push_back(reg);
  g_registrationIndex[id] = g_registrations.size() - 1;
  return true;
}
}  // namespace

// The trailing Int32 argument is ignored.
Bool RegisterObjectPlugin(Int32 id, const String& name, Int32 info, DataAllocator* alloc,
                          const String& description, BaseBitmap* icon, Int32) {
  return Register(id, false, name, info, alloc, description, icon);
}

Bool RegisterTagPlugin(Int32 id, const String& name, Int32 info, DataAllocator* alloc,
                       const String& description, BaseBitmap* icon, Int32) {
  return Register(id, true, name, info, alloc, description, icon);
}

const std::vector<Registration>& hostlayer::Registrations() { return g_registrations; }

const Registration* hostlayer::FindRegistration(Int32 id) {
  auto it = g_registrationIndex.find(id);
  return it == g_registrationIndex.end() ? nullptr : &g_registrations[it->second];
}

const Registration* hostlayer::FindRegistrationByName(const std::string& name) {
  for (const auto& r : g_registrations)
    if (r.name == name) return &r;
  return nullptr;
}

// Nodes without attached plug-in data give null even when their type is registered. GetParameter
// therefore finds no declared defaults for bare nodes.
const Registration* hostlayer::RegistrationOf(const C4DAtom* node) {
  auto* n = static_cast<const GeListNode*>(node);
  if (!n->GetNodeData()) return nullptr;  // bare or built-in node
  return FindRegistration(node->GetType());
}

const DescriptionTable* hostlayer::DescriptionOf(const C4DAtom* node) {
  const Registration* reg = RegistrationOf(node);
  return reg ? reg->params.get() : nullptr;
}

void hostlayer::SetLoadingLibrary(const std::string& path) { g_loadingLibrary = path; }

// ---------------------------------------------------------------------------------------
// Libraries.
namespace {
using MainFn = Int32 (*)(Int32, void*, void*, void*);
struct Library {
  std::string path;
  void* handle;
  MainFn main;
};
// g_libraries holds started libraries in load order. g_documents holds every allocated document
// that has not yet been freed.
std::vector<Library> g_libraries;
std::vector<BaseDocument*> g_documents;

// Forgets the registrations made after the first `keep` ones (a library that failed to start).
void DropRegistrationsFrom(size_t keep) {
  g_registrations.resize(std::min(keep, g_registrations.size()));
  RebuildIndex();
}
}  // namespace

void hostlayer::TrackDocument(BaseDocument* doc, bool alive) {
  if (alive) {
    g_documents.push_back(doc);
  } else {
    g_documents.erase(std::remove(g_documents.begin(), g_documents.end(), doc), g_documents.end());
  }
}

// BaseDocument::Free untracks the document, which shrinks the vector until the loop ends. The
// newest document is freed first.
void hostlayer::FreeAllDocuments() {
  while (!g_documents.empty()) {
    BaseDocument* doc = g_documents.back();
    BaseDocument::Free(doc);
  }
}

// RTLD_NOW makes unresolved symbols fail here instead of at first use. The sequence is INIT_SYS
// with the hooked API version, then the resource message, then INIT, all while the library path is
// set so that Register tags registrations and finds descriptions. A refused INIT removes exactly
// the registrations added during these calls.
LibraryStatus hostlayer::LoadPluginLibrary(const std::string& path) {
  LibraryStatus status;
  status.path = path;
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    status.error = std::string("cannot load: ") + (why ? why : "unknown error");
    return status;
  }
  auto main = reinterpret_cast<MainFn>(dlsym(handle, "c4d_main"));
  if (!main) {
    status.error = "no c4d_main entry";
    dlclose(handle);
    return status;
  }
  HostInfo info;
  info.apiVersion = hooks::ApiVersion();
  if (!main(PLUGINCALL_INIT_SYS, &info, nullptr, nullptr)) {
    status.error = "declined to start: host API version " + std::to_string(info.apiVersion) + " is below " +
                   std::to_string(HOST_API_VERSION_MIN);
    dlclose(handle);
    return status;
  }
  size_t registered = g_registrations.size();
  SetLoadingLibrary(path);
  // The message id travels as a pointer-sized integer in the first data argument.
  main(PLUGINCALL_MESSAGE, reinterpret_cast<void*>(static_cast<intptr_t>(HOSTMSG_INIT_RESOURCES)), nullptr, nullptr);
  Int32 started = main(PLUGINCALL_INIT, nullptr, nullptr, nullptr);
  SetLoadingLibrary("");
  if (!started) {
    status.error = "PluginStart failed";
    DropRegistrationsFrom(registered);
    dlclose(handle);
    return status;
  }
  g_libraries.push_back({path, handle, main});
  status.started = true;
  return status;
}

// Finds regular ".so" files recursively and loads them in sorted path order. An iteration error
// ends the scan, but the files already found are still loaded. The folder error is reported only
// when nothing was found.
std::vector<LibraryStatus> hostlayer::LoadPluginDirectory(const std::string& dir) {
  std::vector<std::string> paths;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".so") paths.push_back(it->path().string());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<LibraryStatus> result;
  if (ec && paths.empty()) {
    LibraryStatus s;
    s.path = dir;
    s.error = "cannot read plug-in folder: " + ec.message();
    result.push_back(s);
  }
  for (const auto& p : paths) result.push_back(LoadPluginLibrary(p));
  return result;
}

// Documents are freed first, while plug-in code is still loaded for their nodes. END runs in
// reverse load order. Registrations are dropped before dlclose so that no allocator pointers into
// unloaded code remain.
void hostlayer::ShutdownPlugins() {
  FreeAllDocuments();
  for (auto it = g_libraries.rbegin(); it != g_libraries.rend(); ++it) it->main(PLUGINCALL_END, nullptr, nullptr, nullptr);
  g_registrations.clear();
  g_registrationIndex.clear();
  for (auto it = g_libraries.rbegin(); it != g_libraries.rend(); ++it) dlclose(it->handle);
  g_libraries.clear();
}

// ---------------------------------------------------------------------------------------
// Bitmaps: a file that exists and starts like a TIFF picture.
class BaseBitmap {
 public:
  std::string path;
};

// Accepts the two TIFF byte-order headers, "II" little-endian and "MM" big-endian. A missing or
// shorter file gives null. Only the path is kept, and the Float argument is ignored.
BaseBitmap* HostLoadBitmap(const char* path, Float) {
  std::ifstream in(path, std::ios::binary);
  char magic[4] = {};
  if (!in.read(magic, 4)) return nullptr;
  bool tiff = (magic[0] == 'I' && magic[1] == 'I' && magic[2] == 42 && magic[3] == 0) ||
              (magic[0] == 'M' && magic[1] == 'M' && magic[2] == 0 && magic[3] == 42);
  if (!tiff) return nullptr;
  auto* bmp = new BaseBitmap;
  bmp->path = path;
  return bmp;
}

// Deleting null is a no-op.
void HostFreeBitmap(BaseBitmap* bitmap) { delete bitmap; }
