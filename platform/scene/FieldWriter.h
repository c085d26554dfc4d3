#pragma once
// FieldWriter: receives the values of fields being written out (a scene dump),
// in the JSON shapes a scene file holds, without the writer seeing the JSON
// library (the scene writer implements it).
//
// Calls nest like the JSON they stand for:
//   value  := Null | Boolean | Integer | Number | String | Reference
//           | BeginArray value* EndArray | BeginObject (Key value)* EndObject

#include <cstdint>
#include <string_view>

#include "platform/core/Object.h"

namespace engine {

class FieldWriter {
public:
    virtual ~FieldWriter() = default;
    virtual void Null() = 0;
    virtual void Boolean(bool value) = 0;
    virtual void Integer(int64_t value) = 0;
    virtual void Number(double value) = 0;
    virtual void String(std::string_view value) = 0;
    virtual void BeginArray() = 0;
    virtual void EndArray() = 0;
    virtual void BeginObject() = 0;
    // Names the member whose value comes next.
    virtual void Key(std::string_view name) = 0;
    virtual void EndObject() = 0;
    // Writes how a scene file names the object `id` (or the object holding the component
    // `id`): "#Root/Child", "@dir/file.json"; null when it cannot be named from the file.
    virtual void Reference(ObjectId id) = 0;

    // An array of numbers (vectors, colours, Euler angles).
    template <class... N>
    void Numbers(N... values) {
        BeginArray();
        (Number(static_cast<double>(values)), ...);
        EndArray();
    }
};

}  // namespace engine
