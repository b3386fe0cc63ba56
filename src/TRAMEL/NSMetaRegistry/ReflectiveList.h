#pragma once
// The sequence a reflective read of a stored many-valued end hands out (its
// handle holds a description of it until a call other than a loop's begin
// and end needs it; the loop reads the list in place). A
// read goes straight to the list the end stores in the object's read record
// for the deviant of the call (no view object, no lookup by property id); an
// edit goes to the accessor's own view, made at the first edit, which keeps
// the opposite end of each element in step. So it answers, refuses and
// changes what the accessor's view does, and like that view it keeps its
// object alive and finds the record at each call.
//
// A derived end that shows the elements of a stored list that pass a test
// (the out-edges of an element's edge list) is read in place the same way:
// a loop reads the stored list through the test, with this sequence as the
// view its positions belong to; every other read and every edit goes to the
// accessor's view, made at the first of them and kept, so that all the
// sequence's iterators are that one view's.
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/kernel/containers/sequence/SequenceProxy.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"

namespace TRAMEL {
namespace NSImplementation {
namespace byid {

// How a derived end of class Intf shows a subset of a stored list: the test
// of an element of the list (its context the object as an Intf), and the
// accessor's view of the end made without reading the list.
template <class Intf>
struct ListSubset {
  NIMBA::Generic::DirectShown shown;
  NIMBA::Sequence<NIMBA::Object> (*view)(Intf* object, const NIMBA::Deviant& d);
};

// The stored list a subset end reads, its test and the test's context.
struct ListFilter {
  unsigned int listId = 0;
  NIMBA::Generic::DirectShown shown = nullptr;  // null: the end is the stored list itself
  const void* context = nullptr;
};

// How a class reaches one of its stored lists by property id.
struct ListRoute {
  // The list of end id in object's read record for d.
  NIMBA::Sequence<NIMBA::Object> (*stored)(const NIMBA::NSInterface::ClassObjectIntf* object, const NIMBA::Deviant& d,
                                           unsigned int id);
  // The accessor's view of end id of object, bound to d.
  NIMBA::Sequence<NIMBA::Object> (*view)(NIMBA::NSInterface::ClassObjectIntf* object, const NIMBA::Deviant& d,
                                         unsigned int id);
  // Fills out as the list of end id in object's read record for d does
  // (generic_direct), reaching it without a handle.
  bool (*direct)(const NIMBA::NSInterface::ClassObjectIntf* object, const NIMBA::Deviant& d, unsigned int id,
                 NIMBA::Generic::DirectList& out);
  // The view of subset end id of object, bound to d, made without reading.
  NIMBA::Sequence<NIMBA::Object> (*subsetView)(NIMBA::NSInterface::ClassObjectIntf* object, const NIMBA::Deviant& d,
                                               unsigned int id);
};

class ReflectiveList : public NIMBA::VisitChain<NIMBA::SequenceProxy, ReflectiveList, NIMBA::SequenceProxy,
                                                NIMBA::Generic::SequenceIntf, NIMBA::ReferenceCountingIntf> {
 public:
  typedef NIMBA::Generic::Ref Ref;
  typedef NIMBA::Generic::IteratorIntf IteratorIntf;
  typedef NIMBA::Generic::SequenceIntf SequenceIntf;
  typedef NIMBA::Deviant Deviant;

  ReflectiveList(NIMBA::NSInterface::ClassObjectIntf* object, const Deviant& d, const ListRoute* route, unsigned int id,
                 const ListFilter& filter = ListFilter())
      : fObject(object), fDeviant(d), fRoute(route), fId(id), fFilter(filter) {}
  ~ReflectiveList() override;

  Ref generic_at(const Deviant& d, int index) const override { return read(d).getIntf()->generic_at(d, index); }
  Ref generic_front(const Deviant& d) const override { return read(d).getIntf()->generic_front(d); }
  Ref generic_back(const Deviant& d) const override { return read(d).getIntf()->generic_back(d); }
  IteratorIntf* generic_begin(const Deviant& d) const override { return read(d).getIntf()->generic_begin(d); }
  IteratorIntf* generic_end(const Deviant& d) const override { return read(d).getIntf()->generic_end(d); }
  uint32_t generic_size(const Deviant& d) const override { return read(d).getIntf()->generic_size(d); }
  bool generic_empty(const Deviant& d) const override { return read(d).getIntf()->generic_empty(d); }
  bool generic_contains(const Deviant& d, Ref ref) const override {
    return read(d).getIntf()->generic_contains(d, std::move(ref));
  }
  const char* getSequenceLumoName(bool immutableSequence, bool immutableElements) const override {
    return read(fDeviant).getIntf()->getSequenceLumoName(immutableSequence, immutableElements);
  }
  bool specialized_equal(const Deviant& d, const SequenceIntf* other, const Deviant& otherDeviant,
                         bool& handled) const override {
    return read(d).getIntf()->specialized_equal(d, other, otherDeviant, handled);
  }
  bool generic_direct(const Deviant& d, NIMBA::Generic::DirectList& out) const override;

  void generic_clear(const Deviant& d) override { edit()->generic_clear(d); }
  void generic_insert(const Deviant& d, int index, Ref ref) override {
    edit()->generic_insert(d, index, std::move(ref));
  }
  IteratorIntf* generic_insert(const Deviant& d, IteratorIntf* position, Ref ref) override {
    return edit()->generic_insert(d, position, std::move(ref));
  }
  IteratorIntf* generic_erase(const Deviant& d, IteratorIntf* position) override {
    return edit()->generic_erase(d, position);
  }
  IteratorIntf* generic_erase(const Deviant& d, IteratorIntf* first, IteratorIntf* last) override {
    return edit()->generic_erase(d, first, last);
  }
  void generic_erase(const Deviant& d, int index) override { edit()->generic_erase(d, index); }
  void generic_pop_back(const Deviant& d) override { edit()->generic_pop_back(d); }
  void generic_pop_front(const Deviant& d) override { edit()->generic_pop_front(d); }
  void generic_push_back(const Deviant& d, Ref ref) override { edit()->generic_push_back(d, std::move(ref)); }
  void generic_push_front(const Deviant& d, Ref ref) override { edit()->generic_push_front(d, std::move(ref)); }
  void generic_set(const Deviant& d, int index, Ref ref) override { edit()->generic_set(d, index, std::move(ref)); }
  uint32_t generic_remove(const Deviant& d, Ref ref) override { return edit()->generic_remove(d, std::move(ref)); }
  void specialized_assign(const Deviant& d, const SequenceIntf* other, const Deviant& otherDeviant,
                          bool& handled) override {
    edit()->specialized_assign(d, other, otherDeviant, handled);
  }

 private:
  // The handle holds the list to the end of the call that reads it.
  NIMBA::Sequence<NIMBA::Object> list(const Deviant& d, unsigned int id) const {
    return fRoute->stored(fObject.get(), d, id);
  }
  // What a read other than a loop's reads: the stored list, or a subset end's
  // view.
  NIMBA::Sequence<NIMBA::Object> read(const Deviant& d) const {
    return fFilter.shown == nullptr ? list(d, fId) : NIMBA::Sequence<NIMBA::Object>(view(), d);
  }
  SequenceIntf* edit() { return view(); }
  SequenceIntf* view() const;

  NIMBA::CountedPtr<NIMBA::NSInterface::ClassObjectIntf> fObject;
  Deviant fDeviant;
  const ListRoute* fRoute;
  unsigned int fId;
  ListFilter fFilter;
  mutable NIMBA::Generic::SmartPtr<SequenceIntf> fView;  // the accessor's view, once a call needed it
};

}  // namespace byid
}  // namespace NSImplementation
}  // namespace TRAMEL
