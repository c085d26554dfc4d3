/*
 * Reads slice borders from field data and registers five UI component types with the engine.
 */
#include <cmath>
#include <string>

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

// Assigns f only once all four values pass, so a failed read leaves the old border. The number 8
// gives {8, 8, 8, 8}; an array needs exactly four numbers.
bool FieldTraits<SliceBorder>::Read(SliceBorder& f, const FieldReader& r) {
    float v[4] = {0, 0, 0, 0};
    if (r.IsNumber()) {
        v[0] = v[1] = v[2] = v[3] = static_cast<float>(r.Number());
    } else if (r.IsArray() && r.Size() == 4) {
        for (size_t i = 0; i < 4; ++i) {
            const FieldReader e = r.Element(i);
            if (!e.IsNumber()) return e.Fail(std::string("expected ") + KIND);
            v[i] = static_cast<float>(e.Number());
        }
    } else {
        return r.Fail(std::string("expected ") + KIND);
    }
    for (const float x : v) {
        // Negated so that NaN, which fails every comparison, is rejected too.
        if (!(x >= 0.0f) || !std::isfinite(x)) return r.Fail(std::string("expected ") + KIND);
    }
    f = {v[0], v[1], v[2], v[3]};
    return true;
}

ENGINE_REGISTER_COMPONENT(Image);
ENGINE_REGISTER_COMPONENT(CanvasGroup);
ENGINE_REGISTER_COMPONENT(Text);
ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(RectTransform);

}  // namespace engine
