#pragma once
// An ordered map whose copies share structure, kept in blocks: leaves of up
// to 32 entries under inner nodes of up to 32 children, each child with the
// size of its subtree for positional access. A copy costs one count; a change
// copies the nodes on its path that another holder shares and changes in
// place those this tree alone holds.
//
// Keys added past the last (what appending meets) fill the last leaf before
// a new one is made beside it, so an appended entry costs a thirty-second of
// an allocation and a walk down the right edge of a tree a few levels tall.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "SharedTree.h"

namespace NIMBA {
namespace shared_tree {

// The head of every node of the tree below.
struct BlockNode {
  uint32_t refs;    // trees, parent nodes and iterators holding it
  uint32_t count;   // entries in the subtree
  uint16_t used;    // entries of a leaf, children of an inner node
  uint16_t height;  // 0 for a leaf
};

template <class Key, class Value, class Hold = PlainValue<Value> >
class SharedBlockTree : public SharedRoot<SharedBlockTree<Key, Value, Hold>, BlockNode, Key> {
  typedef SharedRoot<SharedBlockTree<Key, Value, Hold>, BlockNode, Key> Root;
  using Root::fLast;
  using Root::fRoot;

 public:
  typedef BlockNode Node;
  using Root::allBelow;
  using Root::clear;
  using Root::countOf;
  using Root::empty;
  using Root::erase;
  using Root::retain;
  using Root::root;
  using Root::size;
  static constexpr uint32_t kWidth = 32;

  struct Entry {
    Key key;
    Value value;
  };
  // The leaf holding one position: its entries, the position of its first
  // one and how many it has.
  struct Block {
    const Entry* entries;
    size_t first;
    uint32_t used;
  };

  // The way to an entry: its key, the child taken at each inner node from
  // the root down (the first kPathLevels of them; a taller tree, which its
  // counts make most unlikely, is searched by the key below them), and the
  // entry's place in its leaf.
  static constexpr uint32_t kPathLevels = 32;
  struct Path {
    Key key;
    uint32_t depth;
    uint32_t at;
    uint8_t child[kPathLevels];
  };

  const Entry* find(const Key& key) const {
    Path path;
    return find(key, path);
  }
  // The same, noting the way to the entry found for eraseFound.
  const Entry* find(const Key& key, Path& path) const {
    if (allBelow(key)) return nullptr;
    path.key = key;
    path.depth = 0;
    const Node* n = fRoot;
    while (n->height > 0) {
      const uint32_t i = childFor(inner(n), key);
      if (path.depth < kPathLevels) path.child[path.depth++] = static_cast<uint8_t>(i);
      n = inner(n)->children[i];
    }
    const Leaf* l = leaf(n);
    const Entry* e = lowerBound(l, key);
    if (e == l->entries + l->used || key < e->key) return nullptr;
    path.at = static_cast<uint32_t>(e - l->entries);
    return e;
  }
  // The entry at a position of the key order, null past the last.
  static const Entry* at(const Node* root, size_t index) {
    const Block b = blockAt(root, index);
    return b.entries != nullptr ? b.entries + (index - b.first) : nullptr;
  }
  const Entry* at(size_t index) const { return at(fRoot, index); }
  // The leaf holding position index (none past the last).
  static Block blockAt(const Node* n, size_t index) {
    if (index >= countOf(n)) return Block{nullptr, 0, 0};
    const size_t wanted = index;
    while (n->height > 0) {
      const Inner* in = inner(n);
      uint32_t i = 0;
      while (index >= in->counts[i]) index -= in->counts[i++];
      n = in->children[i];
    }
    return Block{leaf(n)->entries, wanted - index, n->used};
  }
  // How many keys are smaller than key.
  size_t rank(const Key& key) const {
    if (fRoot == nullptr) return 0;
    if (fLast < key) return size();
    size_t smaller = 0;
    const Node* n = fRoot;
    while (n->height > 0) {
      const Inner* in = inner(n);
      const uint32_t i = childFor(in, key);
      for (uint32_t j = 0; j < i; ++j) smaller += in->counts[j];
      n = in->children[i];
    }
    return smaller + static_cast<size_t>(lowerBound(leaf(n), key) - leaf(n)->entries);
  }
  // The entry of the largest key, found by the right edge alone.
  const Entry* rightmost() const {
    const Node* n = fRoot;
    if (n == nullptr) return nullptr;
    while (n->height > 0) n = inner(n)->children[n->used - 1];
    return leaf(n)->entries + (n->used - 1);
  }

