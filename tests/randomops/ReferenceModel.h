#pragma once
// The plain model the random-operation test holds beside the library: every
// object's values per deviant, kept the way the state table keeps them (a
// deviant shares the root's state of an object until its first write to it),
// with transactions, rollback, undo and redo over those states. A deviant
// whose undo information is switched off saves nothing inside a transaction
// (what it saved before stays for rollback and the root's hand-over) and
// keeps no history.
#include <algorithm>
#include <cassert>
#include <map>
#include <string>
#include <vector>

namespace randomops {

enum class Cls {
  Model,
  GraphElement,
  GraphNode,
  Diagram,
  TerminalNode,
  GraphEdge,
  ElementTag,
  Bridge,
  CoreBridge,
  Stub
};

inline const char* clsName(Cls c) {
  switch (c) {
    case Cls::Model:
      return "Model";
    case Cls::GraphElement:
      return "GraphElement";
    case Cls::GraphNode:
      return "GraphNode";
    case Cls::Diagram:
      return "Diagram";
    case Cls::TerminalNode:
      return "TerminalNode";
    case Cls::GraphEdge:
      return "GraphEdge";
    case Cls::ElementTag:
      return "ElementTag";
    case Cls::Bridge:
      return "SemanticModelBridge";
    case Cls::CoreBridge:
      return "CoreSemanticModelBridge";
    case Cls::Stub:
      return "TestStubModel";
  }
  return "?";
}
inline bool isGraphElement(Cls c) {
  return c == Cls::GraphElement || c == Cls::GraphNode || c == Cls::Diagram || c == Cls::TerminalNode ||
         c == Cls::GraphEdge;
}
inline bool isBridge(Cls c) { return c == Cls::Bridge || c == Cls::CoreBridge; }

struct Pt {
  double x = 0, y = 0;
};
// Points compare as the setters compare them: exactly, under IEEE rules.
inline bool samePoint(const Pt& a, const Pt& b) { return a.x == b.x && a.y == b.y; }
inline bool samePath(const std::vector<Pt>& a, const std::vector<Pt>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!samePoint(a[i], b[i])) return false;
  return true;
}

typedef std::vector<int> Ids;  // object ids in list order; 0 is no object

inline bool listed(const Ids& l, int id) { return std::find(l.begin(), l.end(), id) != l.end(); }
// The stored lists are unique by object: adding a listed object changes nothing.
inline void addUnique(Ids& l, int id) {
  if (!listed(l, id)) l.push_back(id);
}
inline void removeId(Ids& l, int id) { l.erase(std::remove(l.begin(), l.end(), id), l.end()); }

// One object's values in one deviant (a state record). Fields a class does
// not have stay at their initial values.
struct Rec {
  Cls cls = Cls::Stub;
  bool visible = false;
  Pt position, size;
  bool locked = false;
  std::u16string text;  // a tag's name, a bridge's presentation
  std::vector<Pt> path;
  int container = 0;  // the object's NIMBA container
  Ids contained, edges, tags, elements, ownedTags;
  int src = 0, dst = 0;
  int semanticModel = 0;               // a Diagram's owner
  Ids objects;                         // the model's object list (Cls::Model only)
  std::vector<std::string> toolInfos;  // "tool=value", in list order, unique
};

// The state of one object in one deviant. Shared: the deviant has nothing of
// its own and reads the root (for the root deviant: no state at all).
struct Slot {
  enum Kind { Shared, Absent, Own } kind = Shared;
  Rec rec;
};
typedef std::map<int, Slot> Slots;

struct Dev {
  int id = 0;  // what getDeviantId answers
  bool alive = true;
  bool readOnly = false;
  bool keepsUndo = true;
  Slots states;  // a missing entry is Shared
  int depth = 0;
  bool rolledBackInside = false;  // a nested level rolled back: the outermost commit is refused
  Slots saved;                    // the open transaction's states before its first write
  // Writes to the model's object list that no transaction saved, and their
  // count when the open transaction began saving.
  int modelWrites = 0, modelWritesAtBegin = 0;
  // An undoable step: its states, and modelWrites when its object list last
  // matched the live one (else it puts back only its objects' places).
  struct Step {
    Slots slots;
    int modelWrites = 0;
  };
  std::vector<Step> undo, redo;
};

