#pragma once
// An ordered map whose copies share structure, for state that every version
// of a model holds: a copy costs one count, a change costs the path from the
// root to the changed key.
//
// A treap ordered by key and heap-ordered by a hash of the key (so a set of
// keys always has the same shape, whatever order it was built in), with the
// size of every subtree for positional access. A node is counted by the trees
// and parent nodes that hold it; a change copies the nodes it passes that
// another holder shares and changes in place those this tree alone holds.
#include <cstddef>
#include <cstdint>
#include <utility>

namespace NIMBA {
namespace shared_tree {

// What a node does with its value when the node is copied and when it goes.
template <class Value>
struct PlainValue {
  static void retain(const Value&) {}
  static void release(const Value&) noexcept {}
};

inline uint64_t mix(uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}
template <class Key>
uint64_t hashOf(const Key& key) {
  return mix(static_cast<uint64_t>(key));
}
template <class T>
uint64_t hashOf(T* const& key) {
  return mix(reinterpret_cast<uintptr_t>(key));
}

// The root of a tree whose nodes its copies share, and the largest key it
// holds. Tree gives the node counting (retain, release); a copy shares the
// root, a move takes it, and the tree is empty before its nodes go, so a
// release that reaches back finds it consistent.
template <class Tree, class Node, class Key>
class SharedRoot {
 public:
  SharedRoot() noexcept : fRoot(nullptr), fLast() {}
  SharedRoot(const SharedRoot& other) noexcept : fRoot(other.fRoot), fLast(other.fLast) { retain(fRoot); }
  SharedRoot(SharedRoot&& other) noexcept : fRoot(other.fRoot), fLast(other.fLast) { other.fRoot = nullptr; }
  SharedRoot& operator=(SharedRoot other) noexcept {
    swap(other);
    return *this;
  }
  ~SharedRoot() { clear(); }
  void swap(SharedRoot& other) noexcept {
    std::swap(fRoot, other.fRoot);
    std::swap(fLast, other.fLast);
  }
  void clear() noexcept {
    Node* root = fRoot;
    fRoot = nullptr;
    Tree::release(root);
  }

  size_t size() const { return countOf(fRoot); }
  bool empty() const { return fRoot == nullptr; }
  const Node* root() const { return fRoot; }

  // Whether every key present is below key (so for an empty tree): a key
  // past the last, what appending meets, is known absent without a search.
  bool allBelow(const Key& key) const { return fRoot == nullptr || fLast < key; }

  static size_t countOf(const Node* n) { return n ? n->count : 0; }
  // A hold on a node from outside a tree (iterators); Tree::release drops it.
  static void retain(const Node* n) noexcept {
    if (n != nullptr) ++const_cast<Node*>(n)->refs;
  }

  // Takes key out; false when it is not there. The value's release comes
  // last, once the tree is whole again.
  bool erase(const Key& key) {
    Tree& tree = static_cast<Tree&>(*this);
    if (tree.find(key) == nullptr) return false;
    tree.erasePresent(key);
    return true;
  }

 protected:
  Node* fRoot;
  Key fLast;  // the largest key while the tree is not empty
};

// A node of the treap below.
template <class Key, class Value>
struct TreapNode {
  uint32_t refs;   // trees, parent nodes and iterators holding it
  uint32_t count;  // nodes in the subtree
  Key key;
  TreapNode* left;
  TreapNode* right;
  Value value;
};

template <class Key, class Value, class Hold = PlainValue<Value> >
class SharedTree : public SharedRoot<SharedTree<Key, Value, Hold>, TreapNode<Key, Value>, Key> {
  typedef SharedRoot<SharedTree<Key, Value, Hold>, TreapNode<Key, Value>, Key> Root;
  using Root::fLast;
  using Root::fRoot;

 public:
  typedef TreapNode<Key, Value> Node;
  using Root::allBelow;
  using Root::clear;
  using Root::countOf;
  using Root::empty;
  using Root::erase;
  using Root::retain;
  using Root::root;
  using Root::size;

  const Node* find(const Key& key) const {
    if (allBelow(key)) return nullptr;
    for (const Node* n = fRoot; n != nullptr;) {
      if (key < n->key)
        n = n->left;
      else if (n->key < key)
        n = n->right;
      else
        return n;
    }
    return nullptr;
  }
  // The node at a position of the key order; index < size().
  static const Node* at(const Node* n, size_t index) {
    while (n != nullptr) {
      const size_t before = countOf(n->left);
      if (index < before) {
        n = n->left;
      } else if (index == before) {
        return n;
      } else {
        index -= before + 1;
        n = n->right;
      }
    }
    return nullptr;
  }
  const Node* at(size_t index) const { return at(fRoot, index); }
  // How many keys are smaller than key.
  size_t rank(const Key& key) const {
    size_t smaller = 0;
    for (const Node* n = fRoot; n != nullptr;) {
      if (n->key < key) {
        smaller += countOf(n->left) + 1;
        n = n->right;
      } else {
        n = n->left;
      }
    }
    return smaller;
  }
  // The node of the largest key, found by the right links alone.
  const Node* rightmost() const {
    const Node* n = fRoot;
    if (n != nullptr)
      while (n->right != nullptr) n = n->right;
    return n;
  }
  const Node* first() const { return fRoot ? at(0) : nullptr; }
  const Node* last() const { return fRoot ? at(fRoot->count - 1) : nullptr; }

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
    const uint64_t priority = priorityOfKey(key);
    Node* fresh = makeNode(1, nullptr, nullptr, key, value);
    fRoot = insertNode(fRoot, fresh, priority, last);
    if (last) fLast = key;
  }
  // Gives a present key a new value (else adds it).
  void assign(const Key& key, const Value& value) {
    if (find(key) == nullptr) {
      insertAbsent(key, value);
      return;
    }
    Hold::retain(value);
    Value old = value;
    fRoot = assignNode(fRoot, key, value, old);
    Hold::release(old);
  }
  // Takes out a key the caller knows to be present.
  void erasePresent(const Key& key) {
    Node* gone = nullptr;
    fRoot = eraseNode(fRoot, key, gone);
    if (fRoot != nullptr && !(key < fLast) && !(fLast < key)) fLast = rightmost()->key;
    if (gone != nullptr) {
      Value value = gone->value;
      delete gone;
      Hold::release(value);
    }
  }

