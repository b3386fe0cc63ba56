#pragma once
// Pieces shared by every state record: the record's model and container, and
// the values NIMBA keeps outside the record in its sparse maps (keyed by the
// record). Reference fields are NIMBA::CountedPtr.
#include <map>
#include <new>

#include "TRAMEL/Export.h"
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Class.h"
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/CountedPtr.h"
#include "nimba/NIMBA/ExternalToolInfo.h"
#include "nimba/NIMBA/Model.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexImpl.h"

namespace TRAMEL {
namespace NSImplementation {

constexpr const char* kNotHitText = "this code should not be hit";

// The key of a record in NIMBA's sparse maps: its ClassObjectIntf address,
// as NIMBA keys them (a plain upcast; no cast through the visitor needed).
inline NIMBA::NSInterface::ClassObjectIntf* recordKey(const NIMBA::NSInterface::ClassObjectIntf* record) {
  return const_cast<NIMBA::NSInterface::ClassObjectIntf*>(record);
}

// The record's model (never counted) and container (counted unless it is a
// model; whether it is one is decided when it is stored, so a release never
// calls into a model that may be gone).
struct TRAMEL_EXPORT RecordNimbaFields {
  NIMBA::NSInterface::ModelIntf* model = nullptr;
  NIMBA::NSInterface::ClassObjectIntf* container = nullptr;
  bool containerIsModel = false;

  RecordNimbaFields() {}
  RecordNimbaFields(const RecordNimbaFields&) = delete;
  RecordNimbaFields& operator=(const RecordNimbaFields&) = delete;

  void setModel(const NIMBA::Model& m) { model = m.getIntf(); }
  // The model bound to d, or to the model's root deviant for the null deviant.
  NIMBA::Model modelHandle(NIMBA::Deviant d) const;
  // Null clears the container.
  void setContainer(NIMBA::NSInterface::ClassObjectIntf* c);
  // The record's sparse entries, container and model, each on its own.
  void release(NIMBA::NSInterface::ClassObjectIntf* key) noexcept;
};

// External id of a record: null when it has none. Setting empty text erases.
TRAMEL_EXPORT const NIMBA::String* externalIdOf(NIMBA::NSInterface::ClassObjectIntf* key);
TRAMEL_EXPORT void setExternalIdOf(NIMBA::NSInterface::ClassObjectIntf* key, const NIMBA::String& id);
TRAMEL_EXPORT void eraseExternalIdOf(NIMBA::NSInterface::ClassObjectIntf* key);

typedef std::map<NIMBA::NSInterface::ClassObjectIntf*, NIMBA::Generic::SequenceIntf*> SparseSequenceMap;

// Whether the record has an entry whose sequence is not empty in d.
TRAMEL_EXPORT bool hasSparseSequence(const SparseSequenceMap& map, NIMBA::NSInterface::ClassObjectIntf* key,
                                     NIMBA::Deviant d);

// The record's entry bound to d; an empty entry is made when it has none.
template <class T>
NIMBA::Sequence<T> sparseSequence(SparseSequenceMap& map, NIMBA::NSInterface::ClassObjectIntf* key, NIMBA::Deviant d) {
  NIMBA::Generic::SequenceIntf*& entry = map[key];
  if (entry == nullptr) {
    try {
      entry = new NIMBA::MultiIndexImpl<T>();
    } catch (...) {
      map.erase(key);
      throw;
    }
  }
  return NIMBA::Sequence<T>(entry, d);
}

// A record's own list of T. Most lists of most records stay empty, so a
// record holds one pointer for each and the list is made when it is first
// handed out; it lives as long as the record, like an embedded one.
template <class T>
class RecordList {
 public:
  typedef T Element;
  typedef NIMBA::MultiIndexImpl<T> List;

  RecordList() : fList(nullptr) {}
  RecordList(const RecordList&) = delete;
  RecordList& operator=(const RecordList&) = delete;
  // The pointer stays set while the list goes, so that a release reaching
  // back to this record finds the list it is leaving.
  ~RecordList() {
    delete fList;
    fList = nullptr;
  }

