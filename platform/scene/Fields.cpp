/*
 * Turns values of a scene file into fields of the basic types, and tests loaded fields against the
 * rules listed with them. Each Read here checks the value's kind and range first and assigns the
 * field last, so a failed read leaves the field as it was and reports its reason through the
 * reader. Vectors, rotations and colour arrays share one path for numbers, which refuses what a
 * float cannot hold. BrokenFieldRule is a separate, later step: it looks at the field's memory
 * through its FieldOps, not at the file, so references must already be bound when it runs.
 */
#include "platform/scene/Fields.h"

#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "platform/scene/GameObject.h"

namespace engine {

namespace {
// Returns false, as Fail does, so callers can return it directly.
bool FailExpected(const FieldReader& r, const char* kind) { return r.Fail(std::string("expected ") + kind); }

// A number that a float holds finitely; anything else fails at `at` as not being `kind`.
bool ReadFloat(const FieldReader& value, const FieldReader& at, float& out, const char* kind) {
    // The limit is compared as a double, before narrowing, because converting a double beyond a
    // float's range is undefined. 1e39 is refused here, since the largest float is about 3.4e38.
    constexpr double LARGEST = std::numeric_limits<float>::max();
    if (!value.IsNumber()) return FailExpected(at, kind);
    // Written as a negated <= so that NaN, for which every comparison is false, is refused too.
    if (!(std::fabs(value.Number()) <= LARGEST)) {
        std::ostringstream number;
        number << value.Number();
        return at.Fail(std::string("expected ") + kind + ": " + number.str() + " is beyond a float's range");
    }
    out = static_cast<float>(value.Number());
    return true;
}

// Exactly `n` numbers into `out`.
bool ReadFloats(const FieldReader& r, float* out, size_t n, const char* kind) {
    // The exact size is checked before any element is read, which keeps the loop inside the
    // caller's buffer of n floats.
    if (!r.IsArray() || r.Size() != n) return FailExpected(r, kind);
    for (size_t i = 0; i < n; ++i) {
        // The whole array is passed as the place of failure, so the message "an array of 3
        // numbers" points at the array and not at one element. Elements before the bad one are
        // already in `out`, which is why callers pass a local buffer.
        if (!ReadFloat(r.Element(i), r, out[i], kind)) return false;
    }
    return true;
}

// "an Animator", "a Character".
std::string WithArticle(const char* name) {
    const bool vowel = std::strchr("AEIOUaeiou", name[0]) != nullptr;
    return std::string(vowel ? "an " : "a ") + name;
}

// "greater than 0", "0 or more", "between 0 and 31": the range a rule allows.
std::string RangeText(const FieldRules& r) {
    auto number = [](double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    };
    // An infinite bound stands for no bound. The last return assumes a minimum is set, so this is
    // meant for rules where HasRange() holds.
    const bool hasMin = r.min != -std::numeric_limits<double>::infinity();
    const bool hasMax = r.max != std::numeric_limits<double>::infinity();
    // Between(0, 180) gives "greater than 0 and less than 180", while InRange(0, 31) falls to the
    // next line and gives "between 0 and 31".
    if (hasMin && hasMax && (r.minExclusive || r.maxExclusive))
        return std::string(r.minExclusive ? "greater than " : "at least ") + number(r.min) +
               (r.maxExclusive ? " and less than " : " and at most ") + number(r.max);
    if (hasMin && hasMax) return "between " + number(r.min) + " and " + number(r.max);
    if (hasMax) return r.maxExclusive ? "less than " + number(r.max) : number(r.max) + " or less";
    return r.minExclusive ? "greater than " + number(r.min) : number(r.min) + " or more";
}

bool InRangeOf(const FieldRules& r, double v) {
    // NaN is out of range under every rule, even against an infinite bound, because both forms of
    // comparison are false for it.
    return (r.minExclusive ? v > r.min : v >= r.min) && (r.maxExclusive ? v < r.max : v <= r.max);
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
    // Steps over digit pairs after the '#': i is 0, 2, 4 for 7 characters, and also 6 for 9.
    // "#ff8000" gives 1, 128/255 (about 0.502) and 0, and alpha keeps its initial 1.
    for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Assigned only once all pairs have parsed, so a bad digit leaves the caller's colour alone.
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
    // The range is tested on the 64-bit value, before the cast could change it. A number written
    // as 3.0 has no Integer() and is refused as well.
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return r.Fail(std::string("expected ") + KIND + " that fits 32 bits");
    f = static_cast<int32_t>(*v);
    return true;
}

// Layer masks: a number, or the list of layer numbers whose bits are set.
bool FieldTraits<uint32_t>::Read(uint32_t& f, const FieldReader& r) {
    // A negative or too large number is not reported here; it falls through to the array test and
    // fails there with KIND.
    if (const std::optional<int64_t> v = r.Integer(); v && *v >= 0 && *v <= 0xffffffffLL) {
        f = static_cast<uint32_t>(*v);
        return true;
    }
    if (!r.IsArray()) return FailExpected(r, KIND);
    uint32_t mask = 0;
    for (size_t i = 0; i < r.Size(); ++i) {
        const std::optional<int64_t> layer = r.Element(i).Integer();
        if (!layer || *layer < 0 || *layer > 31) return r.Fail("expected layer numbers 0..31 in the mask list");
        // The range check above keeps the shift below 32 bits, and 1u makes bit 31 valid. [0, 3]
        // gives 1 | 8 = 9; a repeated layer changes nothing, and an empty list gives 0.
        mask |= 1u << *layer;
    }
    f = mask;
    return true;
}

bool FieldTraits<float>::Read(float& f, const FieldReader& r) { return ReadFloat(r, r, f, KIND); }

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
    // Written as three angles, the same shape Read takes.
    const Vector3 e = f.EulerAngles();
    w.Numbers(e.x, e.y, e.z);
}

bool FieldTraits<Color>::Read(Color& f, const FieldReader& r) {
    // A string that is not a hex colour is no array either, so it ends at the general failure
    // below.
    if (r.IsString() && ParseHexColor(r.String(), f)) return true;
    if (r.IsArray() && (r.Size() == 3 || r.Size() == 4)) {
        // With three numbers the fourth slot keeps its 1, which makes the colour opaque.
        float v[4] = {1, 1, 1, 1};
        if (!ReadFloats(r, v, r.Size(), KIND)) return false;
        f = {v[0], v[1], v[2], v[3]};
        return true;
    }
    return FailExpected(r, KIND);
}

std::string DescribeMissingTarget(const char* wanted) { return std::string("the object named has no ") + wanted; }

std::string ExpectedEnumValue(const char* const* names, size_t count) {
    std::string out = "expected one of";
    // For the names Static and Movable the text is "expected one of 0 (Static), 1 (Movable)".
    for (size_t i = 0; i < count; ++i) out += (i ? ", " : " ") + std::to_string(i) + " (" + names[i] + ")";
    return out;
}

// Rules are tested in a fixed order and the first broken one is returned: required, then where a
// reference may point, then range, then comparison with another field.
std::string BrokenFieldRule(const char* typeName, const FieldInfo& info, const GameObject* owner, size_t& element) {
    const FieldRules& r = info.rules;
    const std::string field = std::string(typeName) + "." + info.name;
    element = FieldOps::NO_ELEMENT;
    if (r.RequiredNow()) {
        assert(info.ops->unset && "Required() is for references and lists of them");
        // The pointer is tested again because the assert vanishes in builds with NDEBUG. An empty
        // list does not count as unset; only minElements can refuse it.
        if (info.ops->unset && info.ops->unset(info.field, element)) {
            std::string when;
            if (r.whenField) {
                when = std::string(" when ") + r.whenField + " is " + std::to_string(r.whenValue);
                if (r.whenValueName) when += std::string(" (") + r.whenValueName + ")";
            }
            const std::string target = WithArticle(info.ops->target ? info.ops->target : "value");
            if (element != FieldOps::NO_ELEMENT) return field + " must not hold null" + when + ": each names " + target;
            return field + " must be set" + when + ": a reference to " + target;
        }
        if (r.carries && info.ops->referent) {
            // A null holder skips the test, as there is no object to look at.
            const GameObject* holder = HolderOf(info.ops->referent(info.field));
            if (holder && !r.carries(holder))
                return field + " must name an object that also has " + WithArticle(r.carriesName);
        }
        if (r.minElements > 0 && info.ops->size && info.ops->size(info.field) < r.minElements) {
            return field + " must hold at least " + std::to_string(r.minElements) + " references to " +
                   (info.ops->target ? info.ops->target : "objects");
        }
    }
    // Outside the required block, so these limits bind a reference that is set even when its
    // requirement does not apply now.
    if ((r.onRefused || r.withinOwnObject) && info.ops->referent) {
        const GameObject* holder = HolderOf(info.ops->referent(info.field));
        if (holder && r.onRefused && r.onRefused(holder))
            return field + " must not name " + WithArticle(r.onRefusedName) +
                   " or an object under one: a cut destroys what it names";
        if (holder && r.withinOwnObject && owner && !holder->GetTransform()->IsChildOf(owner->GetTransform()))
            return field + " must name its own object or one under it: a cut copies the object with what it names";
    }
    if (r.HasRange()) {
        assert(info.ops->numbers && "range rules are for numbers");
        // Sized for the most numbers a type may report; a Numbers function that wrote more would
        // overrun it.
        double numbers[FieldOps::MAX_NUMBERS];
        const size_t count = info.ops->numbers ? info.ops->numbers(info.field, numbers) : 0;
        for (size_t i = 0; i < count; ++i) {
            if (!InRangeOf(r, numbers[i])) return field + " must be " + RangeText(r);
        }
    }
    if (r.aboveField) {
        assert(info.ops->numbers && "a rule on numbers");
        double numbers[FieldOps::MAX_NUMBERS];
        const size_t count = info.ops->numbers ? info.ops->numbers(info.field, numbers) : 0;
        for (size_t i = 0; i < count; ++i) {
            // Equal values break the rule, and so does NaN. aboveValue was copied when the fields
            // were listed, so the rules must be listed afresh after the other field changes.
            if (!(numbers[i] > r.aboveValue)) {
                std::ostringstream other;
                other << r.aboveValue;
                return field + " must be greater than " + typeName + "." + r.aboveField + " (" + other.str() + ")";
            }
        }
    }
    return {};
}

}  // namespace engine
