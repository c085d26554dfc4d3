#include "platform/scene/Fields.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
bool ReadFloats(const Json& j, float* out, size_t n, FieldReadContext& c, const char* kind) {
    if (!j.is_array() || j.size() != n) {
        c.Fail(std::string("expected ") + kind);
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) {
            c.Fail(std::string("expected ") + kind);
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

int HexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}
}  // namespace

bool FieldTraits<bool>::Read(bool& f, const Json& j, FieldReadContext& c) {
    if (!j.is_boolean()) {
        c.Fail(std::string("expected ") + KIND);
        return false;
    }
    f = j.get<bool>();
    return true;
}

bool FieldTraits<int32_t>::Read(int32_t& f, const Json& j, FieldReadContext& c) {
    if (!j.is_number_integer() || j.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        j.get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        c.Fail(std::string("expected ") + KIND + " that fits 32 bits");
        return false;
    }
    f = static_cast<int32_t>(j.get<int64_t>());
    return true;
}

// Layer masks: a number, or the list of layer numbers whose bits are set.
bool FieldTraits<uint32_t>::Read(uint32_t& f, const Json& j, FieldReadContext& c) {
    if (j.is_number_integer() && j.get<int64_t>() >= 0 && j.get<int64_t>() <= 0xffffffffLL) {
        f = static_cast<uint32_t>(j.get<int64_t>());
        return true;
    }
    if (j.is_array()) {
        uint32_t mask = 0;
        for (const Json& e : j) {
            if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > 31) {
                c.Fail("expected layer numbers 0..31 in the mask list");
                return false;
            }
            mask |= 1u << e.get<int>();
        }
        f = mask;
        return true;
    }
    c.Fail(std::string("expected ") + KIND);
    return false;
}

bool FieldTraits<float>::Read(float& f, const Json& j, FieldReadContext& c) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) {
        c.Fail(std::string("expected ") + KIND);
        return false;
    }
    f = j.get<float>();
    return true;
}

bool FieldTraits<std::string>::Read(std::string& f, const Json& j, FieldReadContext& c) {
    if (!j.is_string()) {
        c.Fail(std::string("expected ") + KIND);
        return false;
    }
    f = j.get<std::string>();
    return true;
}

bool FieldTraits<Vector2>::Read(Vector2& f, const Json& j, FieldReadContext& c) {
    float v[2];
    if (!ReadFloats(j, v, 2, c, KIND)) return false;
    f = {v[0], v[1]};
    return true;
}

bool FieldTraits<Vector3>::Read(Vector3& f, const Json& j, FieldReadContext& c) {
    float v[3];
    if (!ReadFloats(j, v, 3, c, KIND)) return false;
    f = {v[0], v[1], v[2]};
    return true;
}

bool FieldTraits<Quaternion>::Read(Quaternion& f, const Json& j, FieldReadContext& c) {
    float v[3];
    if (!ReadFloats(j, v, 3, c, KIND)) return false;
    f = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}

Json FieldTraits<Quaternion>::Write(const Quaternion& f, FieldWriteContext&) {
    const Vector3 e = f.EulerAngles();
    return Json::array({e.x, e.y, e.z});
}

bool FieldTraits<Color>::Read(Color& f, const Json& j, FieldReadContext& c) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            bool ok = true;
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
                ok = ok && hi >= 0 && lo >= 0;
                ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                f = {ch[0], ch[1], ch[2], ch[3]};
                return true;
            }
        }
    } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        if (ReadFloats(j, v, j.size(), c, KIND)) {
            f = {v[0], v[1], v[2], v[3]};
            return true;
        }
        return false;
    }
    c.Fail(std::string("expected ") + KIND);
    return false;
}

std::string DescribeMissingTarget(const char* wanted) { return std::string("the object named has no ") + wanted; }

}  // namespace engine
