#include "nimba/kernel/deviant/HandOverHistory.h"

#include <algorithm>
#include <iterator>

#include "nimba/NIMBA/Deviant.h"

namespace NIMBA {

HandOverHistory::State HandOverHistory::copySince(Key key, uint64_t since, const Deviant& target,
                                                  const Deviant& root) const {
  State snapshot = snapshotSince(key, since);
  if (snapshot == nullptr) return nullptr;
  return fChains.find(key)->second.copy(target, snapshot, root);
}

bool HandOverHistory::wants(Key key) const {
  if (fMarks.empty()) return false;
  auto chain = fChains.find(key);
  const uint64_t last = chain == fChains.end() ? 0 : chain->second.snapshots.back().tag;
  return reached(last, fEpoch);
}

void HandOverHistory::push(Key key, State snapshot, CopyFunction copy) {
  std::vector<Key>& tagged = fByTag[fEpoch];
  tagged.push_back(key);
  try {
    Chain& chain = fChains[key];
    chain.snapshots.push_back(Snapshot{fEpoch, snapshot});
    chain.copy = copy;
  } catch (...) {
    tagged.pop_back();
    if (tagged.empty()) fByTag.erase(fEpoch);
    throw;
  }
}

void HandOverHistory::removeMark(uint64_t since) {
  auto mark = fMarks.find(since);
  if (mark == fMarks.end()) return;
  if (--mark->second != 0) return;
  fMarks.erase(mark);
  if (fGone.empty() || fGone.back() != since) fGone.push_back(since);
}

bool HandOverHistory::dropIfUnreached(Key key, uint64_t tag, std::vector<State>& freed) {
  auto chain = fChains.find(key);
  if (chain == fChains.end()) return true;
  std::vector<Snapshot>& snapshots = chain->second.snapshots;
  auto at = std::find_if(snapshots.begin(), snapshots.end(), [&](const Snapshot& s) { return s.tag == tag; });
  if (at == snapshots.end()) return true;
  const uint64_t previous = at == snapshots.begin() ? 0 : std::prev(at)->tag;
  if (reached(previous, tag)) return false;
  freed.push_back(at->state);
  snapshots.erase(at);
  if (snapshots.empty()) fChains.erase(chain);
  return true;
}

void HandOverHistory::sweep(std::vector<State>& freed) {
  if (fGone.empty()) return;
  std::vector<uint64_t> gone;
  gone.swap(fGone);
  std::sort(gone.begin(), gone.end());
  gone.erase(std::unique(gone.begin(), gone.end()), gone.end());
  for (uint64_t mark : gone) {
    if (fMarks.count(mark) != 0) continue;  // held again
    // Only a snapshot tagged at or after the mark and before the next one
    // may have had it as its only mark.
    auto next = fMarks.upper_bound(mark);
    for (auto at = fByTag.lower_bound(mark); at != fByTag.end() && (next == fMarks.end() || at->first < next->first);) {
      std::vector<Key>& keys = at->second;
      for (size_t i = 0; i < keys.size();) {
        if (dropIfUnreached(keys[i], at->first, freed)) {
          keys[i] = keys.back();
          keys.pop_back();
        } else {
          ++i;
        }
      }
      at = keys.empty() ? fByTag.erase(at) : std::next(at);
    }
  }
}

void HandOverHistory::release(Key key, std::vector<State>& freed) {
  auto chain = fChains.find(key);
  if (chain == fChains.end()) return;
  for (const Snapshot& s : chain->second.snapshots) {
    freed.push_back(s.state);
    auto tagged = fByTag.find(s.tag);
    if (tagged == fByTag.end()) continue;
    std::vector<Key>& keys = tagged->second;
    keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
    if (keys.empty()) fByTag.erase(tagged);
  }
  fChains.erase(chain);
}

void HandOverHistory::releaseAll(std::vector<State>& freed) {
  for (auto& chain : fChains)
    for (const Snapshot& s : chain.second.snapshots) freed.push_back(s.state);
  fChains.clear();
  fByTag.clear();
  fMarks.clear();
  fGone.clear();
}

size_t HandOverHistory::snapshotCount() const {
  size_t n = 0;
  for (const auto& chain : fChains) n += chain.second.snapshots.size();
  return n;
}

}  // namespace NIMBA