// Object id 0 is the model itself: its record holds the object list.
constexpr int kModel = 0;

class Reference {
 public:
  Reference() {
    devs.push_back(Dev());
    Slot s;
    s.kind = Slot::Own;
    s.rec.cls = Cls::Model;
    devs[0].states[kModel] = s;
  }

  std::vector<Dev> devs;      // [0] is the root deviant
  bool writeRefused = false;  // a write was asked of a read-only deviant: the call is refused
  std::map<int, Cls> classes;
  int nextId = 1;
  int nextDeviantId = 1;  // the id of the model's next deviant

  // ------------------------------------------------------------ lookups

  static Slot slotOf(const Dev& d, int id) {
    auto it = d.states.find(id);
    return it == d.states.end() ? Slot() : it->second;
  }
  // The root's state as other deviants see it: its saved pre-transaction
  // state while it has one, else its current state.
  const Slot* rootStateSeen(int id) const {
    const Dev& r = devs[0];
    if (r.depth > 0) {
      auto saved = r.saved.find(id);
      if (saved != r.saved.end()) return &saved->second;
    }
    auto it = r.states.find(id);
    return it == r.states.end() ? nullptr : &it->second;
  }
  const Rec* read(int d, int id) const {
    if (id <= 0 && id != kModel) return nullptr;
    const Dev& dv = devs[d];
    if (!dv.alive) return nullptr;
    auto it = dv.states.find(id);
    if (it != dv.states.end() && it->second.kind != Slot::Shared)
      return it->second.kind == Slot::Own ? &it->second.rec : nullptr;
    if (d == 0) return nullptr;
    const Slot* root = rootStateSeen(id);
    return root && root->kind == Slot::Own ? &root->rec : nullptr;
  }
  bool exists(int d, int id) const { return id > 0 && read(d, id) != nullptr; }

  // Whether a write of id in d now saves the state before it: once per
  // transaction, while d keeps undo information.
  bool savesBefore(const Dev& dv, int id) const { return dv.depth > 0 && dv.keepsUndo && !dv.saved.count(id); }

  // The record d writes: its own, made on the first write as a copy of what
  // it read; the state before the write is saved once per transaction.
  Rec& write(int d, int id) {
    Dev& dv = devs[d];
    if (dv.readOnly) writeRefused = true;
    if (id == kModel && !(dv.depth > 0 && dv.keepsUndo)) ++dv.modelWrites;
    Slot& own = dv.states[id];
    if (own.kind == Slot::Own) {
      if (savesBefore(dv, id)) dv.saved[id] = own;
      return own.rec;
    }
    assert(own.kind == Slot::Shared && d != 0);
    const Rec* base = read(d, id);
    assert(base);
    Slot copy;
    copy.kind = Slot::Own;
    copy.rec = *base;
    Slot before = own;
    own = copy;
    if (savesBefore(dv, id)) dv.saved[id] = before;
    return own.rec;
  }

  // ------------------------------------------------------------ transactions

  // The root hands the state it had before (its saved state, else its
  // current one) to the deviants that still share it.
  void handOver(int id) {
    const Slot* seen = rootStateSeen(id);
    if (seen == nullptr) return;
    Slot old = *seen;
    for (size_t i = 1; i < devs.size(); ++i) {
      Dev& dv = devs[i];
      if (!dv.alive) continue;
      auto saved = dv.saved.find(id);
      if (dv.depth > 0 && saved != dv.saved.end() && saved->second.kind == Slot::Shared) {
        saved->second = old;
        continue;
      }
      auto it = dv.states.find(id);
      if (it == dv.states.end() || it->second.kind == Slot::Shared) dv.states[id] = old;
    }
  }
  static void putState(Dev& dv, int id, const Slot& s) {
    if (s.kind == Slot::Shared)
      dv.states.erase(id);
    else
      dv.states[id] = s;
  }

