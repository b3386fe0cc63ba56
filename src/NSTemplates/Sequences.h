#pragma once
// The sequence element names of the package's element types; every
// container or view of them needs these before it is instantiated.
#include "TRAMEL/Fwd.h"
#include "nimba/NIMBA/Sequence.h"

template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<TRAMEL::DiagramElement>{"TRAMEL", "DiagramElement"};
template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<TRAMEL::ElementTag>{"TRAMEL", "ElementTag"};
template <>
inline constexpr NIMBA::ElementName NIMBA::sequenceElementName<TRAMEL::GraphEdge>{"TRAMEL", "GraphEdge"};
