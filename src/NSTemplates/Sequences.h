#pragma once
// The sequence element names of the package's element types; every
// container or view of them needs these before it is instantiated.
#include "TRAMEL/Handles.h"
#include "nimba/NIMBA/Sequence.h"

NIMBA_SEQUENCE_ELEMENT_NAME(TRAMEL::DiagramElement, "TRAMEL", "DiagramElement")
NIMBA_SEQUENCE_ELEMENT_NAME(TRAMEL::ElementTag, "TRAMEL", "ElementTag")
NIMBA_SEQUENCE_ELEMENT_NAME(TRAMEL::GraphEdge, "TRAMEL", "GraphEdge")