  void begin(int d) {
    if (devs[d].depth == 0) devs[d].modelWritesAtBegin = devs[d].modelWrites;
    ++devs[d].depth;
  }
  // The object list of a step put back after unsaved writes, once the
  // step's states are back: an object of the step absent now leaves it, one
  // listed in `from` goes back to its place (the lists are in id order),
  // every other keeps its place in the live list. Written only when
  // something changes.
  void putBackPlaces(int d, const Slot& from, const Slots& step) {
    const Slot* source = &from;
    if (from.kind == Slot::Shared) source = rootStateSeen(kModel);
    if (source == nullptr || source->kind != Slot::Own) return;
    const Ids was = source->rec.objects;
    for (auto& s : step) {
      int x = s.first;
      if (x == kModel) continue;
      // Absent now: leaves; listed before: back in its place; else as it is.
      const bool now = exists(d, x), listedNow = listed(read(d, kModel)->objects, x);
      if (now && listed(was, x) && !listedNow) {
        Ids& l = writeQuiet(d, kModel).objects;
        l.insert(std::lower_bound(l.begin(), l.end(), x), x);
      } else if (!now && listedNow) {
        removeId(writeQuiet(d, kModel).objects, x);
      }
    }
  }
  // A write of the object list that is no write of the caller's: it counts
  // nothing and saves nothing.
  Rec& writeQuiet(int d, int id) {
    Dev& dv = devs[d];
    const int writes = dv.modelWrites, depth = dv.depth;
    const bool refused = writeRefused;
    dv.depth = 0;
    Rec& r = write(d, id);
    dv.depth = depth;
    dv.modelWrites = writes;
    writeRefused = refused;
    return r;
  }
  // false: refused (a nested transaction rolled back what this one did:
  // what it did since goes too).
  bool commit(int d) {
    Dev& dv = devs[d];
    if (dv.depth > 1) {
      --dv.depth;
      return true;
    }
    if (dv.rolledBackInside) {
      rollback(d);
      return false;
    }
    if (d == 0)
      for (auto& s : dv.saved) handOver(s.first);
    Dev::Step record;
    record.slots.swap(dv.saved);
    record.modelWrites = dv.modelWritesAtBegin;
    dv.depth = 0;
    if (!record.slots.empty() && dv.keepsUndo) {
      dv.redo.clear();
      dv.undo.push_back(record);
    }
    return true;
  }
  // Switching undo information off drops the history; switching it on keeps
  // what there is. The open transaction keeps what it has saved. false:
  // refused (a removed deviant).
  bool setKeepsUndo(int d, bool keep) {
    Dev& dv = devs[d];
    if (!dv.alive) return false;
    dv.keepsUndo = keep;
    if (!keep) dv.undo.clear(), dv.redo.clear();
    return true;
  }
  // Any level puts back what the whole transaction saved; the outer levels
  // stay open.
  void rollback(int d) {
    Dev& dv = devs[d];
    Slots record;
    record.swap(dv.saved);
    --dv.depth;
    dv.rolledBackInside = dv.depth > 0;
    const bool inPart = record.count(kModel) && dv.modelWrites != dv.modelWritesAtBegin;
    for (auto& s : record)
      if (!(inPart && s.first == kModel)) putState(dv, s.first, s.second);
    if (inPart) putBackPlaces(d, record[kModel], record);
    dv.modelWritesAtBegin = dv.modelWrites;
  }
  // Undo and redo: the last record of one history is swapped in.
  void replay(int d, std::vector<Dev::Step>& from, std::vector<Dev::Step>& to) {
    Dev& dv = devs[d];
    Dev::Step step = from.back();
    from.pop_back();
    Slots& record = step.slots;
    if (d == 0)
      for (auto& s : record) handOver(s.first);
    const bool inPart = record.count(kModel) && dv.modelWrites != step.modelWrites;
    for (auto& s : record) {
      if (inPart && s.first == kModel) continue;
      Slot current = slotOf(dv, s.first);
      putState(dv, s.first, s.second);
      s.second = current;
    }
    if (inPart) {
      Slot current = slotOf(dv, kModel);
      putBackPlaces(d, record[kModel], record);
      record[kModel] = current;
    }
    step.modelWrites = dv.modelWrites;
    to.push_back(step);
  }
  // Undo and redo are refused in a read-only deviant.
  bool canUndo(int d) const { return devs[d].depth == 0 && !devs[d].undo.empty(); }
  bool canRedo(int d) const { return devs[d].depth == 0 && !devs[d].redo.empty(); }
  void undo(int d) {
    if (devs[d].readOnly) writeRefused = true;
    replay(d, devs[d].undo, devs[d].redo);
  }
  void redo(int d) {
    if (devs[d].readOnly) writeRefused = true;
    replay(d, devs[d].redo, devs[d].undo);
  }

