#pragma once
// The ordered list of distinct objects a model keeps per version (its objects,
// its top-level packages), copied in constant time: versions share the nodes
// they have in common, and a change costs O(log n) in the list's length.
//
// Each element sits under a label, the labels ascending in list order. An
// object's usual label comes from its place in the model (the order it joined
// the model in), so that appending new objects - what a model mostly does -
// stores nothing else; an object placed out of that order carries its label
// in a second, usually empty, tree.
#include <cstdint>
#include <vector>

#include "SharedBlockTree.h"
#include "SharedTree.h"
#include "nimba/NIMBA/NSInterface/ClassObjectIntf.h"

namespace NIMBA {

// Where an object's usual label comes from: 0 for an object with none.
class ObjectLabels {
 public:
  virtual uint64_t usualLabelOf(const NSInterface::ClassObjectIntf* object) const = 0;

 protected:
  ~ObjectLabels() {}
};

// A node of the list holds one count on its object.
struct CountedObject {
  static void retain(NSInterface::ClassObjectIntf* object) { object->addReference(); }
  static void release(NSInterface::ClassObjectIntf* object) noexcept {
    try {
      object->dropReference();
    } catch (...) {
      // A refused release leaves the count as it was.
    }
  }
};

class ObjectList {
 public:
  typedef NSInterface::ClassObjectIntf Object;
  typedef shared_tree::SharedBlockTree<uint64_t, Object*, CountedObject> Order;
  typedef Order::Node Node;
  typedef Order::Entry Entry;

  // The usual labels of the objects of a model: the first at 2^44, then one
  // step of 2^24 an object, which leaves room below and between them.
  static uint64_t usualLabel(uint64_t serial) { return (uint64_t(1) << 44) + (serial << 24); }

  size_t size() const { return fOrder.size(); }
  bool empty() const { return fOrder.empty(); }
  Object* at(size_t index) const { return fOrder.at(index)->value; }
  // The root of the order, for iterators that keep this version's elements.
  const Node* root() const { return fOrder.root(); }

  bool contains(const Object* object, const ObjectLabels& labels) const { return nodeOf(object, labels) != nullptr; }
  // The position of a listed object.
  size_t indexOf(const Object* object, const ObjectLabels& labels) const {
    return fOrder.rank(nodeOf(object, labels)->key);
  }

  // Each adds an object that is not listed yet (the caller checks) at a place
  // and takes a count on it.
  // Appending needs no search when the object's usual label lies past the
  // last (what creation meets): that label is the free one at the end.
  void pushBack(Object* object, const ObjectLabels& labels) {
    const uint64_t usual = labels.usualLabelOf(object);
    if (usual != 0 && fOrder.allBelow(usual)) {
      fOrder.insertAbsent(usual, object);
      return;
    }
    insertAt(size(), object, labels);
  }
  // Appends an object unless it is listed (false). One that carries no
  // moved label and whose usual label lies past the last (what creation
  // meets) is known absent without a search.
  bool pushBackIfAbsent(Object* object, const ObjectLabels& labels) {
    const uint64_t usual = labels.usualLabelOf(object);
    if (usual != 0 && fMoved.empty() && fOrder.allBelow(usual)) {
      fOrder.insertAbsent(usual, object);
      return true;
    }
    if (contains(object, labels)) return false;
    pushBack(object, labels);
    return true;
  }
  void pushFront(Object* object, const ObjectLabels& labels) { insertAt(0, object, labels); }
  void insertAt(size_t index, Object* object, const ObjectLabels& labels) {
    const uint64_t usual = labels.usualLabelOf(object);
    uint64_t label = 0;
    while (!freeLabel(index, usual, label)) relabel(labels);
    // The label lies strictly between its neighbours' labels, so no element
    // holds it yet.
    fOrder.insertAbsent(label, object);
    if (label != usual) fMoved.assign(object, label);
  }