  // Adds key -> value; a key already present changes nothing (false).
  bool insert(const Key& key, const Value& value) {
    if (find(key) != nullptr) return false;
    insertAbsent(key, value);
    return true;
  }
  // Adds key -> value for a key the caller knows to be absent.
  void insertAbsent(const Key& key, const Value& value) {
    const bool last = allBelow(key);
    Hold::retain(value);
    const Entry entry{key, value};
    if (fRoot == nullptr) {
      Leaf* l = new Leaf;
      l->entries[0] = entry;
      setHeader(l, 1, 1, 0);
      fRoot = l;
    } else if (!(last && appendInLastLeaf(entry))) {
      fRoot = own(fRoot);
      const Split split = insertIn(fRoot, entry, last);
      if (split.right != nullptr) {
        Inner* top = new Inner;
        top->lows[0] = Key();
        top->children[0] = fRoot;
        top->counts[0] = fRoot->count;
        top->lows[1] = split.low;
        top->children[1] = split.right;
        top->counts[1] = split.right->count;
        setHeader(top, fRoot->count + split.right->count, 2, static_cast<uint16_t>(fRoot->height + 1));
        fRoot = top;
      }
    }
    if (last) fLast = key;
  }
  // Gives a present key a new value (else adds it).
  void assign(const Key& key, const Value& value) {
    if (find(key) == nullptr) {
      insertAbsent(key, value);
      return;
    }
    Hold::retain(value);
    Node** link = &fRoot;
    for (;;) {
      Node* n = own(*link);
      *link = n;
      if (n->height == 0) break;
      link = &inner(n)->children[childFor(inner(n), key)];
    }
    Entry* e = const_cast<Entry*>(lowerBound(leaf(*link), key));
    const Value old = e->value;
    e->value = value;
    Hold::release(old);
  }
  // Takes out a key the caller knows to be present.
  void erasePresent(const Key& key) {
    Path path;
    find(key, path);
    eraseFound(path);
  }
  // Takes out the entry that find noted the way to, the tree unchanged since:
  // the way is followed without a search.
  void eraseFound(const Path& path) {
    fRoot = own(fRoot);
    const Entry erased = eraseIn(fRoot, path, 0);
    const Key& key = erased.key;
    const Value& gone = erased.value;
    if (fRoot->used == 0) {
      freeShell(fRoot);
      fRoot = nullptr;
    } else {
      // A root left with one child gives way to it.
      while (fRoot->height > 0 && fRoot->used == 1) {
        Node* child = inner(fRoot)->children[0];
        freeShell(fRoot);
        fRoot = child;
      }
      if (!(key < fLast) && !(fLast < key)) fLast = rightmost()->key;
    }
    Hold::release(gone);
  }

  // Drops a hold on a node, and the node with the last one.
  static void release(const Node* node) noexcept {
    Node* n = const_cast<Node*>(node);
    if (n == nullptr || --n->refs != 0) return;
    if (n->height == 0) {
      Leaf* l = leaf(n);
      for (uint32_t i = 0; i < l->used; ++i) Hold::release(l->entries[i].value);
    } else {
      Inner* in = inner(n);
      for (uint32_t i = 0; i < in->used; ++i) release(in->children[i]);
    }
    freeShell(n);
  }

 private:
  struct Leaf : Node {
    Entry entries[kWidth];
  };
  // lows[i] bounds the keys of child i from below (lows[0] is unused), each
  // child's keys lying below the next one's low.
  struct Inner : Node {
    Key lows[kWidth];
    Node* children[kWidth];
    uint32_t counts[kWidth];
  };
  // A node split off to the right of the one changed, with its low key.
  struct Split {
    Node* right;
    Key low;
  };
  // A node with fewer is merged with a neighbour when both fit in one of
  // three quarters' width, so that leaves stay about a quarter full or more
  // and an insert right after never splits what was merged.
  static constexpr uint32_t kFew = kWidth / 4;
  static constexpr uint32_t kMergedAtMost = kWidth * 3 / 4;