  int createDeviant() {
    devs.push_back(Dev());
    devs.back().id = nextDeviantId++;
    return static_cast<int>(devs.size()) - 1;
  }
  // A removed deviant holds nothing; it keeps its id and read-only switch.
  void removeDeviant(int d) {
    Dev removed;
    removed.alive = false;
    removed.id = devs[d].id;
    removed.readOnly = devs[d].readOnly;
    devs[d] = removed;
  }

  // ------------------------------------------------------------ creation

  int create(int d, Cls cls) {
    if (devs[d].readOnly) writeRefused = true;
    int id = nextId++;
    classes[id] = cls;
    Dev& dv = devs[d];
    if (savesBefore(dv, id)) dv.saved[id].kind = Slot::Absent;  // created here: absent on rollback
    Slot s;
    s.kind = Slot::Own;
    s.rec.cls = cls;
    dv.states[id] = s;
    Rec& m = write(d, kModel);
    if (!listed(m.objects, id)) write(d, kModel).objects.push_back(id);
    return id;
  }

  // ------------------------------------------------------------ single-valued ends
  // A value handle: an object bound to a deviant. Valid when the object
  // exists in that deviant.
  struct Val {
    int id = 0;
    int dev = 0;
  };
  bool valid(const Val& v) const { return exists(v.dev, v.id); }
  bool isClass(int d, int id, bool (*isA)(Cls)) const { return exists(d, id) && isA(read(d, id)->cls); }
  static bool anyGraphElement(Cls c) { return isGraphElement(c); }
  static bool diagramOnly(Cls c) { return c == Cls::Diagram; }

  // The edge ends: the edge joins (leaves) the element's edge list.
  // The edge list of element g holds e once: while e's other end still names
  // g and the list holds e, joining or leaving through this end changes
  // nothing (a loop edge stays for its other end).
  bool heldForOtherEnd(int d, int e, bool source, int g) const {
    int other = source ? read(d, e)->dst : read(d, e)->src;
    return other == g && listed(read(d, g)->edges, e);
  }
  void joinEdges(int d, int e, bool source, int g) {
    if (!heldForOtherEnd(d, e, source, g)) addUnique(write(d, g).edges, e);
  }
  void leaveEdges(int d, int e, bool source, int g) {
    if (!heldForOtherEnd(d, e, source, g)) removeId(write(d, g).edges, e);
  }
  void edgeEnd(int d, int e, bool source, const Val& v, int form) {
    int old = source ? read(d, e)->src : read(d, e)->dst;
    auto setOnly = [&](const Val& value) {
      if (old == value.id) return;
      if (exists(d, old)) leaveEdges(d, e, source, old);
      (source ? write(d, e).src : write(d, e).dst) = value.id;
    };
    auto removeOnly = [&] { (source ? write(d, e).src : write(d, e).dst) = 0; };
    auto remove = [&] {
      removeOnly();
      if (exists(d, old)) leaveEdges(d, e, source, old);
    };
    switch (form) {
      case 0:  // set
        if (!valid(v)) return remove();
        if (exists(d, old) && old == v.id) return;
        setOnly(v);
        joinEdges(d, e, source, v.id);
        return;
      case 1:
        return setOnly(v);
      case 2:
        return remove();
      default:
        return removeOnly();
    }
  }

