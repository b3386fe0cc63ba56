#pragma once
// Everything users of NIMBA's sequences need: the typed handles
// NIMBA::Sequence<T> / NIMBA::Iterator<T> / NIMBA::SequenceForEachRange<T>,
// the generic layer (NIMBA::Generic::SequenceIntf, Ref, SmartPtr), the proxies,
// the containers NIMBA::MultiIndexImpl<T> and the converters.
#include "nimba/NIMBA/ClassObject.h"
#include "nimba/NIMBA/ExternalToolInfo.h"
#include "nimba/kernel/containers/sequence/GenericVectorSequence.h"
#include "nimba/kernel/containers/sequence/SequenceConverters.h"
#include "nimba/kernel/containers/sequence/SequenceIntf.h"
#include "nimba/kernel/containers/sequence/SequenceProxy.h"
#include "nimba/kernel/containers/sequence/SequenceRef.h"
#include "nimba/kernel/containers/sequence/multi_index/MultiIndexImpl.h"

template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<NIMBA::ClassObject>{"NIMBA", "ClassObject"};
template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<NIMBA::StereotypeObject>{"NIMBA", "StereotypeObject"};
template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<NIMBA::ExternalToolInfo>{"NIMBA", "ExternalToolInfo"};