  // The label of a listed object (0 for any other): its place, which another
  // version of the list can take the object back to.
  uint64_t labelOf(const Object* object, const ObjectLabels& labels) const {
    const Entry* n = nodeOf(object, labels);
    return n != nullptr ? n->key : 0;
  }
  // Adds an object that is not listed at the place `label` names: under it
  // when it is free, else where the label falls among the others.
  void insertUnder(uint64_t label, Object* object, const ObjectLabels& labels) {
    if (label != 0 && fOrder.find(label) == nullptr) {
      fOrder.insertAbsent(label, object);
      if (label != labels.usualLabelOf(object)) fMoved.assign(object, label);
      return;
    }
    insertAt(fOrder.rank(label), object, labels);
  }

  // Each takes listed objects out and releases their counts last.
  void eraseAt(size_t index) { take(fOrder.at(index)); }
  // Takes out an object listed under `label` (its labelOf here or in the
  // version this one was copied from, unchanged since).
  void removeListed(const Object* object, uint64_t label) {
    fMoved.erase(object);
    fOrder.erasePresent(label);  // releases the object last
  }
  // One search finds the object and the way to take it out.
  bool remove(const Object* object, const ObjectLabels& labels) {
    Order::Path path;
    if (nodeOf(object, labels, path) == nullptr) return false;
    fMoved.erase(object);
    fOrder.eraseFound(path);  // releases the object last
    return true;
  }
  void clear() {
    Order order;
    fOrder.swap(order);
    fMoved.clear();
  }  // the old elements go with `order`, after the list is empty
  // The object at index gives its place to one that is not listed.
  void replaceAt(size_t index, Object* object, const ObjectLabels& labels) {
    const Entry* old = fOrder.at(index);
    const uint64_t label = old->key;
    fMoved.erase(old->value);
    if (label != labels.usualLabelOf(object)) fMoved.assign(object, label);
    fOrder.assign(label, object);  // releases the leaving object last
  }

 private:
  typedef shared_tree::SharedTree<const Object*, uint64_t> Moved;

  // The node of a listed object, else null (no call on the object).
  const Entry* nodeOf(const Object* object, const ObjectLabels& labels) const {
    Order::Path path;
    return nodeOf(object, labels, path);
  }
  // The same, noting the way to it.
  const Entry* nodeOf(const Object* object, const ObjectLabels& labels, Order::Path& path) const {
    const Moved::Node* moved = fMoved.empty() ? nullptr : fMoved.find(object);
    const uint64_t label = moved ? moved->value : labels.usualLabelOf(object);
    if (label == 0) return nullptr;
    const Entry* n = fOrder.find(label, path);
    return n != nullptr && n->value == object ? n : nullptr;
  }
  // A label strictly between the elements at index - 1 and index: the usual
  // one when it lies there, else one in the gap; false when the gap is full.
  bool freeLabel(size_t index, uint64_t usual, uint64_t& label) const {
    const uint64_t below = index == 0 ? 0 : fOrder.at(index - 1)->key;
    const bool atEnd = index == size();
    const uint64_t above = atEnd ? UINT64_MAX : fOrder.at(index)->key;
    if (usual > below && usual < above) {
      label = usual;
      return true;
    }
    if (above - below < 2) return false;
    // Appending steps by one, so that the usual labels of the objects still
    // to come stay above; the front steps down by one object's room;
    // elsewhere the middle of the gap.
    const uint64_t step = uint64_t(1) << 24;
    if (atEnd)
      label = index > 0 ? below + 1 : uint64_t(1) << 43;
    else if (index == 0 && above > step)
      label = above - step;
    else
      label = below + (above - below) / 2;
    return true;
  }
  void take(const Entry* n) { removeListed(n->value, n->key); }
  // A gap closed: the elements, kept in order, are spread out again (every
  // one then carries its label in fMoved). Rare: only inserts crowding one
  // place reach it.
  void relabel(const ObjectLabels& labels) {
    std::vector<Object*> elements;
    elements.reserve(size());
    for (size_t i = 0; i < size(); ++i) elements.push_back(at(i));
    Order order;
    Moved moved;
    uint64_t label = uint64_t(1) << 40;
    for (Object* o : elements) {
      label += uint64_t(1) << 20;
      order.insert(label, o);
      if (label != labels.usualLabelOf(o)) moved.assign(o, label);
    }
    fOrder.swap(order);
    fMoved.swap(moved);
  }

  Order fOrder;  // label -> object, in list order
  Moved fMoved;  // objects listed under a label other than their usual one
};

}  // namespace NIMBA
