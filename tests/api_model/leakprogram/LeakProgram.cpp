// A program whose exit shows the leak report.
//   leak_program clean   creates and destroys objects: the report stays empty
//   leak_program two     leaves two objects alive and prints, on standard
//                        output, the lines the report should hold for them
#include <algorithm>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "flumen/api/ChildObjects.h"
#include "flumen/api/FlumenObject.h"

namespace LeakProgram {

class Widget : public API::AbstractObject {
public:
    explicit Widget(API::AbstractObject* parent) : API::AbstractObject(parent, "Widget") {}
    bool Initialize() override { return API::AbstractObject::Initialize(); }
    bool Finalize() override { return API::AbstractObject::Finalize(); }
};

class Gadget : public Widget {
public:
    using Widget::Widget;
};

}  // namespace LeakProgram

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "clean") {
        API::ChildObjects<LeakProgram::Widget> owned;
        auto* parent = owned.Add(new LeakProgram::Widget(nullptr));
        owned.Add(new LeakProgram::Gadget(parent));
        LeakProgram::Widget local(nullptr);
        return 0;
    }
    if (mode == "two") {
        auto* widget = new LeakProgram::Widget(nullptr);
        auto* gadget = new LeakProgram::Gadget(widget);
        std::vector<std::pair<const API::CountedInstance*, std::string>> expected{
            {widget, "LeakProgram::Widget"}, {gadget, "LeakProgram::Gadget"}};
        std::sort(expected.begin(), expected.end());
        for (const auto& [address, type] : expected) std::cout << static_cast<const void*>(address) << ' ' << type << '\n';
        return 0;
    }
    return 2;
}
