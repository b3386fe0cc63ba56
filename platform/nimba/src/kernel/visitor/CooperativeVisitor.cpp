/*
 * Numbers classes within each visitation domain and stores, per class, which cast function serves
 * which number. GetTag hands out the numbers, a separate table binds names to ClassInfo records,
 * and registerCast files a function under the domain and class tags of such a record.
 */
#include "nimba/kernel/visitor/CooperativeVisitor.h"

#include <map>
#include <string>
#include <typeindex>
#include <vector>

namespace NIMBA {

VisitationDomain::~VisitationDomain() {}

namespace CooperativeVisitor {
namespace internal {

RootVisitationDomain::~RootVisitationDomain() {}

namespace {
// Per domain, the tags handed out so far; tags count from 0 in each domain.
std::map<std::type_index, std::map<std::type_index, size_t> >& tagTable() {
  static std::map<std::type_index, std::map<std::type_index, size_t> > sTable;
  return sTable;
}
std::map<std::string, ClassInfo>& nameTable() {
  static std::map<std::string, ClassInfo> sNames;
  return sNames;
}
}  // namespace

size_t GetTag(const std::type_info& cls, const std::type_info& domain) {
  std::map<std::type_index, size_t>& tags = tagTable()[std::type_index(domain)];
  auto it = tags.find(std::type_index(cls));
  if (it != tags.end()) return it->second;
  // Taken before the insertion, so the first class of a domain gets 0 and the next 1. Tags are not
  // removed, which keeps them dense and fit as array indexes.
  size_t tag = tags.size();
  tags.emplace(std::type_index(cls), tag);
  return tag;
}

bool BindTagToName(const char* name, const ClassInfo& info) {
  if (name == nullptr) return false;
  // A name bound again takes the newer info.
  nameTable()[name] = info;
  return true;
}

bool LookupTagByName(const char* name, ClassInfo& out) {
  if (name == nullptr) return false;
  auto it = nameTable().find(name);
  if (it == nameTable().end()) return false;
  out = it->second;
  return true;
}

ClassMetaInfo::ClassMetaInfo() {
  // Real casts therefore start at 1, which leaves 0 free as the mark for none.
  castFunctions.grow(1);  // entry 0: no cast
}

ClassMetaInfo::~ClassMetaInfo() {
  bases.release();
  castFunctions.release();
  // The rows hold storage of their own and must go before the array that contains them.
  for (size_t i = 0; i < castIndex.size; ++i) castIndex.data[i].release();
  castIndex.release();
}

void ClassMetaInfo::registerCast(const ClassInfo& info, CastFunction fn) {
  size_t at = castFunctions.size;
  castFunctions.grow(at + 1);
  castFunctions.data[at] = fn;
  // Grown before the row is referenced, since growing may move the rows. The first cast, for
  // domain tag 2 and class tag 3, puts 1 at castIndex[2][3].
  castIndex.grow(info.domainTag + 1);
  LightVector<size_t>& row = castIndex.data[info.domainTag];
  row.grow(info.classTag + 1);
  row.data[info.classTag] = at;
}

}  // namespace internal
}  // namespace CooperativeVisitor
}  // namespace NIMBA
