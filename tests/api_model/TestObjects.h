// Small concrete API objects for the object-model tests, and a capture of the
// library's log records.
#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "flumen/api/FlumenObject.h"
#include "LogCapture.h"
#include "flumen/logging/Logger.h"

namespace ApiModelTest {

// What happened to the nodes of one test, in order: "init A", "finalize A", "delete A", "refresh A".
using Journal = std::vector<std::string>;

class Node : public API::AbstractObject {
public:
    Node(API::AbstractObject* parent, std::string label, std::shared_ptr<Journal> journal,
         std::string metaDataName = "Node")
        : API::AbstractObject(parent, metaDataName), label_(std::move(label)), journal_(std::move(journal)) {}
    ~Node() override { journal_->push_back("delete " + label_); }

    bool Initialize() override {
        journal_->push_back("init " + label_);
        if (failInitialize) throw std::runtime_error("init failed: " + label_);
        return API::AbstractObject::Initialize();
    }
    bool Finalize() override {
        journal_->push_back("finalize " + label_);
        if (failFinalize) throw std::logic_error("finalize failed: " + label_);
        if (failFinalizeOddly) throw 42;
        return API::AbstractObject::Finalize();
    }
    void RefreshImpl() override {
        journal_->push_back("refresh " + label_);
        if (failRefresh) throw std::runtime_error("refresh failed: " + label_);
    }

    const std::string& LabelGet() const { return label_; }

    bool failInitialize = false;
    bool failFinalize = false;
    bool failFinalizeOddly = false;
    bool failRefresh = false;

private:
    std::string label_;
    std::shared_ptr<Journal> journal_;
};

// A second class, for lookups by type.
class OtherNode : public Node {
public:
    using Node::Node;
    std::string OtherGet() const { return "other"; }
};

using Corvane::Testing::LogCapture;

}  // namespace ApiModelTest
