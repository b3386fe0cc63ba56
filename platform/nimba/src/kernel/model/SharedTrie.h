#pragma once
// A map from 32-bit keys to small plain values whose copies share structure,
// for the model's id table: a copy costs one count, and a change copies the
// nodes on its path that another copy still holds (at most seven) and
// changes in place those this copy alone holds.
//
// A trie of 32-way nodes indexed by five bits of the key at a time, only as
// tall as the largest key needs. Keys handed out in order (what ids are)
// fill one leaf of 32 values before the next is made, so the table costs
// about one allocation and 8.25 bytes of a leaf per key, and a lookup a few
// loads.
#include <cstdint>
#include <type_traits>
#include <utility>

namespace NIMBA {
namespace shared_trie {

template <class Value>
class SharedTrie {
  static_assert(std::is_trivially_copyable<Value>::value, "values are copied with their leaf");

 public:
  SharedTrie() noexcept {}
  SharedTrie(const SharedTrie& other) noexcept : fRoot(other.fRoot), fHeight(other.fHeight) {
    if (fRoot != nullptr) ++fRoot->refs;
  }
  SharedTrie(SharedTrie&& other) noexcept : fRoot(other.fRoot), fHeight(other.fHeight) {
    other.fRoot = nullptr;
    other.fHeight = 0;
  }
  SharedTrie& operator=(SharedTrie other) noexcept {
    swap(other);
    return *this;
  }
  ~SharedTrie() { release(fRoot, fHeight); }
  void swap(SharedTrie& other) noexcept {
    std::swap(fRoot, other.fRoot);
    std::swap(fHeight, other.fHeight);
  }

  // The value under key, else null; valid until this table next changes.
  const Value* find(uint32_t key) const {
    if (fRoot == nullptr || !reaches(key)) return nullptr;
    const Node* n = fRoot;
    for (unsigned level = fHeight; level > 0; --level) {
      n = static_cast<const Inner*>(n)->children[slotOf(key, level)];
      if (n == nullptr) return nullptr;
    }
    const Leaf* leaf = static_cast<const Leaf*>(n);
    const unsigned slot = slotOf(key, 0);
    return (leaf->present >> slot & 1u) != 0 ? &leaf->values[slot] : nullptr;
  }

  // Puts value under key, replacing what was there; true when the key was
  // not there. An allocation that fails leaves every key's value as it was.
  bool assign(uint32_t key, const Value& value) {
    if (fRoot == nullptr) fRoot = new Leaf();
    while (!reaches(key)) {
      Inner* up = new Inner();
      up->children[0] = fRoot;
      fRoot = up;
      ++fHeight;
    }
    Node** link = &fRoot;
    for (unsigned level = fHeight; level > 0; --level) {
      Inner* inner = own(static_cast<Inner*>(*link));
      *link = inner;
      link = &inner->children[slotOf(key, level)];
      if (*link == nullptr) *link = level == 1 ? static_cast<Node*>(new Leaf()) : new Inner();
    }
    Leaf* leaf = own(static_cast<Leaf*>(*link));
    *link = leaf;
    const unsigned slot = slotOf(key, 0);
    leaf->values[slot] = value;
    const bool added = (leaf->present >> slot & 1u) == 0;
    leaf->present |= 1u << slot;
    return added;
  }

 private:
  static constexpr unsigned kBits = 5;
  static constexpr unsigned kFan = 1u << kBits;
  static constexpr unsigned kTallest = (32 + kBits - 1) / kBits - 1;  // levels above the leaves for any key

  // A node is counted by the tables and inner nodes that hold it.
  struct Node {
    uint32_t refs = 1;
    uint32_t present = 0;  // a leaf's slots that hold a value
  };
  struct Leaf : Node {
    Value values[kFan] = {};
  };
  struct Inner : Node {
    Node* children[kFan] = {};
  };

  static unsigned slotOf(uint32_t key, unsigned level) { return key >> (kBits * level) & (kFan - 1); }
  bool reaches(uint32_t key) const { return fHeight >= kTallest || key >> (kBits * (fHeight + 1)) == 0; }

  // n itself when nothing else holds it, else a copy that this table holds
  // (an inner copy's children gain a holder).
  static Leaf* own(Leaf* n) {
    if (n->refs == 1) return n;
    Leaf* copy = new Leaf(*n);
    copy->refs = 1;
    --n->refs;
    return copy;
  }
  static Inner* own(Inner* n) {
    if (n->refs == 1) return n;
    Inner* copy = new Inner(*n);
    copy->refs = 1;
    for (Node* child : copy->children)
      if (child != nullptr) ++child->refs;
    --n->refs;
    return copy;
  }
  static void release(Node* n, unsigned level) noexcept {
    if (n == nullptr || --n->refs != 0) return;
    if (level == 0) {
      delete static_cast<Leaf*>(n);
      return;
    }
    Inner* inner = static_cast<Inner*>(n);
    for (Node* child : inner->children) release(child, level - 1);
    delete inner;
  }

  Node* fRoot = nullptr;
  unsigned fHeight = 0;  // levels of inner nodes above the leaves
};

}  // namespace shared_trie
}  // namespace NIMBA