  // A bridge's container seen as a graph element / as a Diagram.
  int bridgeOwner(int d, int b) const {
    int c = read(d, b)->container;
    return isClass(d, c, anyGraphElement) ? c : 0;
  }
  int bridgeDiagram(int d, int b) const {
    int c = read(d, b)->container;
    return isClass(d, c, diagramOnly) ? c : 0;
  }

  // GraphElement.semanticModel (not a Diagram's).
  void setOnlyElementModel(int d, int g, const Val& v) {
    int old = read(d, g)->semanticModel;
    if (old == v.id) return;
    if (exists(d, old) && bridgeOwner(d, old) == g) write(d, old).container = 0;
    write(d, g).semanticModel = v.id;
  }
  // Diagram.owner.
  void setOnlyOwner(int d, int g, const Val& v) {
    int old = read(d, g)->semanticModel;
    if (old == v.id) return;
    if (exists(d, old)) {
      if (bridgeDiagram(d, old) == g) write(d, old).container = 0;
      if (exists(d, old) && bridgeOwner(d, old) == g) write(d, old).container = 0;
    }
    write(d, g).semanticModel = v.id;
  }
  void releaseModel(int d, int g, int old) {
    if (read(d, g)->cls == Cls::Diagram) {
      if (bridgeDiagram(d, old) == g) write(d, old).container = 0;
      if (exists(d, old) && bridgeOwner(d, old) == g) write(d, old).container = 0;
    } else if (bridgeOwner(d, old) == g) {
      write(d, old).container = 0;
    }
  }
  // The semanticModel (or owner) end of g: set, setOnly, remove, removeOnly.
  void modelEnd(int d, int g, const Val& v, int form) {
    bool diagram = read(d, g)->cls == Cls::Diagram;
    int old = read(d, g)->semanticModel;
    auto removeOnly = [&] { write(d, g).semanticModel = 0; };
    auto remove = [&] {
      removeOnly();
      if (exists(d, old)) releaseModel(d, g, old);
    };
    auto setOnly = [&](const Val& value) { diagram ? setOnlyOwner(d, g, value) : setOnlyElementModel(d, g, value); };
    switch (form) {
      case 0:
        if (!valid(v)) return remove();
        if (exists(d, old) && old == v.id) return;
        setOnly(v);
        return bridgeTakes(d, v.id, g, diagram);
      case 1:
        if (diagram && !valid(v)) return remove();  // a Diagram's setOnlySemanticModel
        if (diagram && exists(d, old) && old == v.id) return;
        return setOnly(v);
      case 2:
        return remove();
      default:
        return removeOnly();
    }
  }
  // The new bridge's side of g's semanticModel/owner: its container becomes g.
  void bridgeTakes(int d, int b, int g, bool diagram) {
    if (diagram) {
      bridgeSetOnly(d, b, Val{g, d}, true);
      bridgeSetOnly(d, b, Val{g, d}, false);
    } else {
      bridgeSetOnly(d, b, Val{g, d}, false);
    }
  }

