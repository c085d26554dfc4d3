/*
 * Links each child reader to its parent by address, so that a failure handed to the context can be
 * traced back up to the top value and named by its JSON pointer.
 */
#include "platform/scene/FieldReader.h"

#include <vector>

namespace engine {

namespace {
// JSON pointer escaping of one path segment.
void AppendEscaped(std::string& out, const std::string& segment) {
    // One pass over the input, so the ~ of an escape already written is not escaped again: "a/b~"
    // gives "a~1b~0".
    for (char ch : segment) {
        if (ch == '~')
            out += "~0";
        else if (ch == '/')
            out += "~1";
        else
            out += ch;
    }
}
}  // namespace

std::optional<FieldReader> FieldReader::Member(std::string_view key) const {
    const FieldSource::Member m = source_->MemberOf(node_, key);
    if (!m.value) return std::nullopt;
    // The child keeps the document's own key string, since the text behind `key` may not outlive
    // this call.
    return FieldReader(*this, m.value, m.key, 0);
}

std::string FieldReader::Path() const {
    std::vector<const FieldReader*> chain;
    // Stops before the top, which adds no segment; the chain runs leaf first, hence the reverse
    // walk below.
    for (const FieldReader* r = this; r->parent_; r = r->parent_) chain.push_back(r);
    if (chain.empty()) return "/";
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        out += '/';
        if ((*it)->key_)
            AppendEscaped(out, *(*it)->key_);
        else
            out += std::to_string((*it)->index_);
    }
    return out;
}

bool FieldReader::Fail(const std::string& reason) const {
    context_->Fail(*this, reason);
    return false;
}

void FieldReadContext::DeferCheck(const FieldReader& at, std::function<std::string()> check) {
    const std::string reason = check();
    if (!reason.empty()) Fail(at, reason);
}

void FieldReader::DeferReference(const std::string& text, ReferenceBinder bind) const {
    context_->DeferReference(*this, text, std::move(bind));
}

}  // namespace engine
