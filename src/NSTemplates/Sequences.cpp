// The containers of the package's element types and of NIMBA's stereotype
// instances, made once here.
#include "NSTemplates/Sequences.h"
#include "TRAMEL/DiagramElement.h"
#include "TRAMEL/ElementTag.h"
#include "TRAMEL/GraphEdge.h"

template class NIMBA::MultiIndexImpl<TRAMEL::DiagramElement>;
template class NIMBA::MultiIndexImpl<TRAMEL::ElementTag>;
template class NIMBA::MultiIndexImpl<TRAMEL::GraphEdge>;
template class NIMBA::MultiIndexImpl<NIMBA::StereotypeObject>;
