/*
 * Lets headers name these templates without Boost's full container headers.
 */
#pragma once
#include <boost/multi_index/identity_fwd.hpp>

namespace NIMBA {
// A later declaration in the same translation unit must not repeat these defaults.
template <class T, bool Unique = true, class KeyExtractor = boost::multi_index::identity<T> >
class MultiIndexImpl;
template <class T>
class CountedMultiIndexImpl;
}  // namespace NIMBA