  // A bridge's diagram (asDiagram) or graphElement end, setOnly form.
  void bridgeSetOnly(int d, int b, const Val& v, bool asDiagram) {
    if (!valid(v)) return bridgeRemove(d, b);
    int current = asDiagram ? bridgeDiagram(d, b) : bridgeOwner(d, b);
    if (current != 0 && current == v.id) return;
    int old = bridgeOwner(d, b);
    if (old != 0 && old != v.id) write(d, old).semanticModel = 0;
    write(d, b).container = v.id;
  }
  void bridgeRemove(int d, int b) {
    int old = bridgeOwner(d, b);
    if (old != 0) write(d, old).semanticModel = 0;
    write(d, b).container = 0;
  }
  void bridgeEnd(int d, int b, const Val& v, bool asDiagram, int form) {
    switch (form) {
      case 0: {
        if (read(d, b)->container != 0 && read(d, b)->container == v.id) return;
        bridgeSetOnly(d, b, v, asDiagram);
        if (!valid(v)) return;
        if (asDiagram) return setOnlyOwner(d, v.id, Val{b, d});
        // the element's setOnlySemanticModel (a Diagram's: its owner)
        if (read(d, v.id)->cls == Cls::Diagram) {
          int old = read(d, v.id)->semanticModel;
          if (exists(d, old) && old == b) return;
          return setOnlyOwner(d, v.id, Val{b, d});
        }
        return setOnlyElementModel(d, v.id, Val{b, d});
      }
      case 1:
        return bridgeSetOnly(d, b, v, asDiagram);
      case 2:
        return bridgeRemove(d, b);
      default:
        write(d, b).container = 0;
        return;
    }
  }

  // DiagramElement.container: set, setOnly, remove, removeOnly.
  void containerRemove(int d, int x) {
    int old = read(d, x)->container;
    if (isClass(d, old, anyGraphElement)) removeId(write(d, old).contained, x);
    write(d, x).container = 0;
  }
  void containerSetOnly(int d, int x, const Val& v) {
    if (!valid(v)) return containerRemove(d, x);
    int current = read(d, x)->container;
    if (isClass(d, current, anyGraphElement) && current == v.id) return;
    if (isClass(d, current, anyGraphElement) && current != v.id) removeId(write(d, current).contained, x);
    write(d, x).container = v.id;
  }
  void containerEnd(int d, int x, const Val& v, int form) {
    switch (form) {
      case 0:
        if (read(d, x)->container != 0 && read(d, x)->container == v.id) return;
        containerSetOnly(d, x, v);
        if (valid(v)) addUnique(write(d, v.id).contained, x);
        return;
      case 1:
        return containerSetOnly(d, x, v);
      case 2:
        return containerRemove(d, x);
      default:
        write(d, x).container = 0;
        return;
    }
  }
  // Whether x is g or one of g's containers in d (so that x may not contain g).
  bool isAncestorOrSelf(int d, int x, int g) const {
    for (int at = g, guard = 0; at != 0 && guard < 1000; ++guard) {
      if (at == x) return true;
      const Rec* r = read(d, at);
      if (!r) return false;
      at = r->container;
    }
    return false;
  }

  // ------------------------------------------------------------ geometry
  // Centres and absolute positions, derived from position, size and the
  // chain of containers that exist in d.

  static Pt half(const Pt& s) { return Pt{0.5 * s.x, 0.5 * s.y}; }
  Pt absPosition(int d, int x) const {
    const Rec& r = *read(d, x);
    if (r.container == 0 || !exists(d, r.container)) return r.position;
    Pt a = absPosition(d, r.container);
    return Pt{a.x + r.position.x, a.y + r.position.y};
  }
  Pt center(int d, int x) const {
    Pt h = half(read(d, x)->size), p = read(d, x)->position;
    return Pt{p.x + h.x, p.y + h.y};
  }
  Pt absCenter(int d, int x) const {
    Pt h = half(read(d, x)->size), p = absPosition(d, x);
    return Pt{p.x + h.x, p.y + h.y};
  }
  void setPosition(int d, int x, const Pt& p) {
    if (!samePoint(read(d, x)->position, p)) write(d, x).position = p;
  }
  void setOnlyAbsPosition(int d, int x, const Pt& a) {
    int c = read(d, x)->container;
    Pt o = c != 0 && exists(d, c) ? absPosition(d, c) : Pt{0.0, 0.0};
    setPosition(d, x, Pt{a.x - o.x, a.y - o.y});
  }
  void setAbsPosition(int d, int x, const Pt& a) {
    if (!samePoint(absPosition(d, x), a)) setOnlyAbsPosition(d, x, a);
  }
  // which: 0 center, 1 absPosition, 2 absCenter; only: the setOnly form.
  void setDerivedPoint(int d, int x, int which, bool only, const Pt& c) {
    Pt h = half(read(d, x)->size);
    switch (which) {
      case 0:
        if (!only && samePoint(center(d, x), c)) return;
        return setPosition(d, x, Pt{c.x - h.x, c.y - h.y});
      case 1:
        return only ? setOnlyAbsPosition(d, x, c) : setAbsPosition(d, x, c);
      default:
        if (!only && samePoint(absCenter(d, x), c)) return;
        return setAbsPosition(d, x, Pt{c.x - h.x, c.y - h.y});
    }
  }

