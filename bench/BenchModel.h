#pragma once
// The model the benchmarks work in: a fresh model with its root deviant, and
// objects made in it the way creation makes them.
#include "nimba/NIMBA/Model.h"

namespace bench {

// An object of Impl bound to root, added to the model and given its state.
template <class Impl>
Impl* makeObject(const NIMBA::Deviant& root) {
  Impl* impl = new Impl();
  impl->bindRootDeviant(root);
  root.addObjectToModel(impl);
  impl->internal_createDeviation(root);
  return impl;
}

// A new empty model, destroyed with whatever the benchmark left in it.
struct World {
  World() : model(NIMBA::NSInterface::ModelIntf::createNewEmptyModel()), root(model.getDeviant()) {}
  ~World() { model->destroyModel(); }
  NIMBA::Model model;
  NIMBA::Deviant root;
};

}  // namespace bench
