/*
 * Keeps the table of open models by URI and makes new untitled ones. createUntitledModel ties the
 * parts together: it takes a free numbered URI, sets it on the new model and then binds the model
 * under it. A binding holds a model handle until it is unbound or the table is cleared.
 */
#include "nimba/NIMBA/Asserter.h"
#include "nimba/NIMBA/Model.h"

namespace NIMBA {

namespace {
const char* const kCachePath = "nimba/NIMBA/ModelCache";

std::u16string decimal(int n) {
  std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}
}  // namespace

const char16_t* const ModelCache::UNTITLED = u"Untitled";

ModelCache& ModelCache::instance() {
  // Never destroyed: models bound at exit stay as they are.
  static ModelCache* cache = new ModelCache();
  return *cache;
}

String ModelCache::getNextAvailableModelUri(const std::u16string& base) {
  int& counter = fCounters[base];
  for (;;) {
    // Counts from 1 for each base: "Untitled1", or "Untitled2" if that is bound. Unbinding does
    // not turn the counter back, so a number handed out is not offered again.
    String candidate(base + decimal(++counter));
    if (!isBound(candidate)) return candidate;
  }
}

void ModelCache::bindModel(const String& uri, const Model& model) {
  if (model.isNull()) fail(kCachePath, 31, "cannot bind an empty model handle");
  auto it = fModels.find(uri);
  if (it != fModels.end()) {
    if (it->second.getIntf() == model.getIntf()) return;
    fail(kCachePath, 35, "the URI is bound to another model");
  }
  // Bound on the root deviant, whichever deviant the caller's handle was on.
  fModels[uri] = Model(model.getIntf(), model->getRootDeviant());
}

Model ModelCache::getModel(const String& uri) const {
  auto it = fModels.find(uri);
  return it == fModels.end() ? Model() : it->second;
}

bool ModelCache::isBound(const String& uri) const { return fModels.count(uri) != 0; }

bool ModelCache::unbindModel(const String& uri) {
  auto it = fModels.find(uri);
  if (it == fModels.end()) return false;
  Model released = it->second;  // let go after the map is consistent
  fModels.erase(it);
  return true;
}

void ModelCache::clear() {
  // The table is already empty when the models are let go.
  std::map<String, Model> released;
  released.swap(fModels);
}

Model ModelCache::createUntitledModel() {
  String name(UNTITLED);
  Model model = NSInterface::ModelIntf::createNewEmptyModel();
  const DeviantAssertions::Suspended assertionsOff;
  String uri = instance().getNextAvailableModelUri(name.text());
  model->setUri(model.getDeviant(), uri);
  instance().bindModel(uri, model);
  return model;
}

}  // namespace NIMBA