  // ------------------------------------------------------------ many-valued ends
  // Through the association views (opposite end kept) or the raw lists.

  enum class List { Tags, Elements, Contained, OwnedTags };
  static Ids& listOf(Rec& r, List l) {
    switch (l) {
      case List::Tags:
        return r.tags;
      case List::Elements:
        return r.elements;
      case List::Contained:
        return r.contained;
      default:
        return r.ownedTags;
    }
  }
  // false: refused, x being absent in d.
  bool listAdd(int d, int owner, List l, int x, bool association) {
    if (!exists(d, x)) return false;
    if (!association) return addUnique(listOf(write(d, owner), l), x), true;
    listAddLinked(d, owner, l, x);
    return true;
  }
  void listAddLinked(int d, int owner, List l, int x) {
    if (listed(listOf(const_cast<Rec&>(*read(d, owner)), l), x)) return;
    listOf(write(d, owner), l).push_back(x);
    switch (l) {
      case List::Tags:
        return addUnique(write(d, x).elements, owner);
      case List::Elements:
        return addUnique(write(d, x).tags, owner);
      case List::Contained:
        return containerSetOnly(d, x, Val{owner, d});
      case List::OwnedTags:
        write(d, x).container = owner;
        return;
    }
  }
  // An element absent in d leaves the list; its own end is not touched.
  void listRemove(int d, int owner, List l, int x, bool association) {
    if (!association) return removeId(listOf(write(d, owner), l), x);
    if (!listed(listOf(const_cast<Rec&>(*read(d, owner)), l), x)) return;
    if (exists(d, x)) switch (l) {
        case List::Tags:
          removeId(write(d, x).elements, owner);
          break;
        case List::Elements:
          removeId(write(d, x).tags, owner);
          break;
        case List::Contained:
        case List::OwnedTags:
          if (read(d, x)->container == owner) write(d, x).container = 0;
          break;
      }
    removeId(listOf(write(d, owner), l), x);
  }

  // An element's out-edge (source) or in-edge view: adding an edge gives it
  // the element as that end, removing takes the end away.
  bool inEdgeView(int d, int g, int e, bool source) const {
    return listed(read(d, g)->edges, e) && (source ? read(d, e)->src : read(d, e)->dst) == g;
  }
  void edgeViewAdd(int d, int g, int e, bool source) {
    if (inEdgeView(d, g, e, source)) return;
    joinEdges(d, e, source, g);
    edgeEnd(d, e, source, Val{g, d}, 1);
  }
  void edgeViewRemove(int d, int g, int e, bool source) {
    if (!inEdgeView(d, g, e, source)) return;
    (source ? write(d, e).src : write(d, e).dst) = 0;
    leaveEdges(d, e, source, g);
  }

  // ------------------------------------------------------------ destroy

  void destroy(int d, int x) {
    if (devs[d].readOnly) writeRefused = true;  // refused even where x is absent
    if (!exists(d, x)) return;
    unlink(d, x);
    destroyWithContents(d, x, true);
  }

