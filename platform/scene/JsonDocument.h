#pragma once
// The JSON library behind FieldReader and FieldWriter. Private to the scene
// loader: only platform/scene's .cpp files include this header, so no component
// header (and no translation unit of the game) parses the library.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/FieldDocument.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/FieldWriter.h"

namespace engine {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;  // keeps members in the order written

// One parsed file, read through FieldReader (see FieldDocument for what it refuses).
class JsonDocument final : public FieldDocument, public FieldSource {
public:
    // Parses `text`; on failure returns nullptr with `fault`.
    static std::unique_ptr<JsonDocument> Parse(std::string_view text, bool comments, Fault& fault);
    explicit JsonDocument(Json root) : root_(std::move(root)) {}

    const Json& Root() const { return root_; }
    // A reader of `node` (a value of this document) as the top of a read reporting into `context`.
    FieldReader Reader(const Json& node, FieldReadContext& context) const { return {*this, &node, context}; }
    FieldReader Reader(FieldReadContext& context) const override { return Reader(root_, context); }

    FieldKind KindOf(Node node) const override;
    bool BooleanOf(Node node) const override;
    double NumberOf(Node node) const override;
    std::optional<int64_t> IntegerOf(Node node) const override;
    const std::string& StringOf(Node node) const override;
    size_t SizeOf(Node node) const override;
    Node ElementOf(Node node, size_t index) const override;
    Member MemberOf(Node node, std::string_view key) const override;
    bool ForEachMemberOf(Node node, const MemberVisitor& visitor) const override;

private:
    Json root_;
};

// Builds a JSON value from FieldWriter calls, members in the order written. Reference
// texts come from `name`.
class JsonFieldWriter final : public FieldWriter {
public:
    // How a reference to an object is written: its text, or empty for null.
    using ReferenceNamer = std::function<std::string(ObjectId)>;
    explicit JsonFieldWriter(ReferenceNamer name) : name_(std::move(name)) {}

    // The value written since the last Take(); the writer starts afresh.
    OrderedJson Take();

    void Null() override { Put(nullptr); }
    void Boolean(bool value) override { Put(value); }
    void Integer(int64_t value) override { Put(value); }
    void Number(double value) override { Put(value); }
    void String(std::string_view value) override { Put(std::string(value)); }
    void BeginArray() override { Open(OrderedJson::array()); }
    void EndArray() override { Close(); }
    void BeginObject() override { Open(OrderedJson::object()); }
    void Key(std::string_view name) override { key_ = std::string(name); }
    void EndObject() override { Close(); }
    void Reference(ObjectId id) override;

private:
    void Put(OrderedJson value);
    void Open(OrderedJson container);
    void Close();

    ReferenceNamer name_;
    OrderedJson done_;                   // the finished top value
    std::vector<OrderedJson> open_;      // arrays and objects being filled, innermost last
    std::vector<std::string> openKeys_;  // the key each open container goes under in its parent
    std::string key_;                    // the member name of the next value inside an object
};

}  // namespace engine
