// The container types that are not lists of one subsystem's classes: the
// iterator, the value lists, the map, the pair, and the lists of the object
// bases (AbstractObjectList, AbstractRefreshableResultList).
#include "TableOrder.h"
#include "containers/Containers.h"

#include "flumen/api/AbstractRefreshableResult.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace PythonBinding;
using namespace PythonBinding::Containers;

// The containers file registers under its TableOrder::Containers slot, and the lambda runs with
// the module to declare each type in it; the shared iterator type is declared here before any
// sequence, map or pair.
const BindingFile containers(TableOrder::Containers, [](Module& module) {
    declareContainerIterator(module);

    // Each sequence is given two spellings of its C++ type, the first in fixed-width names such as
    // int64 and the second in builtin names such as long long; here they differ only in how the
    // element type is written.
    declareSequence<"Int64List", std::vector<std::int64_t>>(module, "std::vector< int64 >", "std::vector< long long >");
    declareSequence<"IntegerList", std::vector<int>>(module, "std::vector< int >", "std::vector< int >");
    declareSequence<"Buffer", std::vector<std::uint8_t>>(module, "std::vector< u_int8 >",
                                                          "std::vector< unsigned char >");
    // StringList is the only sequence here given extra operations: Append, Clear, and a Size
    // documented with docs::sizeDeprecatedPrivate.
    declareSequence<"StringList", std::vector<std::string>, Append, Doc<Size, docs::sizeDeprecatedPrivate>, Clear>(
        module, "std::vector< std::string >", "std::vector< std::string >");
    // The map adds a third spelling, for its comparator, which is written with the builtin element
    // name.
    declareMap<"Int64StringMap", std::map<std::int64_t, std::string>>(
        module, "std::map< int64_t,std::string >", "std::map< long long,std::string >", "std::less< long long >");
    // The pair also takes its element type's builtin spelling as a template argument, next to its
    // two type spellings.
    declarePair<"Int64Pair", std::pair<std::int64_t, std::int64_t>, "long long">(module, "std::pair< int64,int64 >",
                                                                                   "std::pair< long long,long long >");

    // Lists of the two object bases hold pointers of the base class, so a list can carry objects
    // of any class derived from it; both get Append and the same deprecated Size documentation as
    // StringList.
    objectList<"AbstractObjectList", API::AbstractObject, Append, Doc<Size, docs::sizeDeprecatedPrivate>>(module);
    objectList<"AbstractRefreshableResultList", API::AbstractRefreshableResult, Append,
               Doc<Size, docs::sizeDeprecatedPrivate>>(module);
});

}  // namespace
