#pragma once
// Handles of meta classes, types, data types and properties.
#include "nimba/NIMBA/Handle.h"
#include "nimba/NIMBA/MetaIntf.h"

namespace NIMBA {

NIMBA_DECLARE_HANDLE_PAIR(Type, NSInterface::TypeIntf, "src/nimba/export/include/nimba/NIMBA/Type_h", 84)
NIMBA_DECLARE_HANDLE_PAIR(DataType, NSInterface::DataTypeIntf, "src/nimba/export/include/nimba/NIMBA/DataType_h", 84)
NIMBA_DECLARE_HANDLE_PAIR(Class, NSInterface::ClassIntf, "src/nimba/export/include/nimba/NIMBA/Class_h", 84)
NIMBA_DECLARE_HANDLE_PAIR(Property, NSInterface::PropertyIntf, "src/nimba/export/include/nimba/NIMBA/Property_h", 84)

}  // namespace NIMBA