  static Leaf* leaf(Node* n) { return static_cast<Leaf*>(n); }
  static const Leaf* leaf(const Node* n) { return static_cast<const Leaf*>(n); }
  static Inner* inner(Node* n) { return static_cast<Inner*>(n); }
  static const Inner* inner(const Node* n) { return static_cast<const Inner*>(n); }
  static void setHeader(Node* n, uint32_t count, uint32_t used, uint16_t height) {
    n->refs = 1;
    n->count = count;
    n->used = static_cast<uint16_t>(used);
    n->height = height;
  }
  // Frees a node's storage without letting go of what it holds.
  static void freeShell(Node* n) noexcept {
    if (n->height == 0)
      delete leaf(n);
    else
      delete inner(n);
  }
  // How many of the n elements from first pass test, for a test that holds
  // on a prefix of them: a binary search whose steps halve the range
  // whatever the elements are.
  template <class T, class Test>
  static uint32_t prefixLength(const T* first, uint32_t n, Test test) {
    if (n == 0) return 0;
    const T* base = first;
    while (n > 1) {
      const uint32_t half = n / 2;
      base = test(base[half - 1]) ? base + half : base;
      n -= half;
    }
    return static_cast<uint32_t>(base - first) + (test(*base) ? 1 : 0);
  }
  // The child whose range holds key: the last one whose low is not above it.
  static uint32_t childFor(const Inner* in, const Key& key) {
    return prefixLength(in->lows + 1, in->used - 1u, [&](const Key& low) { return !(key < low); });
  }
  static const Entry* lowerBound(const Leaf* l, const Key& key) {
    return l->entries + prefixLength(l->entries, l->used, [&](const Entry& e) { return e.key < key; });
  }

  // n itself when nothing else holds it, else a copy that this tree holds
  // (what it holds gains a holder). Takes over the count held on n.
  static Node* own(Node* n) { return n->refs == 1 ? n : copyOf(n); }
  static Node* copyOf(Node* n) {
    Node* copy;
    const uint32_t used = n->used;
    if (n->height == 0) {
      Leaf* l = new Leaf;
      const Leaf* from = leaf(n);
      std::copy(from->entries, from->entries + used, l->entries);
      for (uint32_t i = 0; i < used; ++i) Hold::retain(l->entries[i].value);
      copy = l;
    } else {
      Inner* in = new Inner;
      const Inner* from = inner(n);
      std::copy(from->lows, from->lows + used, in->lows);
      std::copy(from->children, from->children + used, in->children);
      std::copy(from->counts, from->counts + used, in->counts);
      for (uint32_t i = 0; i < used; ++i) retain(in->children[i]);
      copy = in;
    }
    *copy = *n;  // the header
    copy->refs = 1;
    --n->refs;  // others still hold it
    return copy;
  }

  // Appends entry (past every key) to the last leaf when it has room, the
  // right edge made this tree's own on the way; false (nothing added) when
  // the leaf is full or the tree too tall for the path kept.
  bool appendInLastLeaf(const Entry& entry) {
    Inner* path[16];
    uint32_t depth = 0;
    Node* n = fRoot = own(fRoot);
    while (n->height > 0) {
      if (depth == 16) return false;
      Inner* in = inner(n);
      path[depth++] = in;
      Node*& last = in->children[in->used - 1];
      last = own(last);
      n = last;
    }
    Leaf* l = leaf(n);
    if (l->used == kWidth) return false;
    l->entries[l->used++] = entry;
    ++l->count;
    for (uint32_t i = 0; i < depth; ++i) {
      ++path[i]->count;
      ++path[i]->counts[path[i]->used - 1];
    }
    return true;
  }
  // Puts entry into the subtree of n (owned); answers the node split off
  // when n was full. A key past every key goes down the right edge without
  // a search and fills a new node alone instead of splitting a full one, so
  // that appending leaves every node full.
  static Split insertIn(Node* n, const Entry& entry, bool pastEvery) {
    if (n->height == 0) {
      Leaf* l = leaf(n);
      const uint32_t at = pastEvery ? l->used : static_cast<uint32_t>(lowerBound(l, entry.key) - l->entries);
      if (l->used < kWidth) {
        putEntry(l, at, entry);
        return Split{nullptr, Key()};
      }
      Leaf* right = new Leaf;
      if (pastEvery) {
        right->entries[0] = entry;
        setHeader(right, 1, 1, 0);
        return Split{right, entry.key};
      }
      constexpr uint32_t half = kWidth / 2;
      std::copy(l->entries + half, l->entries + kWidth, right->entries);
      setHeader(right, kWidth - half, kWidth - half, 0);
      l->used = half;
      l->count = half;
      if (at <= half)
        putEntry(l, at, entry);
      else
        putEntry(right, at - half, entry);
      return Split{right, right->entries[0].key};
    }
    Inner* in = inner(n);
    const uint32_t i = pastEvery ? in->used - 1 : childFor(in, entry.key);
    Node* child = own(in->children[i]);
    in->children[i] = child;
    const Split below = insertIn(child, entry, pastEvery);
    in->counts[i] = child->count;
    ++in->count;  // the entries split off below still count here
    if (below.right == nullptr) return below;
    if (in->used < kWidth) {
      putChild(in, i + 1, below);
      return Split{nullptr, Key()};
    }
    Inner* right = new Inner;
    if (pastEvery) {
      setHeader(right, 0, 0, in->height);
      putChild(right, 0, below);
      right->count = below.right->count;
      in->count -= right->count;
      return Split{right, below.low};
    }
    constexpr uint32_t half = kWidth / 2;
    uint32_t moved = 0;
    for (uint32_t j = half; j < kWidth; ++j) moved += in->counts[j];
    std::copy(in->lows + half, in->lows + kWidth, right->lows);
    std::copy(in->children + half, in->children + kWidth, right->children);
    std::copy(in->counts + half, in->counts + kWidth, right->counts);
    setHeader(right, moved, kWidth - half, in->height);
    in->used = half;
    in->count -= moved;
    if (i + 1 <= half) {
      putChild(in, i + 1, below);
    } else {
      putChild(right, i + 1 - half, below);
      in->count -= below.right->count;
      right->count += below.right->count;
    }
    return Split{right, right->lows[0]};
  }
  static void putEntry(Leaf* l, uint32_t at, const Entry& entry) {
    std::copy_backward(l->entries + at, l->entries + l->used, l->entries + l->used + 1);
    l->entries[at] = entry;
    ++l->used;
    ++l->count;
  }
  // A new child at slot (the node's count is the caller's).
  static void putChild(Inner* in, uint32_t slot, const Split& child) {
    std::copy_backward(in->lows + slot, in->lows + in->used, in->lows + in->used + 1);
    std::copy_backward(in->children + slot, in->children + in->used, in->children + in->used + 1);
    std::copy_backward(in->counts + slot, in->counts + in->used, in->counts + in->used + 1);
    in->lows[slot] = child.low;
    in->children[slot] = child.right;
    in->counts[slot] = child.right->count;
    ++in->used;
  }
  static void dropChild(Inner* in, uint32_t slot) {
    std::copy(in->lows + slot + 1, in->lows + in->used, in->lows + slot);
    std::copy(in->children + slot + 1, in->children + in->used, in->children + slot);
    std::copy(in->counts + slot + 1, in->counts + in->used, in->counts + slot);
    --in->used;
  }

