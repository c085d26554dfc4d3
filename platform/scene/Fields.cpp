#include "platform/scene/Fields.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
bool FailExpected(const FieldReader& r, const char* kind) { return r.Fail(std::string("expected ") + kind); }

// Exactly `n` numbers into `out`.
bool ReadFloats(const FieldReader& r, float* out, size_t n, const char* kind) {
    if (!r.IsArray() || r.Size() != n) return FailExpected(r, kind);
    for (size_t i = 0; i < n; ++i) {
        const FieldReader e = r.Element(i);
        if (!e.IsNumber()) return FailExpected(r, kind);
        out[i] = static_cast<float>(e.Number());
    }
    return true;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa" into channels 0..1; false when the text is neither.
bool ParseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}
}  // namespace

bool FieldTraits<bool>::Read(bool& f, const FieldReader& r) {
    if (!r.IsBoolean()) return FailExpected(r, KIND);
    f = r.Boolean();
    return true;
}

bool FieldTraits<int32_t>::Read(int32_t& f, const FieldReader& r) {
    const std::optional<int64_t> v = r.Integer();
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return r.Fail(std::string("expected ") + KIND + " that fits 32 bits");
    f = static_cast<int32_t>(*v);
    return true;
}

// Layer masks: a number, or the list of layer numbers whose bits are set.
bool FieldTraits<uint32_t>::Read(uint32_t& f, const FieldReader& r) {
    if (const std::optional<int64_t> v = r.Integer(); v && *v >= 0 && *v <= 0xffffffffLL) {
        f = static_cast<uint32_t>(*v);
        return true;
    }
    if (!r.IsArray()) return FailExpected(r, KIND);
    uint32_t mask = 0;
    for (size_t i = 0; i < r.Size(); ++i) {
        const std::optional<int64_t> layer = r.Element(i).Integer();
        if (!layer || *layer < 0 || *layer > 31) return r.Fail("expected layer numbers 0..31 in the mask list");
        mask |= 1u << *layer;
    }
    f = mask;
    return true;
}

bool FieldTraits<float>::Read(float& f, const FieldReader& r) {
    if (!r.IsNumber() || !std::isfinite(r.Number())) return FailExpected(r, KIND);
    f = static_cast<float>(r.Number());
    return true;
}

bool FieldTraits<std::string>::Read(std::string& f, const FieldReader& r) {
    if (!r.IsString()) return FailExpected(r, KIND);
    f = r.String();
    return true;
}

bool FieldTraits<Vector2>::Read(Vector2& f, const FieldReader& r) {
    float v[2];
    if (!ReadFloats(r, v, 2, KIND)) return false;
    f = {v[0], v[1]};
    return true;
}

bool FieldTraits<Vector3>::Read(Vector3& f, const FieldReader& r) {
    float v[3];
    if (!ReadFloats(r, v, 3, KIND)) return false;
    f = {v[0], v[1], v[2]};
    return true;
}

bool FieldTraits<Quaternion>::Read(Quaternion& f, const FieldReader& r) {
    float v[3];
    if (!ReadFloats(r, v, 3, KIND)) return false;
    f = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}

void FieldTraits<Quaternion>::Write(const Quaternion& f, FieldWriter& w) {
    const Vector3 e = f.EulerAngles();
    w.Numbers(e.x, e.y, e.z);
}

bool FieldTraits<Color>::Read(Color& f, const FieldReader& r) {
    if (r.IsString() && ParseHexColor(r.String(), f)) return true;
    if (r.IsArray() && (r.Size() == 3 || r.Size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        if (!ReadFloats(r, v, r.Size(), KIND)) return false;
        f = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return FailExpected(r, KIND);
}

std::string DescribeMissingTarget(const char* wanted) { return std::string("the object named has no ") + wanted; }

}  // namespace engine
