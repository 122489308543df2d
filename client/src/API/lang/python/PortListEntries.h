// The port's three entries for a kind of object that it keeps a list of,
// written once: FlumenPort_<Kind>Add, FlumenPort_<Kind>Get and
// FlumenPort_<Kind>Remove, with the doc strings doc::<Kind>Add, doc::<Kind>Get
// and doc::<Kind>Remove of the binding file. Used in a chain of FlumenPort's entries:
//
//   module.more<API::FlumenPort>() FLUMEN_PORT_LIST_ENTRIES(RxTriggerBasic) FLUMEN_PORT_LIST_ENTRIES(TxStream);
#pragma once

#include "flumen/api/FlumenPort.h"
#include "runtime/Binding.h"

#define FLUMEN_PORT_LIST_ENTRIES(Kind)                                                  \
    .method<"FlumenPort_" #Kind "Add", &API::FlumenPort::Kind##Add>(doc::Kind##Add)    \
        .method<"FlumenPort_" #Kind "Get", &API::FlumenPort::Kind##Get>(doc::Kind##Get) \
        .method<"FlumenPort_" #Kind "Remove", &API::FlumenPort::Kind##Remove>(doc::Kind##Remove)
