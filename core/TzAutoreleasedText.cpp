/*
 * Ties a text's lifetime to the autorelease pool by moving it into a reference-counted holder
 * whose characters the caller borrows.
 */
#include "core/TzAutoreleasedText.h"

#include <utility>

#include "engine/base/Ref.h"

namespace TzEngine {

namespace {

class AutoreleasedText : public engine::Ref {
public:
    explicit AutoreleasedText(std::string text) : m_text(std::move(text)) {}
    const char* data() const { return m_text.c_str(); }

private:
    std::string m_text;
};

}  // namespace

const char* autoreleasedText(std::string text) {
    auto* holder = new AutoreleasedText(std::move(text));
    holder->autorelease();
    // Points into the holder's string, since `text` has been moved from.
    return holder->data();
}

}  // namespace TzEngine
