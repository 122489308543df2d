#include "Entry.h"

namespace PythonBinding {

namespace {

// True when form `a` is to be tried before form `b`.
bool triedBefore(const FormInfo& a, const FormInfo& b) {
    if (a.given != b.given) return false;
    for (std::size_t index = 0; index < a.given; ++index) {
        if (a.kindAt(index) == b.kindAt(index)) continue;
        return a.rankAt(index) < b.rankAt(index);
    }
    return false;
}

}  // namespace

std::vector<std::size_t> tryingOrder(const std::vector<FormInfo>& forms) {
    // Each form goes before the first placed form that it must precede, so
    // forms that do not compete keep their declaration order.
    std::vector<std::size_t> order;
    for (std::size_t form = 0; form < forms.size(); ++form) {
        auto position = order.begin();
        while (position != order.end() && !triedBefore(forms[form], forms[*position])) ++position;
        order.insert(position, form);
    }
    return order;
}

}  // namespace PythonBinding
