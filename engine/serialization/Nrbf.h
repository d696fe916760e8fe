#pragma once
// The MS-NRBF codec in one include: object model, reader and writer (see README.md).
#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfClass.h"
#include "engine/serialization/NrbfEnums.h"
#include "engine/serialization/NrbfError.h"
#include "engine/serialization/NrbfGraph.h"
#include "engine/serialization/NrbfMemberType.h"
#include "engine/serialization/NrbfPrimitives.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfValue.h"
#include "engine/serialization/NrbfWriter.h"
