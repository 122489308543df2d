/*
 * Derives wire names from type names; GetCommands has a fixed name.
 */
#include "flumen/rpc/Commands.h"

#include "flumen/rpc/Demangle.h"

namespace Corvane::RPC::Detail {

std::string CommandNameFromTypeName(const char* mangled) {
    std::string name = Demangle(mangled);
    // Stripped first: after the dot rewrite the prefix would not match.
    Replace(name, "Corvane::Communication::", "");
    Replace(name, "::", ".");
    return name;
}

std::string GetTypeName(Identity<GetCommands>) { return "RPC.Server.GetCommands"; }

}  // namespace Corvane::RPC::Detail