  // Without a virtual call: a record's copy asks it of every list.
  bool empty() const { return fList == nullptr || fList->isEmpty(); }
  bool empty(NIMBA::Deviant) const { return empty(); }
  // The list, made empty on first use.
  List& get() {
    if (fList == nullptr) fList = new List();
    return *fList;
  }

 private:
  List* fList;
};

// A record's own list of T kept inside the record, for a list read on
// every pass (the edge list, which the edge views read): reading it goes
// from the record straight to the list's block, without an allocation of the
// list's own in between, at the cost of the list's size in every record. Its
// element type need not be complete where the record is only named: the list
// is made and ended with the record, in the units that make records.
template <class T>
class InRecordList {
 public:
  typedef T Element;
  typedef NIMBA::MultiIndexImpl<T> List;

  InRecordList() {
    static_assert(sizeof(List) == sizeof(fStorage) && alignof(List) == alignof(Storage),
                  "a list of objects is its reference level");
    ::new (static_cast<void*>(fStorage)) List();
  }
  InRecordList(const InRecordList&) = delete;
  InRecordList& operator=(const InRecordList&) = delete;
  ~InRecordList() { get().~List(); }

  bool empty() const { return get().isEmpty(); }
  bool empty(NIMBA::Deviant) const { return empty(); }
  List& get() { return *std::launder(reinterpret_cast<List*>(fStorage)); }
  const List& get() const { return *std::launder(reinterpret_cast<const List*>(fStorage)); }

 private:
  typedef NIMBA::MultiIndexImplInternal::RefsBase Storage;
  alignas(Storage) unsigned char fStorage[sizeof(Storage)];
};

// A handle on a record's own list, bound to d; takes no reference on the
// list.
template <class L>
NIMBA::Sequence<typename L::Element> embeddedSequence(L& list, NIMBA::Deviant d) {
  return NIMBA::Sequence<typename L::Element>(&list.get(), d);
}

namespace copy {

// One unit of a record copy: a NIMBA::Exception ends only the unit (its
// temporaries are released), any other exception leaves the copy.
template <class F>
void unit(F&& body) {
  try {
    body();
  } catch (const NIMBA::Exception&) {
    // The property keeps what the unit had done; the copy goes on.
  }
}

// The assignment of listField when a list is not empty: out of line, so that
// copying a record's empty lists costs two tests each.
template <class L>
__attribute__((noinline)) void assignListField(L& t, const L& s, NIMBA::Deviant td, NIMBA::Deviant sd) {
  unit([&] {
    auto source = embeddedSequence(const_cast<L&>(s), sd);
    auto target = embeddedSequence(t, td);
    if (!target.equals(source)) target.assign(source);
  });
}

// A record's own list assigned from another's: only when they differ
// (objects or order); two empty lists are equal without the full comparison.
template <class L>
inline void listField(L& t, const L& s, NIMBA::Deviant td, NIMBA::Deviant sd) {
  if (s.empty(sd) && t.empty(td)) return;
  assignListField(t, s, td, sd);
}

// The stored fields of s copied into t, when B (a record or one of its field
// groups) has any.
template <class B>
auto fieldsOf(B& t, const B& s, NIMBA::Deviant td, NIMBA::Deviant sd, int) -> decltype(t.copyFieldsFrom(s, td, sd)) {
  t.copyFieldsFrom(s, td, sd);
}
template <class B>
void fieldsOf(B&, const B&, NIMBA::Deviant, NIMBA::Deviant, long) {}
template <class B>
void fieldsOf(B& t, const B& s, NIMBA::Deviant td, NIMBA::Deviant sd) {
  fieldsOf<B>(t, s, td, sd, 0);
}

}  // namespace copy

}  // namespace NSImplementation
}  // namespace TRAMEL
