// The roots of the API classes: AbstractObject and AbstractRefreshableResult.
// Python only ever borrows API objects; every Python object of one dies with
// it (its back reference is attached when the object first reaches Python),
// and never stands for another object at the same address (by its serial).
#include "TableOrder.h"
#include "ApiBackReference.h"
#include "runtime/Binding.h"

#include "flumen/api/AbstractRefreshableResult.h"

namespace {

using namespace PythonBinding;

namespace doc {
constexpr const char* DescriptionGet =
    "\n\nGets a textual description for the current object\n\n"
    ":param format: The format of the description; only DescriptionFormat_PlainText exists\n"
    ":type format: int\n"
    ":return: The description of the object and of everything below it\n"
    ":rtype: str\n\n"
    "Example\n\n"
    ".. code-block:: python\n"
    "   :emphasize-lines: 1\n\n"
    "   from flumenll import flumen\n"
    "   server = flumen.Flumen.InstanceGet().ServerAdd('10.10.1.202')\n"
    "   print(server.DescriptionGet())\n\n\n";
constexpr const char* Refresh =
    "\n\nRetrieves the latest data from the server.\n\n"
    "On a history object the call moves the samples from the server-side buffer into the API "
    "object. The last sample is always the running one; when a sample is closed, the oldest "
    "sample in the buffer is removed.\n\n"
    "Example\n\n"
    ".. code-block:: python\n"
    "   :emphasize-lines: 1\n\n"
    "   result.Refresh()\n"
    "   print(result.DescriptionGet())\n\n\n";
}  // namespace doc

const BindingFile objectBase(TableOrder::ObjectBase, [](Module& module) {
    module.cls<API::AbstractObject>("AbstractObject")
        .backReference<&apiBackReferenceOf>()
        .liveSerial<&apiLiveSerialOf>()
        .overloaded<"AbstractObject_DescriptionGet",
                    Form<&API::AbstractObject::DescriptionGet, "API::AbstractObject::DescriptionGet">,
                    Form<&API::AbstractObject::DescriptionGet, "API::AbstractObject::DescriptionGet",
                         Defaults<API::DescriptionFormat::PlainText>>>(doc::DescriptionGet)
        .method<"AbstractObject_Refresh", &API::AbstractObject::Refresh>(doc::Refresh);

    // Results belong to the API tree too: deleting one that Python does not own is refused.
    module.cls<API::AbstractRefreshableResult, API::AbstractObject>("AbstractRefreshableResult")
        .destructor<"delete_AbstractRefreshableResult">();
});

}  // namespace