  // Takes the entry path leads to from level (n, owned) out of the subtree
  // of n and answers it, its value still held.
  static Entry eraseIn(Node* n, const Path& path, uint32_t level) {
    if (n->height == 0) {
      Leaf* l = leaf(n);
      Entry* e = l->entries + path.at;
      const Entry erased = *e;
      std::copy(e + 1, l->entries + l->used, e);
      --l->used;
      --l->count;
      return erased;
    }
    Inner* in = inner(n);
    const uint32_t i = level < path.depth ? path.child[level] : childFor(in, path.key);
    Node* child = own(in->children[i]);
    in->children[i] = child;
    const Entry erased = eraseIn(child, path, level + 1);
    --in->counts[i];
    --in->count;
    if (child->used == 0) {
      freeShell(child);
      dropChild(in, i);
    } else if (child->used < kFew) {
      if (!(i > 0 && mergeNeighbours(in, i - 1)) && i + 1 < in->used) mergeNeighbours(in, i);
    }
    return erased;
  }
  // Children a and a + 1 become one when they fit (true).
  static bool mergeNeighbours(Inner* in, uint32_t a) {
    if (in->children[a]->used + in->children[a + 1]->used > kMergedAtMost) return false;
    Node* left = own(in->children[a]);
    in->children[a] = left;
    Node* right = own(in->children[a + 1]);
    in->children[a + 1] = right;
    if (left->height == 0) {
      std::copy(leaf(right)->entries, leaf(right)->entries + right->used, leaf(left)->entries + left->used);
    } else {
      Inner* l = inner(left);
      const Inner* r = inner(right);
      std::copy(r->lows, r->lows + r->used, l->lows + l->used);
      l->lows[l->used] = in->lows[a + 1];  // the first child's low is its separator here
      std::copy(r->children, r->children + r->used, l->children + l->used);
      std::copy(r->counts, r->counts + r->used, l->counts + l->used);
    }
    left->used = static_cast<uint16_t>(left->used + right->used);
    left->count += right->count;
    in->counts[a] = left->count;
    freeShell(right);  // what it held is the left one's now
    dropChild(in, a + 1);
    return true;
  }
};

}  // namespace shared_tree
}  // namespace NIMBA