  // Drops a hold on a node, and the node with the last one.
  static void release(const Node* node) noexcept {
    Node* n = const_cast<Node*>(node);
    if (n == nullptr || --n->refs != 0) return;
    release(n->left);
    release(n->right);
    Hold::release(n->value);
    delete n;
  }

 private:
  // Heap order: the larger priority (a hash of the key) above; equal ones by
  // key.
  static uint64_t priorityOfKey(const Key& key) { return hashOf(key); }
  static uint64_t priorityOf(const Node* n) { return hashOf(n->key); }
  // Whether key a, of priority pa, goes above node b.
  static bool above(uint64_t pa, const Key& a, const Node* b) {
    const uint64_t pb = priorityOf(b);
    return pa > pb || (pa == pb && a < b->key);
  }
  static Node* makeNode(uint32_t count, Node* left, Node* right, const Key& key, const Value& value) {
    Node* n = new Node();
    n->refs = 1;
    n->count = count;
    n->key = key;
    n->left = left;
    n->right = right;
    n->value = value;
    return n;
  }
  static void recount(Node* n) { n->count = static_cast<uint32_t>(1 + countOf(n->left) + countOf(n->right)); }

  // The helpers below take over the count their argument holds and hand
  // back a counted result.

  // n itself when nothing else holds it, else a copy that this tree holds
  // (its children and value gain a holder).
  static Node* own(Node* n) {
    if (n->refs == 1) return n;
    Node* copy = makeNode(n->count, n->left, n->right, n->key, n->value);
    retain(copy->left);
    retain(copy->right);
    Hold::retain(copy->value);
    --n->refs;  // others still hold it
    return copy;
  }
  // freshHash: the priority of fresh's key, made once for the whole descent. A
  // loop rather than a recursion: each node passed is made this tree's own,
  // linked from its (already owned) parent and counts the one node added
  // below it; the other child is not read. A key past every key (appending)
  // takes the subtree it displaces whole as its left, without splitting it.
  static Node* insertNode(Node* root, Node* fresh, uint64_t freshHash, bool pastEvery) {
    Node** link = &root;
    while (*link != nullptr && !above(freshHash, fresh->key, *link)) {
      Node* t = own(*link);
      *link = t;
      ++t->count;
      link = fresh->key < t->key ? &t->left : &t->right;
    }
    if (pastEvery) {
      fresh->left = *link;
      fresh->right = nullptr;
    } else {
      split(*link, fresh->key, fresh->left, fresh->right);
    }
    recount(fresh);
    *link = fresh;
    return root;
  }
  // Keys below key to less, the others to more (key itself is absent). Each
  // count changes by what left the child split, so that the child not split
  // is never read.
  static void split(Node* t, const Key& key, Node*& less, Node*& more) {
    if (t == nullptr) {
      less = more = nullptr;
      return;
    }
    t = own(t);
    if (t->key < key) {
      const uint32_t before = static_cast<uint32_t>(countOf(t->right));
      split(t->right, key, t->right, more);
      t->count -= before - static_cast<uint32_t>(countOf(t->right));
      less = t;
    } else {
      const uint32_t before = static_cast<uint32_t>(countOf(t->left));
      split(t->left, key, less, t->left);
      t->count -= before - static_cast<uint32_t>(countOf(t->left));
      more = t;
    }
  }
  // Every key of a below every key of b.
  static Node* merge(Node* a, Node* b) {
    if (a == nullptr) return b;
    if (b == nullptr) return a;
    if (above(priorityOf(a), a->key, b)) {
      a = own(a);
      a->right = merge(a->right, b);
      recount(a);
      return a;
    }
    b = own(b);
    b->left = merge(a, b->left);
    recount(b);
    return b;
  }
  // key is present; gone is its node when this tree alone held it.
  static Node* eraseNode(Node* t, const Key& key, Node*& gone) {
    if (!(key < t->key) && !(t->key < key)) {
      Node* left = t->left;
      Node* right = t->right;
      if (t->refs == 1) {
        gone = t;
      } else {
        retain(left);
        retain(right);
        --t->refs;
      }
      return merge(left, right);
    }
    t = own(t);
    if (key < t->key)
      t->left = eraseNode(t->left, key, gone);
    else
      t->right = eraseNode(t->right, key, gone);
    recount(t);
    return t;
  }
  static Node* assignNode(Node* t, const Key& key, const Value& value, Value& old) {
    t = own(t);
    if (key < t->key) {
      t->left = assignNode(t->left, key, value, old);
    } else if (t->key < key) {
      t->right = assignNode(t->right, key, value, old);
    } else {
      old = t->value;
      t->value = value;
    }
    return t;
  }
};

}  // namespace shared_tree
}  // namespace NIMBA