  // The objects whose unlink (destroy) pass is running: a list that leads
  // back to one of them (raw contained lists can form a ring) does not enter
  // it again.
  std::vector<int> unlinking, destroying;
  struct Entering {
    std::vector<int>& running;
    bool first;
    Entering(std::vector<int>& r, int x) : running(r), first(!listed(r, x)) {
      if (first) running.push_back(x);
    }
    ~Entering() {
      if (first) running.pop_back();
    }
  };

  void unlink(int d, int x) {
    if (!exists(d, x)) return;
    Entering entering(unlinking, x);
    if (!entering.first) return;
    Cls c = write(d, x).cls;
    auto parts = [&](int part) {
      if (exists(d, part)) unlink(d, part);
    };
    auto each = [&](Ids list) {
      for (int part : list) unlink(d, part);
    };
    if (c == Cls::Diagram) {
      parts(read(d, x)->semanticModel);
      each(read(d, x)->ownedTags);
      each(read(d, x)->contained);
    } else if (isGraphElement(c)) {
      each(read(d, x)->contained);
      parts(read(d, x)->semanticModel);
    }
    if (c == Cls::GraphEdge) {
      for (bool source : {true, false}) {
        int end = source ? read(d, x)->src : read(d, x)->dst;
        if (!exists(d, end)) continue;
        removeId(write(d, end).edges, x);
        (source ? write(d, x).src : write(d, x).dst) = 0;
      }
    }
    if (isGraphElement(c)) {
      for (int e : Ids(read(d, x)->edges)) {
        if (!exists(d, e)) continue;
        if (exists(d, read(d, e)->src) && read(d, e)->src == x) edgeEnd(d, e, true, Val(), 1);
        if (exists(d, read(d, e)->dst) && read(d, e)->dst == x) edgeEnd(d, e, false, Val(), 1);
      }
      write(d, x).edges.clear();
      for (int t : Ids(read(d, x)->tags))
        if (exists(d, t)) removeId(write(d, t).elements, x);
      write(d, x).tags.clear();
    }
    if (c == Cls::ElementTag) {
      for (int e : Ids(read(d, x)->elements))
        if (exists(d, e)) removeId(write(d, e).tags, x);
      write(d, x).elements.clear();
    }
  }

  void destroyWithContents(int d, int x, bool topLevel) {
    if (!exists(d, x)) return;
    Entering entering(destroying, x);
    if (!entering.first) return;
    Cls c = read(d, x)->cls;
    Ids parts;
    auto collectModel = [&] {
      int h = read(d, x)->semanticModel;
      if (!exists(d, h)) return;
      parts.push_back(h);
      c == Cls::Diagram ? setOnlyOwner(d, x, Val()) : setOnlyElementModel(d, x, Val());
    };
    auto collectList = [&](Ids Rec::*list) {
      for (int part : read(d, x)->*list) parts.push_back(part);
      (write(d, x).*list).clear();
    };
    if (c == Cls::Diagram) {
      collectModel();
      collectList(&Rec::ownedTags);
      collectList(&Rec::contained);
    } else if (isGraphElement(c)) {
      collectList(&Rec::contained);
      collectModel();
    }
    for (int part : parts)
      if (exists(d, part)) destroyWithContents(d, part, false);
    Rec& w = write(d, x);
    if (!topLevel) {
      w.container = 0;
    } else if (exists(d, w.container)) {
      // The container's containee view: each part edits only for an object
      // of its own class (contained: diagram elements; owned tags: tags) or
      // when it holds the object (the single end).
      int owner = w.container;
      if (isGraphElement(c)) removeId(write(d, owner).contained, x);
      if (read(d, owner)->semanticModel == x) write(d, owner).semanticModel = 0;
      if (c == Cls::ElementTag && read(d, owner)->cls == Cls::Diagram) removeId(write(d, owner).ownedTags, x);
      write(d, x).container = 0;
    }
    if (listed(read(d, kModel)->objects, x)) removeId(write(d, kModel).objects, x);
    Slot gone;
    gone.kind = Slot::Absent;
    devs[d].states[x] = gone;
  }
};

}  // namespace randomops
