#pragma once
// FieldReader: one value of a scene file as a field reads it, with its place in
// the file (its JSON path) and the context its failures and references go to.
//
// Components and engine modules read their values only through this class; the
// JSON library behind it is seen by the scene loader alone (FieldSource is its
// side of the contract). A reader is a small value: copy it freely, but keep the
// reader a child came from alive while the child is used (a child refers to it
// for its path), and the document alive while any reader of it is used.
//
//   bool Read(Vector3& f, const FieldReader& r) {
//       if (!r.IsArray() || r.Size() != 3) return r.Fail("expected an array of 3 numbers");
//       for (size_t i = 0; i < 3; ++i) { const FieldReader e = r.Element(i); ... }
//   }

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FieldReader;
class GameObject;

// The kinds a value of a scene file can have (JSON's).
enum class FieldKind { Null, Boolean, Number, String, Array, Object };

// Binds a resolved reference: receives the object the reference text names and
// returns an error text, empty on success.
using ReferenceBinder = std::function<std::string(GameObject*)>;

// Where the failures and the references met while reading go: the scene loader
// (which prefixes the file and JSON path), or a section reader. One per read.
class FieldReadContext {
public:
    virtual ~FieldReadContext() = default;
    // Records that the value `at` is wrong. The first failure of a read is the one reported.
    virtual void Fail(const FieldReader& at, const std::string& reason) = 0;
    // Queues the reference `text` ("#Root/Child" or "@dir/file.json") held by `at`
    // for resolution once the whole file is built; `bind` gets the object it names.
    virtual void DeferReference(const FieldReader& at, const std::string& text, ReferenceBinder bind) = 0;
    // Queues a check of the value `at` that can only be made once the whole load is done
    // (its sections read): `check` returns the reason it fails, empty when it passes. By
    // default it is made at once.
    virtual void DeferCheck(const FieldReader& at, std::function<std::string()> check);
};

// A parsed document as readers walk it, implemented over the JSON library by the
// scene loader. A node is the implementation's value, valid while the document lives.
// Asking a node for what its kind does not hold gives a neutral value (false, 0, "",
// no elements), never undefined behaviour.
class FieldSource {
public:
    using Node = const void*;
    // A member of an object: its value and its name (owned by the document).
    struct Member {
        Node value = nullptr;  // nullptr: no such member
        const std::string* key = nullptr;
    };
    // Receives the members of an object, one call each; returns false to stop.
    class MemberVisitor {
    public:
        virtual bool Visit(const Member& member) const = 0;

    protected:
        ~MemberVisitor() = default;
    };

    virtual ~FieldSource() = default;
    virtual FieldKind KindOf(Node node) const = 0;
    virtual bool BooleanOf(Node node) const = 0;
    virtual double NumberOf(Node node) const = 0;
    // The value when it is written as a whole number that fits 64 bits; else nullopt.
    virtual std::optional<int64_t> IntegerOf(Node node) const = 0;
    virtual const std::string& StringOf(Node node) const = 0;
    // Elements of an array, members of an object; 0 for any other kind.
    virtual size_t SizeOf(Node node) const = 0;
    // Element `index` (< SizeOf) of an array.
    virtual Node ElementOf(Node node, size_t index) const = 0;
    // The member named `key` of an object; {} when there is none or `node` is no object.
    virtual Member MemberOf(Node node, std::string_view key) const = 0;
    // Visits the members of an object in the document's order; false when the visitor stopped.
    virtual bool ForEachMemberOf(Node node, const MemberVisitor& visitor) const = 0;
};

// One value being read. See the top of this file for lifetimes.
class FieldReader {
public:
    // The top of a document, or of a part read on its own (its path starts there).
    FieldReader(const FieldSource& source, FieldSource::Node node, FieldReadContext& context)
        : source_(&source), node_(node), context_(&context) {}

    FieldKind Kind() const { return source_->KindOf(node_); }
    bool IsNull() const { return Kind() == FieldKind::Null; }
    bool IsBoolean() const { return Kind() == FieldKind::Boolean; }
    bool IsNumber() const { return Kind() == FieldKind::Number; }
    bool IsString() const { return Kind() == FieldKind::String; }
    bool IsArray() const { return Kind() == FieldKind::Array; }
    bool IsObject() const { return Kind() == FieldKind::Object; }

    bool Boolean() const { return source_->BooleanOf(node_); }
    // Any number, as a double.
    double Number() const { return source_->NumberOf(node_); }
    // A number written as a whole number that fits 64 bits (not 3.0, not 2^64); else nullopt.
    std::optional<int64_t> Integer() const { return source_->IntegerOf(node_); }
    const std::string& String() const { return source_->StringOf(node_); }

    // Elements of an array, members of an object; 0 for any other kind.
    size_t Size() const { return source_->SizeOf(node_); }
    // Element `index` (< Size()) of an array.
    FieldReader Element(size_t index) const { return {*this, source_->ElementOf(node_, index), nullptr, index}; }
    // The member `key` of an object, or nullopt (also when this is no object).
    std::optional<FieldReader> Member(std::string_view key) const;
    bool Has(std::string_view key) const { return source_->MemberOf(node_, key).value != nullptr; }
    // Calls visit(const FieldReader& member) for each member of an object, in the
    // document's order, until it returns false; false when it stopped early.
    template <class F>
    bool ForEachMember(F&& visit) const;

    // The member name of this value in its parent object, or nullptr (an element, the top).
    const std::string* Key() const { return key_; }
    // The index of this value in its parent array (when it has a parent and no key).
    size_t Index() const { return index_; }
    // The reader this one came from, or nullptr at the top.
    const FieldReader* Parent() const { return parent_; }
    // The JSON pointer of this value from the top ("/objects/0/name"; "/" at the top).
    std::string Path() const;

    // Reports that this value is wrong, through the context. Returns false, so that a
    // reader can `return r.Fail("expected ...")`.
    bool Fail(const std::string& reason) const;
    // Queues a reference held by this value (see FieldReadContext::DeferReference).
    void DeferReference(const std::string& text, ReferenceBinder bind) const;
    // Queues a check of this value for the end of the load (see FieldReadContext::DeferCheck).
    void DeferCheck(std::function<std::string()> check) const { context_->DeferCheck(*this, std::move(check)); }
    FieldReadContext& Context() const { return *context_; }

private:
    FieldReader(const FieldReader& parent, FieldSource::Node node, const std::string* key, size_t index)
        : source_(parent.source_), node_(node), context_(parent.context_), parent_(&parent), key_(key), index_(index) {}

    const FieldSource* source_;
    FieldSource::Node node_;
    FieldReadContext* context_;
    const FieldReader* parent_ = nullptr;  // not owned; outlives this reader
    const std::string* key_ = nullptr;     // owned by the document
    size_t index_ = 0;
};

template <class F>
bool FieldReader::ForEachMember(F&& visit) const {
    struct Adapter final : FieldSource::MemberVisitor {
        const FieldReader& parent;
        F& f;
        Adapter(const FieldReader& p, F& fn) : parent(p), f(fn) {}
        bool Visit(const FieldSource::Member& m) const override { return f(FieldReader(parent, m.value, m.key, 0)); }
    } adapter(*this, visit);
    return source_->ForEachMemberOf(node_, adapter);
}

}  // namespace engine
