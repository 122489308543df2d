// Everything a binding file needs to declare containers: the list, map and
// pair families, object lists, container views and the entries' doc strings.
#pragma once

#include "ContainerDocs.h"
#include "ContainerView.h"
#include "Map.h"
#include "ObjectList.h"
#include "Pair.h"
#include "Sequence.h"
